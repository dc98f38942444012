// Valid streams in another order than the writer's are read as well: records before the references
// to them, records in another order than their references, ids not increasing, a shared string, a
// record nobody refers to. (The writer's own order the round trips check.)
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/nrbf/serializer.h"
#include "probe_records.h"

using namespace tarvex;
using namespace tarvex::probe;

namespace {

constexpr std::int32_t kRoot = 1;
constexpr std::int32_t kLib = 2;

// A Holder whose members a and b are leaves `aId` and `bId` (0 for null); the rest is empty and
// the colour Blue, written in place with id 20.
void holderRoot(nrbf::StreamWriter& w, std::int32_t aId, std::int32_t bId) {
    w.classWithMembersAndTypes(kRoot, nrbf::recordSchema<Holder>(), kLib);
    for (std::int32_t id : {aId, bId}) {
        if (id) w.memberReference(id);
        else w.objectNull();
    }
    w.objectNull();  // leaves
    w.objectNull();  // list
    w.objectNull();  // leafList
    w.classWithMembersAndTypes(20, nrbf::enumSchema<Colour>(), kLib);
    w.int32(2);
}

// Leaf `id` with n and an in-place label `labelId` (0: a null label); `metaId` is the leaf whose
// class record it reuses, 0 for a class record of its own.
void leaf(nrbf::StreamWriter& w, std::int32_t id, std::int32_t n, std::int32_t labelId, std::int32_t metaId = 0) {
    if (metaId) w.classWithId(id, metaId);
    else w.classWithMembersAndTypes(id, nrbf::recordSchema<Leaf>(), kLib);
    w.int32(n);
    if (labelId) w.objectString(labelId, "label");
    else w.objectNull();
}

Holder blueHolder(std::optional<Leaf> a, std::optional<Leaf> b) {
    Holder h;
    h.a = std::move(a);
    h.b = std::move(b);
    h.colour = Colour::Blue;
    return h;
}

}  // namespace

TEST(NrbfStreamOrder, OtherOrdersThanTheWritersAreRead) {
    Leaf withLabel{3, "label"}, without{4, std::nullopt};
    struct Case {
        const char* name;
        std::function<void(nrbf::StreamWriter&)> body;
        Holder expected;
    } cases[] = {
        {"a record before the reference to it",
         [](nrbf::StreamWriter& w) {
             leaf(w, 3, 3, 5);
             holderRoot(w, 3, 0);
         },
         blueHolder(withLabel, std::nullopt)},
        {"records in another order than their references",
         [](nrbf::StreamWriter& w) {
             holderRoot(w, 3, 4);
             leaf(w, 4, 4, 0);
             leaf(w, 3, 3, 5, 4);
         },
         blueHolder(withLabel, without)},
        {"ids not increasing",
         [](nrbf::StreamWriter& w) {
             holderRoot(w, 4, 3);
             leaf(w, 4, 3, 5);
             leaf(w, 3, 4, 0, 4);
         },
         blueHolder(withLabel, without)},
        {"a string two leaves share",
         [](nrbf::StreamWriter& w) {
             holderRoot(w, 3, 4);
             leaf(w, 3, 3, 5);
             w.classWithId(4, 3);
             w.int32(4);
             w.memberReference(5);
         },
         blueHolder(withLabel, Leaf{4, "label"})},
        {"a record nobody refers to",
         [](nrbf::StreamWriter& w) {
             holderRoot(w, 3, 0);
             leaf(w, 3, 3, 5);
             leaf(w, 9, 9, 0, 3);
         },
         blueHolder(withLabel, std::nullopt)},
    };
    for (const Case& c : cases) {
        nrbf::Bytes b;
        nrbf::StreamWriter w(b);
        w.header(kRoot);
        w.library(kLib, nrbf::kLibraryName);
        c.body(w);
        w.messageEnd();
        Holder read;
        Status s = nrbf::readInto(b.span(), read);
        ASSERT_TRUE(s) << c.name << ": " << s.error();
        EXPECT_EQ(read, c.expected) << c.name;
    }
}
