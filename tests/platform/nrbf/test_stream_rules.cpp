// Hand-made streams: what the reader accepts beyond what our writer produces (objects before
// their users, inline objects, lists with spare capacity), and the graph rules it enforces.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/nrbf/serializer.h"
#include "probe_records.h"

using namespace tarvex;
using namespace tarvex::probe;

namespace {

// The header names this id as the root, which is how the reader finds the Holder even when other
// records come before it.
constexpr std::int32_t kRoot = 1;
constexpr std::int32_t kLib = 2;

// Writes a stream whose root is a Holder; `members` writes the Holder's six member values and any
// objects before the root come from `before`, objects after it from `after`.
struct Stream {
    // Must stay above w: members are initialised in the order of their declaration, and the writer
    // is built on this buffer.
    nrbf::Bytes bytes;
    nrbf::StreamWriter w{bytes};
    const nrbf::ClassSchema& holder = nrbf::recordSchema<Holder>();
    const nrbf::ClassSchema& leaf = nrbf::recordSchema<Leaf>();

    // Header and library come first, so any record a test adds afterwards can already name kLib.
    Stream() {
        w.header(kRoot);
        w.library(kLib, nrbf::kLibraryName);
    }
    // With first false the record carries no class of its own and borrows that of object 3, so
    // object 3 must be a leaf written earlier in the same stream.
    void leafRecord(std::int32_t id, std::int32_t n, bool first = true) {
        if (first) w.classWithMembersAndTypes(id, leaf, kLib);
        else w.classWithId(id, 3);
        w.int32(n);
        w.objectNull();
    }
    // The value is a plain integer and not a Colour, which lets a test write a number the
    // enumeration does not have.
    void colour(std::int32_t id, std::int32_t value) {
        w.classWithMembersAndTypes(id, nrbf::enumSchema<Colour>(), kLib);
        w.int32(value);
    }
    // Writes only the list object; the array itemsId is up to the caller and may be longer than
    // size. The second size fills _version.
    void intList(std::int32_t id, std::int32_t itemsId, std::int32_t size) {
        w.classWithMembersAndTypes(id, nrbf::intListSchema(), kLib);
        w.memberReference(itemsId);
        w.int32(size);
        w.int32(size);
    }
    // Member values carry no names in the stream, so the callback has to write them in the order
    // a, b, leaves, list, leafList, colour. An object written inside it counts as the value of the
    // member whose turn it is.
    void root(const std::function<void()>& members) {
        w.classWithMembersAndTypes(kRoot, holder, kLib);
        members();
    }
    /// A root whose only member is `leaves`, the array `leavesId`; colour Red, in place as object 4.
    void rootWithLeaves(std::int32_t leavesId) {
        // Id 4 is taken by the colour, so the callers number their own objects 3, 5, 6 and so on.
        root([&] {
            w.objectNull();
            w.objectNull();
            w.memberReference(leavesId);
            w.objectNull();
            w.objectNull();
            colour(4, 0);
        });
    }
    // Closes the stream before reading, so a Stream is good for one call of either error or value.
    // The text for an accepted stream matches none of the expected messages, so such a case fails
    // and shows why.
    std::string error() {
        w.messageEnd();
        auto r = nrbf::read<Holder>(bytes.span());
        return r ? std::string("(accepted)") : r.error();
    }
    // EXPECT is used because gtest's ASSERT macros need a function that returns void. After a
    // failure the test goes on with a default Holder.
    Holder value() {
        w.messageEnd();
        auto r = nrbf::read<Holder>(bytes.span());
        EXPECT_TRUE(r) << r.error();
        return r ? *r : Holder{};
    }
};

// The Holder's last four members when they do not matter: no array, no lists, colour Red.
void restNull(Stream& s, std::int32_t colourId) {
    s.w.objectNull();
    s.w.objectNull();
    s.w.objectNull();
    s.colour(colourId, 0);
}

}  // namespace

