// Hand-made streams of a jagged float table: the reader takes rows that come in the writer's order
// whole, and any other order, extra float arrays or a bad row go through the row-by-row checks
// with the same result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/nrbf/serializer.h"
#include "probe_records.h"

using namespace tarvex;
using namespace tarvex::probe;

namespace {

using Cube = nrbf::JaggedFloat3<2, 3, 4>;
using CubeCodec = nrbf::Codec<Cube>;
constexpr std::int32_t kLib = 2;
constexpr std::int32_t kOuter = 3;
constexpr std::int32_t kFirstMiddle = 4;  // 4 and 5
constexpr std::int32_t kFirstRow = 10;    // row r (= a * 3 + b) has id 10 + r
constexpr int kRows = 6;

float cell(int row, int c) { return static_cast<float>(row * 10 + c); }

struct Layout {
    std::vector<int> order = {0, 1, 2, 3, 4, 5};  ///< rows in the order they are written
    /// Writes row `row` itself when it answers true (a damaged row).
    std::function<bool(nrbf::StreamWriter&, int row)> special;
    int extraBefore = 0;  ///< unreferenced 4-float arrays before the rows
    int extraAfter = 0;   ///< and after them
    std::int32_t extraAfterId = 100;  ///< id of the first array after the rows
};

/// The stream of root record R, whose members are the table and, when `floatsId` is given, a
/// float list that refers to that object.
template <class R = Table>
nrbf::Bytes tableStream(const Layout& l, std::int32_t floatsId = 0) {
    nrbf::Bytes b;
    nrbf::StreamWriter w(b);
    w.header(1);
    w.library(kLib, nrbf::kLibraryName);
    const nrbf::ClassSchema& root = nrbf::recordSchema<R>();
    w.classWithMembersAndTypes(1, root, kLib);
    for (const nrbf::MemberSchema& m : root.members) w.memberReference(m.name == "cube" ? kOuter : floatsId);
    w.binaryArrayHeader(kOuter, nrbf::BinaryArrayType::Jagged, 2, CubeCodec::middleType(), kLib);
    w.memberReferences(kFirstMiddle, 2);
    for (int a = 0; a < 2; ++a) {
        w.binaryArrayHeader(kFirstMiddle + a, nrbf::BinaryArrayType::Jagged, 3, CubeCodec::innerType(), kLib);
        w.memberReferences(kFirstRow + a * 3, 3);
    }
    const float spare[4] = {-1, -1, -1, -1};
    std::int32_t extraId = 100;
    for (int k = 0; k < l.extraBefore; ++k) w.primitiveArray(extraId++, nrbf::PrimitiveType::Single, spare, 4);
    for (int row : l.order) {
        if (l.special && l.special(w, row)) continue;
        float v[4];
        for (int c = 0; c < 4; ++c) v[c] = cell(row, c);
        w.primitiveArray(kFirstRow + row, nrbf::PrimitiveType::Single, v, 4);
    }
    extraId = l.extraAfterId;
    for (int k = 0; k < l.extraAfter; ++k) w.primitiveArray(extraId++, nrbf::PrimitiveType::Single, spare, 4);
    w.messageEnd();
    return b;
}

Cube expectedCube() {
    Cube c;
    for (int row = 0; row < kRows; ++row)
        for (int k = 0; k < 4; ++k) c.values[static_cast<std::size_t>(row * 4 + k)] = cell(row, k);
    return c;
}

}  // namespace

TEST(NrbfTableRows, EveryOrderGivesTheSameTable) {
    struct Case {
        const char* name;
        Layout layout;
    } cases[] = {
        {"writer's order", {}},
        {"reversed", {{5, 4, 3, 2, 1, 0}}},
        {"second block first", {{3, 4, 5, 0, 1, 2}}},
        {"blocks interleaved", {{0, 3, 1, 4, 2, 5}}},
        {"two rows swapped late", {{0, 1, 2, 3, 5, 4}}},
        {"unreferenced float array before the rows", {.extraBefore = 1}},
        {"unreferenced float arrays after the rows", {.extraAfter = 2}},
    };
    for (const Case& c : cases) {
        nrbf::Bytes b = tableStream(c.layout);
        auto r = nrbf::read<Table>(b.span());
        ASSERT_TRUE(r) << c.name << ": " << r.error();
        EXPECT_EQ(r->cube, expectedCube()) << c.name;
    }
}

TEST(NrbfTableRows, ReadingAgainIntoTheSameRecord) {
    // a table in order hands its storage over; the next reads must still fill it right
    nrbf::Bytes inOrder = tableStream({});
    nrbf::Bytes reversed = tableStream({{5, 4, 3, 2, 1, 0}});
    Table t;
    for (const nrbf::Bytes* b : {&inOrder, &inOrder, &reversed, &inOrder}) {
        std::fill(t.cube.values.begin(), t.cube.values.end(), 7.0f);
        Status s = nrbf::readInto(b->span(), t);
        ASSERT_TRUE(s) << s.error();
        EXPECT_EQ(t.cube, expectedCube());
    }
}

