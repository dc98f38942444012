// Streams worked out by hand from the published [MS-NRBF] record layouts, byte by byte, rather
// than taken from our own writer: the writer must produce exactly these bytes and the reader must
// read them back to the same record, so a fault the writer and the reader share cannot hide.
//
// Notation of the fixtures: hex bytes (integers little-endian, so object id 1 is 01000000),
// 'text' for the bytes of ASCII text as they stand, and // comments with the derivation. A
// length-prefixed string is its length in one byte (all are below 128) followed by its text.
//
// What every stream here shares:
//   00 01000000 FFFFFFFF 01000000 00000000   SerializedStreamHeader: root object 1, header id -1,
//                                            format version 1.0
//   0C 02000000 42 'TarvexRange, ...=null'   BinaryLibrary: library 2, the game library's name
//                                            (66 = 0x42 bytes)
//   ... the root object and what it refers to ...
//   0B                                       MessageEnd
// Object ids are handed out in the order objects are first met: 1 the root, 2 the library, then
// strings and enumerations as they are written in place and referred objects as their references
// are written; referred objects follow the root in the order of their ids.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/serializer.h"

using namespace tarvex;

namespace golden {

// One primitive and one nullable string: n stands as plain bytes among the root's values, while
// label is a string record in place when set and a single null record (0A) when not.
struct Leaf {
    static constexpr std::string_view kClassName = "Golden.Leaf";
    std::int32_t n = 0;
    std::optional<std::string> label;
    // The order of these calls is the order of the names, the types and the values in the stream,
    // so swapping two of them changes the bytes a fixture expects. The name given here is what is
    // written, not the C++ identifier.
    template <class V>
    static void describe(V& v) {
        v.field("n", &Leaf::n);
        v.field("label", &Leaf::label);
    }
    // expectGolden compares the record read back with the original through this. Being defaulted,
    // it also takes in a member that describe does not list.
    bool operator==(const Leaf&) const = default;
};

struct Prims {
    static constexpr std::string_view kClassName = "Golden.Prims";
    bool flag = false;
    std::int64_t big = 0;
    float f = 0;
    // In the stream an entry takes a whole byte, however the vector packs its bits in memory:
    // true, false, true becomes 01 00 01.
    std::optional<std::vector<bool>> bools;
    std::optional<std::vector<std::int32_t>> ints;
    // A fixed array cannot be absent, but it is still written like the vectors: a reference among
    // the members (09 05000000) and an array record with its own length of 3 after the root.
    std::array<float, 3> xyz{};
    // Left unset by the test. Its type, an array of Single, is declared in the class record all
    // the same; only the value becomes a null, and a null uses up no object id.
    std::optional<std::vector<float>> none;
    template <class V>
    static void describe(V& v) {
        v.field("flag", &Prims::flag);
        v.field("big", &Prims::big);
        v.field("f", &Prims::f);
        v.field("bools", &Prims::bools);
        v.field("ints", &Prims::ints);
        v.field("xyz", &Prims::xyz);
        v.field("none", &Prims::none);
    }
    bool operator==(const Prims&) const = default;
};

struct Refs {
    static constexpr std::string_view kClassName = "Golden.Refs";
    // Three members of one class show the three ways such a member can come out: a with the class
    // record in full, b reusing that record's metadata, c as a null.
    std::optional<Leaf> a, b, c;
    // The entries are nullable on their own, apart from the array as a whole, which is what lets a
    // run of nulls appear inside it.
    std::optional<std::vector<std::optional<Leaf>>> leaves;
    template <class V>
    static void describe(V& v) {
        v.field("a", &Refs::a);
        v.field("b", &Refs::b);
        v.field("c", &Refs::c);
        v.field("leaves", &Refs::leaves);
    }
    bool operator==(const Refs&) const = default;
};

// The number is what goes into the stream, so Blue is 02000000. The names below stand in the same
// order, Red at 0 to Blue at 2, and a new enumerator needs its name at the matching place.
enum class Colour : std::int32_t { Red, Green, Blue };
inline constexpr std::array<std::string_view, 3> kColourNames = {"Red", "Green", "Blue"};
// The parameter only selects the overload by its type; its value is not used. In .NET type names
// the plus sign parts a nested type from the class around it.
constexpr std::string_view nrbfClassName(Colour) { return "Golden.Paint+Colour"; }
constexpr std::span<const std::string_view> nrbfEnumNames(Colour) { return kColourNames; }

struct Painted {
    static constexpr std::string_view kClassName = "Golden.Painted";
    Colour colour = Colour::Red;
    template <class V>
    static void describe(V& v) {
        v.field("colour", &Painted::colour);
    }
    bool operator==(const Painted&) const = default;
};

// The members go through list instead of field, and that alone changes their form: Prims::ints is
// a bare array record, whereas ints here is a List object holding _items, _size and _version, with
// the array as a further object.
struct Lists {
    static constexpr std::string_view kClassName = "Golden.Lists";
    std::optional<std::vector<std::int32_t>> ints;
    std::vector<Leaf> leaves;
    template <class V>
    static void describe(V& v) {
        v.list("ints", &Lists::ints);
        v.list("leaves", &Lists::leaves);
    }
    bool operator==(const Lists&) const = default;
};

struct Table {
    static constexpr std::string_view kClassName = "Golden.Table";
    // Stored flat as 2 x 2 x 2 = 8 floats, but written as nested arrays: 1 outer, 2 middle and 4
    // rows, which take the ids 3 to 9.
    nrbf::JaggedFloat3<2, 2, 2> cube;
    template <class V>
    static void describe(V& v) {
        v.field("cube", &Table::cube);
    }
    bool operator==(const Table&) const = default;
};

}  // namespace golden

