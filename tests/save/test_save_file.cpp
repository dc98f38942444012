// Slot names, file names, crash-safe writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/files/files.h"
#include "save/save_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace tarvex;

namespace {
struct TempDir : tarvex::test::TempFolder {
    TempDir() : TempFolder("save") {}
};
}  // namespace

// A number has exactly one accepted spelling, so "7" and "07" cannot both lead to one file. Signs,
// spaces, a line break, another letter case and anything with a path in it are refused too.
TEST(SaveFile, SlotNames) {
    struct Case {
        const char* slot;
        bool ok;
    } cases[] = {{"Quick", true}, {"0", true},    {"7", true},  {"10", true}, {"99", true},  {"100", false},
                 {"00", false},   {"07", false},  {"-1", false}, {"+1", false}, {"", false},   {"quick", false},
                 {" 1", false},   {"1 ", false},  {"../0", false}, {"Quick/..", false}, {"1\n", false}};
    for (const Case& c : cases) EXPECT_EQ(isSaveSlot(c.slot), c.ok) << '"' << c.slot << '"';
}

TEST(SaveFile, FileNamesOfSlots) {
    // An empty name falls back to "TarvexRange"; a given name takes its place, so "Range" with
    // slot 42 becomes RangeSave42.sav.
    auto quick = saveSlotFiles("/data", "", "Quick");
    auto zero = saveSlotFiles("/data", "", "0");
    ASSERT_TRUE(quick && zero);
    EXPECT_EQ(quick->save, fs::path("/data/TarvexRangeSaveQuick.sav"));
    EXPECT_EQ(quick->screenshot, fs::path("/data/TarvexRangeSaveQuick.png"));
    EXPECT_EQ(zero->save, fs::path("/data/TarvexRangeSave0.sav"));
    EXPECT_NE(quick->save, zero->save);
    EXPECT_NE(quick->screenshot, zero->screenshot);

    auto named = saveSlotFiles("/data", "Range", "42");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->save, fs::path("/data/RangeSave42.sav"));

    // Both parts that go into the file name are checked, the slot here and the name below, as a
    // separator in either would change the folder.
    auto badSlot = saveSlotFiles("/data", "", "../../etc/passwd");
    EXPECT_FALSE(badSlot);
    EXPECT_NE(badSlot.error().find("is not \"Quick\" or a number 0 to 99"), std::string::npos);
    EXPECT_FALSE(saveSlotFiles("/data", "../x", "1"));
    EXPECT_FALSE(saveSlotFiles("/data", "a/b", "1"));
}

TEST(SaveFile, ASaveNameIsRefusedWhenItsTemporaryFileCouldNotBeNamed) {
    // "Save" + slot + ".sav" follow the name; the longest name that leaves room for the temporary
    // file's name writes, one byte more is refused before any write
    TempDir d;
    // "SaveQuick.sav" is 13 bytes. With the 244-byte limit that the message names, room is 231:
    // 231 + 13 = 244 is accepted and 232 + 13 = 245 refused, while "Save42.sav" adds only 10, so
    // 232 + 10 = 242 fits.
    const std::size_t room = files::kMaxAtomicFileName - std::string("SaveQuick.sav").size();
    auto longest = saveSlotFiles(d.path, std::string(room, 'n'), "Quick");
    ASSERT_TRUE(longest) << longest.error();
    EXPECT_TRUE(writeSaveFile(longest->save, newGameSaveData()));
    EXPECT_TRUE(readSaveFile(longest->save));
    auto tooLong = saveSlotFiles(d.path, std::string(room + 1, 'n'), "Quick");
    EXPECT_FALSE(tooLong);
    EXPECT_NE(tooLong.error().find("longer than 244 bytes"), std::string::npos) << tooLong.error();
    // the length counts with the slot: a shorter slot leaves room for the same name
    auto shorterSlot = saveSlotFiles(d.path, std::string(room + 1, 'n'), "42");
    ASSERT_TRUE(shorterSlot) << shorterSlot.error();
    EXPECT_TRUE(writeSaveFile(shorterSlot->save, newGameSaveData()));
    EXPECT_FALSE(saveSlotFiles(d.path, std::string(250, 'n'), "7"));
}