TEST(NrbfTableRows, BadRowsAreRefusedWhereverTheyAre) {
    auto shortRow = [](int bad) {
        return [bad](nrbf::StreamWriter& w, int row) {
            if (row != bad) return false;
            const float v[3] = {1, 2, 3};
            w.primitiveArray(kFirstRow + row, nrbf::PrimitiveType::Single, v, 3);
            return true;
        };
    };
    auto intRow = [](nrbf::StreamWriter& w, int row) {
        if (row != 4) return false;
        const std::int32_t v[4] = {1, 2, 3, 4};
        w.primitiveArray(kFirstRow + row, nrbf::PrimitiveType::Int32, v, 4);
        return true;
    };
    auto missingRow = [](nrbf::StreamWriter&, int row) { return row == 2; };
    struct Case {
        const char* name;
        Layout layout;
        const char* message;
    } cases[] = {
        {"short first row", {.special = shortRow(0)}, "Table.cube[0][0]: expected 4 floats, found 3"},
        {"short row in the run", {.special = shortRow(4)}, "Table.cube[1][1]: expected 4 floats, found 3"},
        {"short row out of order", {{5, 4, 3, 2, 1, 0}, shortRow(4)}, "Table.cube[1][1]: expected 4 floats, found 3"},
        {"row of Int32", {.special = intRow},
         "Table.cube[1][1]: expected an array of Single, found an array of Int32 (object 14)"},
        {"row missing", {.special = missingRow},
         "Table.cube[0]: refers to object 12, which the stream does not contain"},
    };
    for (const Case& c : cases) {
        nrbf::Bytes b = tableStream(c.layout);
        auto r = nrbf::read<Table>(b.span());
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error(), c.message) << c.name;
    }
}

TEST(NrbfTableRows, RowDefinedTwiceInTheRunIsRefused) {
    // the second record of row 3 comes right after the first, as if it were the next row
    Layout l;
    l.special = [](nrbf::StreamWriter& w, int row) {
        if (row != 4) return false;
        const float v[4] = {};
        w.primitiveArray(kFirstRow + 3, nrbf::PrimitiveType::Single, v, 4);
        return true;
    };
    nrbf::Bytes b = tableStream(l);
    auto r = nrbf::read<Table>(b.span());
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("object id 13 at byte"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("is defined twice"), std::string::npos) << r.error();
}

TEST(NrbfTableRows, RecordClaimingTheIdOfARowInTheRunIsRefused) {
    Layout l;
    l.extraAfter = 1;
    l.extraAfterId = kFirstRow + 4;
    nrbf::Bytes b = tableStream(l);
    auto r = nrbf::read<Table>(b.span());
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("object id 14 at byte"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("is defined twice"), std::string::npos) << r.error();
}

template <bool Before>
Status readShared(const Layout& l) {
    nrbf::Bytes b = tableStream<TableAndFloats<Before>>(l, kFirstRow + 4);
    TableAndFloats<Before> t;
    return nrbf::readInto(b.span(), t);
}

TEST(NrbfTableRows, RowSharedWithAnotherFieldIsRefused) {
    // the float list refers to a row of the table, read before or after the table
    struct Case {
        const char* name;
        std::function<Status()> read;
        const char* message;
    } cases[] = {
        {"list first, row in the run", [] { return readShared<true>({}); },
         "FloatsThenTable.cube[1]: object 14 is referenced more than once (shared and cyclic references are refused)"},
        {"table first, row in the run", [] { return readShared<false>({}); },
         "TableThenFloats.floats: object 14 is referenced more than once (shared and cyclic references are refused)"},
        {"table first, rows out of order", [] { return readShared<false>({{5, 4, 3, 2, 1, 0}}); },
         "TableThenFloats.floats: object 14 is referenced more than once (shared and cyclic references are refused)"},
    };
    for (const Case& c : cases) {
        Status s = c.read();
        ASSERT_FALSE(s) << c.name;
        EXPECT_EQ(s.error(), c.message) << c.name;
    }
}

TEST(NrbfTableRows, FloatListMayReferToARowTheTableDoesNotUse) {
    Layout l;
    l.extraAfter = 2;  // ids 100 and 101, right after the rows
    nrbf::Bytes b = tableStream<TableAndFloats<true>>(l, 101);
    auto r = nrbf::read<TableAndFloats<true>>(b.span());
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->cube, expectedCube());
    EXPECT_EQ(r->floats, (std::vector<float>{-1, -1, -1, -1}));
}
