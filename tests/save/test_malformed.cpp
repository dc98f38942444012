// Damaged and hostile save files: each is refused with a message that names what was wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/nrbf/serializer.h"
#include "platform/files/files.h"
#include "save/save_file.h"

using namespace tarvex;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The writer fills nrbf's own byte buffer, so the bytes are copied out into a std::vector that the
// tests can shrink, grow and patch.
Bytes encode(const SaveData& d) {
    nrbf::Bytes b;
    EXPECT_TRUE(encodeSaveData(d, b));
    return {b.data(), b.data() + b.size()};
}

// A small save: no career table, one object, a two-entry inventory and two scene flags.
Bytes smallSave() {
    SaveData d;
    d.saveObjData.resize(1);
    d.sceneFirstTime = std::vector<bool>{true, false};
    d.inventory = std::vector<int>{7, 8};
    return encode(d);
}

// Gives the offset of the first match at or after from. A miss is recorded as a failure and yields
// b.size(), which is no valid index, so look only for text that the save is sure to contain.
std::size_t find(const Bytes& b, std::string_view what, std::size_t from = 0) {
    auto it = std::search(b.begin() + static_cast<std::ptrdiff_t>(from), b.end(), what.begin(), what.end());
    EXPECT_NE(it, b.end()) << what;
    return static_cast<std::size_t>(it - b.begin());
}

// Patches four bytes in the host's byte order. The stream stores integers low byte first, so the
// two agree on a little-endian machine. at + 4 must not pass the end of b.
void putInt(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

// Offset of the inventory list's count (_size): after its class record's member names, three
// member types, three primitive types and the reference to its backing array.
std::size_t inventoryCountAt(const Bytes& b) {
    // the name appears first as the member type of SaveData.inventory, then as the list's class
    std::size_t list = find(b, nrbf::kIntListName, find(b, nrbf::kIntListName) + 1);
    // 8 is the length of "_version", the last member name, and 5 is one record-type byte plus a
    // four-byte object id. The id therefore sits at this offset minus 4, which the "reference to
    // nothing" case overwrites.
    return find(b, "_version", list) + 8 + 3 + 3 + 5;
}

// Offset of the length of the scene flags array (true, false).
std::size_t sceneFlagsLengthAt(const Bytes& b) {
    // Length 2 as a four-byte integer, the type code 1 for Boolean, then true and false. Five
    // bytes precede the length: the record type and the array's id. The first flag thus lies at
    // the length's offset + 5, written in the "bad boolean" case as -5 + 10.
    const std::uint8_t pattern[] = {2, 0, 0, 0, 1, 1, 0};
    auto it = std::search(b.begin(), b.end(), std::begin(pattern), std::end(pattern));
    EXPECT_NE(it, b.end());
    auto at = static_cast<std::size_t>(it - b.begin());
    EXPECT_EQ(b[at - 5], 15);  // ArraySinglePrimitive
    return at;
}

std::string readError(const Bytes& b) {
    auto r = nrbf::read<SaveData>(b);
    return r ? std::string("(accepted)") : r.error();
}

}  // namespace