TEST(SaveFile, TheWriterRefusesWhatTheReaderWouldRefuse) {
    // past the first (which brings its class's description) each object entry adds the same bytes:
    // find the last count that fits
    auto encodedSize = [](int objects) {
        nrbf::Bytes b;
        EXPECT_TRUE(encodeSaveData(newGameSaveData(objects), b));
        return b.size();
    };
    // The count is worked out from two sizes. With made-up sizes, 100 bytes for one object, 130
    // for two and a limit of 200, perObject is 30 and fits is 1 + 100 / 30 = 4: four objects take
    // 190 bytes, five would take 220.
    const std::size_t perObject = encodedSize(2) - encodedSize(1);
    const int fits = 1 + static_cast<int>((kMaxSaveFileBytes - encodedSize(1)) / perObject);
    // Checks the assumption that each further object adds the same number of bytes, since
    // everything below relies on fits being the last count that goes in.
    ASSERT_LE(encodedSize(fits), kMaxSaveFileBytes);
    ASSERT_GT(encodedSize(fits + 1), kMaxSaveFileBytes);

    TempDir d;
    fs::path file = d.path / "TarvexRangeSave1.sav";
    ASSERT_TRUE(writeSaveFile(file, newGameSaveData(fits)));
    auto atLimit = readSaveFile(file);
    ASSERT_TRUE(atLimit) << atLimit.error();
    EXPECT_EQ(atLimit->saveObjData.size(), static_cast<std::size_t>(fits));

    // Aimed at the file that already holds a valid save: the refusal must come before that file is
    // replaced.
    Status over = writeSaveFile(file, newGameSaveData(fits + 1));
    EXPECT_FALSE(over);
    EXPECT_NE(over.error().find("more than a save file may hold"), std::string::npos) << over.error();
    EXPECT_EQ(fs::file_size(file), encodedSize(fits)) << "the previous save is kept";
    int n = 0;
    for (auto& e : fs::directory_iterator(d.path)) {
        (void)e;
        ++n;
    }
    // Only the save itself is in the folder, so the refused write left no temporary file.
    EXPECT_EQ(n, 1);
}

TEST(SaveFile, WriteAndReadBack) {
    TempDir d;
    auto files = saveSlotFiles(d.path, "", "3");
    ASSERT_TRUE(files);
    SaveData s = newGameSaveData(4);
    s.saveDateTime.emplace("today");
    ASSERT_TRUE(writeSaveFile(files->save, s));
    auto r = readSaveFile(files->save);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, s);

    auto missing = readSaveFile(d.path / "none.sav");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("none.sav: no such save file"), std::string::npos) << missing.error();
}

TEST(SaveFile, InterruptedWriteLeavesThePreviousSave) {
    TempDir d;
    fs::path file = d.path / "TarvexRangeSaveQuick.sav";
    SaveData first = newGameSaveData(3);
    first.saveDateTime.emplace("first");
    ASSERT_TRUE(writeSaveFile(file, first));
    auto size = static_cast<long long>(fs::file_size(file));

    SaveData second = newGameSaveData(6);
    second.saveDateTime.emplace("second");
    // size is the length of the first save, and the second holds six objects to its three and so
    // is longer. Even size - 1 therefore breaks off inside the second write.
    for (long long cut : {0LL, 1LL, 17LL, 4096LL, size / 2, size - 1}) {
        files::setWriteFailureAfterBytesForTesting(cut);
        Status s = writeSaveFile(file, second);
        // The setting would also hit later writes, so -1 clears it at once, before a failed check
        // can leave the test.
        files::setWriteFailureAfterBytesForTesting(-1);
        EXPECT_FALSE(s) << "cut at " << cut;
        EXPECT_NE(s.error().find("not written"), std::string::npos) << s.error();
        auto r = readSaveFile(file);
        ASSERT_TRUE(r) << "cut at " << cut << ": " << r.error();
        EXPECT_EQ(r->saveDateTime, "first");
        EXPECT_EQ(r->saveObjData.size(), 3u);
    }
    // no temporary files are left behind
    int n = 0;
    for (auto& e : fs::directory_iterator(d.path)) {
        (void)e;
        ++n;
    }
    EXPECT_EQ(n, 1);
    // The same data goes through once the forced failure is off, so the refusals above were due to
    // it alone.
    ASSERT_TRUE(writeSaveFile(file, second));
    EXPECT_EQ(readSaveFile(file)->saveDateTime, "second");
}