namespace {

/// The bytes a fixture in the notation above stands for.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    std::vector<std::uint8_t> out;
    // There is no step in the loop header because the branches advance by different amounts: past
    // a comment, past a quoted text, by two digits or by one character.
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        // Comments go as a whole because their words hold hex digits and quotes that would
        // otherwise turn into bytes. The newline is left for the last branch to skip.
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '\'') {
            // Everything up to the next quote is copied, so slashes and digits inside a text are
            // plain characters. There is no escape: a text cannot hold a quote itself, and an
            // opening quote needs its partner. The length prefix is not added here; the fixture
            // spells it out in hex.
            std::size_t end = text.find('\'', i + 1);
            for (std::size_t k = i + 1; k < end; ++k) out.push_back(static_cast<std::uint8_t>(text[k]));
            i = end + 1;
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            // Digits are taken in pairs from left to right, so 01000000 gives 01 00 00 00 and a
            // group needs an even number of them. Spaces between groups are optional and do not
            // change the result.
            out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

// Header and library, as every stream here begins.
constexpr std::string_view kStart = R"(
    00 01000000 FFFFFFFF 01000000 00000000
    0C 02000000 42 'TarvexRange, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null'
)";

template <class T>
void expectGolden(const char* name, std::string_view body, const T& value) {
    std::vector<std::uint8_t> golden = bytesOf(std::string(kStart) + std::string(body));
    nrbf::Bytes written;
    Status w = nrbf::write(value, written);
    // ASSERT leaves this function when writing fails, since there would be no bytes to compare.
    // The byte comparison after it is an EXPECT, so the reader is still tried when the writer's
    // output differs.
    ASSERT_TRUE(w) << name << ": " << w.error();
    EXPECT_EQ(std::vector<std::uint8_t>(written.data(), written.data() + written.size()), golden) << name;
    T read{};
    // The reader gets the hand-made bytes and not the writer's output, so the two directions are
    // tested apart from each other.
    Status r = nrbf::readInto(std::span<const std::uint8_t>(golden), read);
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_EQ(read, value) << name;
}

}  // namespace

TEST(NrbfGoldenBytes, ClassWithMembersAndTypesAndAStringInPlace) {
    expectGolden("leaf", R"(
        05 01000000                 // ClassWithMembersAndTypes, object 1 (the root)
        0B 'Golden.Leaf'            // class name, 11 bytes
        02000000 01 'n' 05 'label'  // two members and their names
        00 01                       // binary types: Primitive, String
        08                          // additional type info of n: primitive Int32 (String has none)
        02000000                    // the class lives in library 2
        07000000                    // n = 7
        06 03000000 04 'leaf'       // label: BinaryObjectString in place, object 3, "leaf"
        0B
    )", golden::Leaf{7, "leaf"});
}