TEST(SaveMalformed, RefusedWithTheirReason) {
    const Bytes good = smallSave();
    // The undamaged save has to load, or a refusal below could have a cause other than the damage.
    ASSERT_EQ(readError(good), "(accepted)");
    // message is matched as a part of the error. The header takes 17 bytes, with its major version
    // at byte 9. The end record is the last byte, so inserting at end() - 1 puts a stray record
    // before it. 16 is the length of "gameProgressData", the last member name, so the byte after
    // it is the type of the first member.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* message;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "empty stream"},
        {"only the header", [](Bytes& b) { b.resize(17); }, "ends before its end record"},
        {"cut inside the header", [](Bytes& b) { b.resize(9); }, "truncated at byte 9"},
        {"cut in the middle", [](Bytes& b) { b.resize(b.size() / 2); }, "truncated"},
        {"no end record", [](Bytes& b) { b.pop_back(); }, "ends before its end record"},
        {"wrong header", [](Bytes& b) { b[0] = 5; }, "not a save stream: first record is record ClassWithMembersAndTypes"},
        {"wrong version", [](Bytes& b) { putInt(b, 9, 2); }, "unsupported stream version 2.0"},
        {"unknown record", [](Bytes& b) { b.insert(b.end() - 1, 0x30); }, "unknown record type 48"},
        {"record of a remote call", [](Bytes& b) { b.insert(b.end() - 1, 21); }, "unexpected record MethodCall"},
        {"extra bytes", [](Bytes& b) { b.insert(b.end(), {1, 2, 3}); }, "3 extra bytes after the end record"},
        {"negative length", [](Bytes& b) { putInt(b, sceneFlagsLengthAt(b), -1); }, "has negative length -1"},
        {"huge length", [](Bytes& b) { putInt(b, sceneFlagsLengthAt(b), 0x7fffffff); },
         "claims 2147483647 elements (2147483647 bytes), only"},
        {"count above the backing array", [](Bytes& b) { putInt(b, inventoryCountAt(b), 9); },
         "SaveData.inventory: count 9 is larger than its backing array (2)"},
        {"negative count", [](Bytes& b) { putInt(b, inventoryCountAt(b), -4); }, "SaveData.inventory: count -4 is negative"},
        {"reference to nothing", [](Bytes& b) { putInt(b, inventoryCountAt(b) - 4, 9999); },
         "SaveData.inventory: refers to object 9999, which the stream does not contain"},
        {"wrong member type", [](Bytes& b) { b[find(b, "gameProgressData") + 16] = 1; },
         "member 'indexID' of Tarvex.SaveData at byte 89 has type String, expected Primitive Int64"},
        {"wrong member name", [](Bytes& b) { b[find(b, "indexID") + 6] = 'X'; },
         "member 'indexIX' where 'indexID' belongs"},
        {"wrong class name", [](Bytes& b) { b[find(b, "Tarvex.SaveData") + 14] = 'b'; },
         "unknown class 'Tarvex.SaveDatb'"},
        {"class of another program", [](Bytes& b) { b[find(b, "TarvexRange")] = 'S'; }, "unknown library 'SarvexRange"},
        {"bad boolean", [](Bytes& b) { b[sceneFlagsLengthAt(b) - 5 + 10] = 2; },
         "SaveData.sceneFirstTime: entry 0: boolean byte 2 is neither 0 nor 1"},
        {"object id defined twice", [](Bytes& b) { putInt(b, sceneFlagsLengthAt(b) - 4, 1); }, "object id 1 at byte"},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        std::string e = readError(b);
        EXPECT_NE(e.find(c.message), std::string::npos) << c.name << ": " << e;
    }
}

TEST(SaveMalformed, FullSaveCutAnywhereIsRefused) {
    const Bytes full = encode(newGameSaveData(3));
    // The cut at size - 1 drops the end record and nothing else, so even a save with all its data
    // present must be refused.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{20}, std::size_t{300}, full.size() / 3,
                            full.size() / 2 + 7, full.size() - 401, full.size() - 1}) {
        Bytes b(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        std::string e = readError(b);
        EXPECT_NE(e, "(accepted)") << "cut at " << cut;
        EXPECT_FALSE(e.empty()) << "cut at " << cut;
    }
}

TEST(SaveMalformed, ReadingAFileNamesIt) {
    // the file layer adds the path to the stream's own message
    std::string dir = ::testing::TempDir();
    std::filesystem::path p = std::filesystem::path(dir) / "TarvexRangeSave5.sav";
    Bytes b = smallSave();
    // One byte after the end record: the file itself can be read, so the refusal has to come from
    // the stream reader and pass through the file layer.
    b.push_back(0);
    ASSERT_TRUE(files::writeAtomic(p, b));
    auto r = readSaveFile(p);
    ASSERT_FALSE(r);
    // rfind with position 0 can match only at the very start, so a result of 0 means the message
    // begins with the path.
    EXPECT_EQ(r.error().rfind(p.string() + ": ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find("extra bytes after the end record"), std::string::npos) << r.error();
    std::filesystem::remove(p);
}