TEST(NrbfStream, ObjectsBeforeTheirUsersAndInline) {
    Stream s;
    s.leafRecord(3, 11);  // defined before the root that refers to it
    s.root([&] {
        s.w.memberReference(3);
        // Stands where the reference for b would be. Borrowing the class works because object 3
        // was already read ahead of the root.
        s.leafRecord(4, 22, false);  // written inline, reusing object 3's class
        restNull(s, 5);
    });
    Holder h = s.value();
    ASSERT_TRUE(h.a && h.b);
    EXPECT_EQ(h.a->n, 11);
    EXPECT_EQ(h.b->n, 22);
    EXPECT_FALSE(h.b->label.has_value());
}

TEST(NrbfStream, ListWithSpareCapacity) {
    Stream s;
    s.root([&] {
        s.w.objectNull();
        s.w.objectNull();
        s.w.objectNull();
        s.w.memberReference(3);
        s.w.objectNull();
        s.colour(4, 2);
    });
    s.intList(3, 5, 2);
    // Four entries against a size of 2: the list read back is 7, 8, and the two zeros behind them
    // are dropped.
    const std::int32_t items[] = {7, 8, 0, 0};
    s.w.primitiveArray(5, nrbf::PrimitiveType::Int32, items, 4);
    Holder h = s.value();
    EXPECT_EQ(h.list, (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(h.colour, Colour::Blue);
}

TEST(NrbfStream, GraphRulesRefused) {
    struct Case {
        const char* name;
        std::function<void(Stream&)> build;
        const char* message;
    } cases[] = {
        {"shared object",
         [](Stream& s) {
             s.root([&] {
                 s.w.memberReference(3);
                 s.w.memberReference(3);
                 restNull(s, 4);
             });
             s.leafRecord(3, 1);
         },
         "Holder.b: object 3 is referenced more than once"},
        {"reference back to the root",
         [](Stream& s) {
             s.root([&] {
                 // One reference is enough to be refused, as being the root already counts as a
                 // use of object 1.
                 s.w.memberReference(kRoot);
                 s.w.objectNull();
                 restNull(s, 4);
             });
         },
         "Holder.a: object 1 is referenced more than once (shared and cyclic references are refused)"},
        {"object of the wrong class",
         [](Stream& s) {
             s.root([&] {
                 s.w.memberReference(3);
                 s.w.objectNull();
                 restNull(s, 4);
             });
             // A well-formed record that would do for the colour member; it is refused only
             // because a is declared as a leaf.
             s.colour(3, 0);
         },
         "Holder.a: expected Probe.Leaf, found Probe.Paint+Colour"},
        {"string where an object belongs",
         [](Stream& s) {
             s.root([&] {
                 s.w.objectString(3, "hello");
                 s.w.objectNull();
                 restNull(s, 4);
             });
         },
         "Holder.a: expected an object, found a string"},
        {"enumeration value out of range",
         [](Stream& s) {
             s.root([&] {
                 s.w.objectNull();
                 s.w.objectNull();
                 s.w.objectNull();
                 s.w.objectNull();
                 s.w.objectNull();
                 s.colour(3, 7);
             });
         },
         "Holder.colour: value 7 is not a Probe.Paint+Colour"},
        {"null entry inside a list of records",
         [](Stream& s) {
             s.root([&] {
                 s.w.objectNull();
                 s.w.objectNull();
                 s.w.objectNull();
                 s.w.objectNull();
                 s.w.memberReference(3);
                 s.colour(4, 0);
             });
             s.w.classWithMembersAndTypes(3, nrbf::recordListSchema<Leaf>(), kLib);
             s.w.memberReference(5);
             s.w.int32(2);
             s.w.int32(2);
             // Writes the header alone; the two entries follow as separate nulls. The same nulls
             // are fine in the member leaves, whose entries are nullable, but not in a list of
             // records.
             s.w.binaryArrayHeader(5, nrbf::BinaryArrayType::Single, 2, nrbf::recordElementType<Leaf>(), kLib);
             s.w.objectNull();
             s.w.objectNull();
         },
         "Holder.leafList[0]: is null"},
        {"bad field of an array entry",
         [](Stream& s) {
             s.rootWithLeaves(3);
             s.w.binaryArrayHeader(3, nrbf::BinaryArrayType::Single, 3, nrbf::recordElementType<Leaf>(), kLib);
             s.w.objectNull();
             s.w.memberReference(5);
             s.w.memberReference(6);
             s.leafRecord(5, 1);
             // Written by hand because leafRecord would borrow the class of object 3, which is the
             // array here. Entry 0 is null and entry 1 is sound, so the path in the message has to
             // point at index 2.
             s.w.classWithId(6, 5);
             s.w.int32(2);
             s.w.memberReference(7);
             const std::int32_t v[1] = {1};
             s.w.primitiveArray(7, nrbf::PrimitiveType::Int32, v, 1);
         },
         "Holder.leaves[2].label: expected a string, found a primitive array (object 7 at byte"},
        {"null run longer than its array",
         [](Stream& s) {
             s.rootWithLeaves(3);
             s.w.binaryArrayHeader(3, nrbf::BinaryArrayType::Single, 2, nrbf::recordElementType<Leaf>(), kLib);
             s.w.nullRun(3);
         },
         "run of 3 nulls does not fit its 2 remaining entries"},
        {"array of a class outside the save format",
         [](Stream& s) {
             s.rootWithLeaves(3);
             // The only entry is null, so the refusal comes from the element type in the array
             // header and not from an object of that class.
             s.w.binaryArrayHeader(3, nrbf::BinaryArrayType::Single, 1, nrbf::classType("System.Diagnostics.Process"), kLib);
             s.w.objectNull();
         },
         "of Class System.Diagnostics.Process is not part of the save format"},
        {"class reused from an object that is not a class",
         [](Stream& s) {
             s.root([&] {
                 s.w.objectString(3, "x");
                 s.w.objectNull();
                 restNull(s, 4);
             });
             // Object 3 exists and was read earlier, but a string has no member list to borrow.
             s.w.classWithId(5, 3);
         },
         "reuses the class of object 3, which is not a class read before it"},
        {"objects nested too deep",
         [](Stream& s) {
             s.root([&] {
                 s.w.objectNull();
                 s.w.objectNull();
                 // Every array has one entry, and the next header takes its place, so 40 headers
                 // nest 40 deep, past the limit of 32. The stream can stop there unfinished, as
                 // the depth is refused first.
                 for (int d = 0; d < 40; ++d)
                     s.w.binaryArrayHeader(3 + d, nrbf::BinaryArrayType::Single, 1, nrbf::recordElementType<Leaf>(), kLib);
             });
         },
         "objects nested more than 32 deep"},
        {"id beyond the stream",
         [](Stream& s) {
             s.root([&] {
                 s.w.objectNull();
                 s.w.objectNull();
                 restNull(s, 1 << 30);
             });
         },
         "object id 1073741824 at byte"},
        {"string that is not UTF-8",
         [](Stream& s) {
             s.root([&] {
                 s.w.objectNull();
                 s.w.memberReference(3);
                 restNull(s, 4);
             });
             s.w.classWithMembersAndTypes(3, s.leaf, kLib);
             s.w.int32(0);
             // C3 opens a two-byte UTF-8 sequence and needs a byte from 80 to BF after it; 28 is a
             // plain parenthesis.
             s.w.objectString(5, "\xc3\x28");
         },
         "string object 5 at byte"},
    };
    for (const Case& c : cases) {
        Stream s;
        c.build(s);
        std::string e = s.error();
        // A search and not a comparison, because the full messages go on with details such as byte
        // offsets, which would shift with any change to the streams.
        EXPECT_NE(e.find(c.message), std::string::npos) << c.name << ": " << e;
    }
}

namespace {

// A Probe.Node root with every member written by hand: `text` and `leaf` inline when asked,
// so that the member walk meets objects in place between plain values.
nrbf::Bytes nodeStream(bool inlineObjects, std::uint8_t flagByte = 1) {
    nrbf::Bytes b;
    nrbf::StreamWriter w(b);
    w.header(kRoot);
    w.library(kLib, nrbf::kLibraryName);
    w.classWithMembersAndTypes(kRoot, nrbf::recordSchema<Node>(), kLib);
    // Written as a raw byte so that a caller can pass 2, which a bool could not carry.
    w.byte(flagByte);  // flag
    w.int32(-5);        // i
    w.int64(1LL << 40);  // l
    w.single(2.5f);     // f
    if (inlineObjects) w.objectString(10, "in place");
    else w.memberReference(10);
    w.memberReference(11);  // xyz
    w.objectNull();         // bools
    w.objectNull();         // ints
    w.objectNull();         // floats
    if (inlineObjects) {
        w.classWithMembersAndTypes(12, nrbf::recordSchema<Leaf>(), kLib);
        w.int32(9);
        w.objectNull();
    } else {
        w.memberReference(12);
    }
    w.objectNull();  // leaves
    w.classWithMembersAndTypes(13, nrbf::enumSchema<Colour>(), kLib);
    w.int32(2);
    w.objectNull();  // intList
    w.objectNull();  // leafList
    // The referred objects follow in the order 10, 11, 12. When inline, 10 and 12 already stood
    // among the members and must not be written again; the array 11 comes here in both layouts.
    if (!inlineObjects) w.objectString(10, "in place");
    const float xyz[3] = {1, 2, 3};
    w.primitiveArray(11, nrbf::PrimitiveType::Single, xyz, 3);
    if (!inlineObjects) {
        w.classWithMembersAndTypes(12, nrbf::recordSchema<Leaf>(), kLib);
        w.int32(9);
        w.objectNull();
    }
    w.messageEnd();
    return b;
}

}  // namespace

TEST(NrbfStream, MemberValuesOfEveryKind) {
    // Both layouts describe the same record, so one set of expectations serves for the two.
    for (bool inlineObjects : {false, true}) {
        nrbf::Bytes b = nodeStream(inlineObjects);
        auto r = nrbf::read<Node>(b.span());
        ASSERT_TRUE(r) << inlineObjects << ": " << r.error();
        EXPECT_TRUE(r->flag);
        EXPECT_EQ(r->i, -5);
        EXPECT_EQ(r->l, 1LL << 40);
        EXPECT_EQ(r->f, 2.5f);
        EXPECT_EQ(r->text, "in place");
        EXPECT_EQ(r->xyz, (std::array<float, 3>{1, 2, 3}));
        EXPECT_FALSE(r->bools);
        ASSERT_TRUE(r->leaf);
        EXPECT_EQ(r->leaf->n, 9);
        EXPECT_EQ(r->colour, Colour::Blue);
        EXPECT_FALSE(r->intList);
    }
}

TEST(NrbfStream, MemberValuesCutAnywhereOrOutOfRangeAreRefused) {
    for (bool inlineObjects : {false, true}) {
        nrbf::Bytes whole = nodeStream(inlineObjects);
        // Tries each proper prefix, from no bytes at all to a stream that lacks only its last
        // byte, the MessageEnd. That last one holds the complete record and still has to be
        // refused.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            nrbf::Bytes cut;
            cut.append(whole.data(), size);
            auto r = nrbf::read<Node>(cut.span());
            ASSERT_FALSE(r) << "cut at " << size;
            // The wording depends on where the cut falls, so three forms are accepted; the one for
            // an empty stream belongs to size 0.
            bool saysShort = r.error().find("truncated") != std::string::npos ||
                             r.error().find("bytes left") != std::string::npos || r.error().starts_with("empty stream");
            EXPECT_TRUE(saysShort) << "cut at " << size << ": " << r.error();
        }
    }
    // The temporary buffer lives until the end of this statement, long enough for the read. Its
    // span must not be kept for a later line.
    auto r = nrbf::read<Node>(nodeStream(false, 2).span());
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("member 'flag' of Probe.Node at byte"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("boolean byte 2 is neither 0 nor 1"), std::string::npos) << r.error();
}