TEST(NrbfGoldenBytes, PrimitiveMembersAndPrimitiveArrays) {
    golden::Prims p;
    p.flag = true;
    // A negative value shows the sign carried through all eight bytes: -2 is FE followed by seven
    // FF.
    p.big = -2;
    p.f = 0.5f;
    p.bools = std::vector<bool>{true, false, true};
    p.ints = std::vector<std::int32_t>{7};
    // These values, like 0.5, are exact in binary floating point, so their bytes can be worked out
    // without rounding: -1.5 is 0xBFC00000, stored as 0000C0BF.
    p.xyz = {1.0f, 2.0f, -1.5f};
    expectGolden("primitives", R"(
        05 01000000 0C 'Golden.Prims'
        07000000 04 'flag' 03 'big' 01 'f' 05 'bools' 04 'ints' 03 'xyz' 04 'none'
        00 00 00 07 07 07 07        // Primitive x3, then PrimitiveArray x4
        01 09 0B 01 08 0B 0B        // Boolean, Int64, Single; arrays of Boolean, Int32, Single, Single
        02000000
        01                          // flag: true
        FEFFFFFFFFFFFFFF            // big: -2
        0000003F                    // f: 0.5 = 0x3F000000
        09 03000000                 // bools: MemberReference to object 3
        09 04000000                 // ints: to object 4
        09 05000000                 // xyz: to object 5
        0A                          // none: ObjectNull
        0F 03000000 03000000 01  01 00 01   // ArraySinglePrimitive 3: 3 Booleans
        0F 04000000 01000000 08  07000000   // object 4: 1 Int32
        0F 05000000 03000000 0B  0000803F 00000040 0000C0BF  // object 5: 1.0, 2.0, -1.5 as Single
        0B
    )", p);
}

TEST(NrbfGoldenBytes, ObjectReferencesSharedClassRecordsAndNullRuns) {
    golden::Refs r;
    r.a = golden::Leaf{1, "x"};
    // The label is null here and set in the others, so the ids depend on it: a, b and leaves take
    // 3 to 5, label "x" takes 6, b's null label takes none, and entry 0 of the array follows as 7
    // with its label as 8.
    r.b = golden::Leaf{2, std::nullopt};
    // The two nulls stand side by side so that they fold into one run, 0D 02, in place of two
    // separate null records.
    r.leaves = std::vector<std::optional<golden::Leaf>>{golden::Leaf{3, "y"}, std::nullopt, std::nullopt};
    expectGolden("references", R"(
        05 01000000 0B 'Golden.Refs'
        04000000 01 'a' 01 'b' 01 'c' 06 'leaves'
        04 04 04 04                 // binary types: Class x4; each with its ClassTypeInfo:
        0B 'Golden.Leaf' 02000000   //   type name and library id
        0B 'Golden.Leaf' 02000000
        0B 'Golden.Leaf' 02000000
        0D 'Golden.Leaf[]' 02000000
        02000000
        09 03000000                 // a: object 3
        09 04000000                 // b: object 4
        0A                          // c: null
        09 05000000                 // leaves: object 5
        // object 3, the first Golden.Leaf: its class record in full
        05 03000000 0B 'Golden.Leaf' 02000000 01 'n' 05 'label' 00 01 08 02000000
        01000000 06 06000000 01 'x' // n = 1, label "x" as object 6
        // object 4: ClassWithId, reusing the metadata of object 3
        01 04000000 03000000
        02000000 0A                 // n = 2, label null
        // object 5: BinaryArray, one-dimensional (00), rank 1, 3 entries of Class Golden.Leaf
        07 05000000 00 01000000 03000000 04 0B 'Golden.Leaf' 02000000
        09 07000000                 // entry 0: object 7
        0D 02                       // entries 1-2: ObjectNullMultiple256, 2 nulls
        01 07000000 03000000 03000000 06 08000000 01 'y'  // object 7: n = 3, label "y" as object 8
        0B
    )", r);
}

TEST(NrbfGoldenBytes, EnumerationWrittenInPlace) {
    // Blue is not the default, so a reader that left the member untouched would fail the
    // comparison. Unlike a record member, the value has no 09 reference: its object, id 3, stands
    // directly among the root's values.
    expectGolden("enumeration", R"(
        05 01000000 0E 'Golden.Painted'
        01000000 06 'colour'
        04 13 'Golden.Paint+Colour' 02000000  // Class, named (19 bytes), in library 2
        02000000
        // the value in place: an object of the enumeration's class with one Int32 "value__"
        05 03000000 13 'Golden.Paint+Colour' 01000000 07 'value__' 00 08 02000000
        02000000                    // Blue
        0B
    )", golden::Painted{golden::Colour::Blue});
}

TEST(NrbfGoldenBytes, GenericLists) {
    golden::Lists l;
    // The list's size turns up three times in the expected bytes: as _size, as _version and as the
    // length of the array behind _items, which has no spare entries. The lists take ids 3 and 4,
    // their arrays 5 and 6, and the leaf 7.
    l.ints = std::vector<std::int32_t>{5, -1};
    l.leaves = {golden::Leaf{1, std::nullopt}};
    expectGolden("lists", R"(
        05 01000000 0C 'Golden.Lists'
        02000000 04 'ints' 06 'leaves'
        03 03                       // binary types: SystemClass x2, each with its class name:
        7E 'System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]'
        74 'System.Collections.Generic.List`1[[Golden.Leaf, TarvexRange, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]'
        02000000
        09 03000000 09 04000000     // ints: object 3; leaves: object 4
        // object 3: SystemClassWithMembersAndTypes (no library id), the list of Int32
        04 03000000
        7E 'System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]'
        03000000 06 '_items' 05 '_size' 08 '_version'
        07 00 00  08 08 08          // Int32 array, Int32, Int32
        09 05000000 02000000 02000000  // _items: object 5; _size 2; _version 2
        // object 4: the list of Golden.Leaf; _items is a Class "Golden.Leaf[]" of library 2
        04 04000000
        74 'System.Collections.Generic.List`1[[Golden.Leaf, TarvexRange, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]'
        03000000 06 '_items' 05 '_size' 08 '_version'
        04 00 00  0D 'Golden.Leaf[]' 02000000 08 08
        09 06000000 01000000 01000000  // _items: object 6; _size 1; _version 1
        0F 05000000 02000000 08 05000000 FFFFFFFF  // object 5: Int32 array 5, -1
        07 06000000 00 01000000 01000000 04 0B 'Golden.Leaf' 02000000  // object 6: 1 entry
        09 07000000
        05 07000000 0B 'Golden.Leaf' 02000000 01 'n' 05 'label' 00 01 08 02000000
        01000000 0A                 // object 7: n = 1, label null
        0B
    )", l);
}

TEST(NrbfGoldenBytes, JaggedTable) {
    golden::Table t;
    // Eight different values make a swapped row or axis visible. Entry [a][b][c] holds 4a + 2b + c
    // + 1, so row [1][0], which is object 8, is 5.0 and 6.0.
    for (std::size_t k = 0; k < t.cube.values.size(); ++k) t.cube.values[k] = static_cast<float>(k + 1);
    expectGolden("jagged table", R"(
        05 01000000 0C 'Golden.Table'
        01000000 04 'cube'
        03 13 'System.Single[][][]' // SystemClass, named
        02000000
        09 03000000
        // object 3: BinaryArray, jagged (01), rank 1, 2 entries of SystemClass System.Single[][]
        07 03000000 01 01000000 02000000 03 11 'System.Single[][]'
        09 04000000 09 05000000
        // objects 4 and 5: jagged, rank 1, 2 entries of PrimitiveArray Single
        07 04000000 01 01000000 02000000 07 0B
        09 06000000 09 07000000
        07 05000000 01 01000000 02000000 07 0B
        09 08000000 09 09000000
        // the rows [a][b], objects 6 to 9: 2 Singles each, 1.0 ... 8.0
        0F 06000000 02000000 0B 0000803F 00000040
        0F 07000000 02000000 0B 00004040 00008040
        0F 08000000 02000000 0B 0000A040 0000C040
        0F 09000000 02000000 0B 0000E040 00000041
        0B
    )", t);
}
