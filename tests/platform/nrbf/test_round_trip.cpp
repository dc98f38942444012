#include <gtest/gtest.h>

#include "platform/nrbf/serializer.h"
#include "support/round_trip.h"
#include "probe_records.h"

using namespace tarvex;
using namespace tarvex::probe;

namespace {
using test::roundTrip;

// A Node whose every field differs from its default.
Node everyField() {
    Node n;
    n.flag = false;
    n.i = -2147483647 - 1;
    n.l = -(std::int64_t{1} << 40);
    n.f = -1.25e-7f;
    n.text.emplace("Патронов нет / Acabou a munição");
    n.xyz = {1, 2, 3};
    n.bools = std::vector<bool>{true, false, true};
    n.ints = std::vector<std::int32_t>{};
    n.floats = std::vector<float>{0.25f, -4.0f};
    n.leaf = Leaf{42, std::nullopt};
    n.leaves = std::vector<std::optional<Leaf>>(300);
    (*n.leaves)[0] = Leaf{};
    (*n.leaves)[2] = Leaf{1, "x"};
    (*n.leaves)[8] = Leaf{3, "y"};  // null runs of 1, 5 and 290 entries
    (*n.leaves)[299] = Leaf{2, ""};
    n.colour = Colour::Blue;
    n.intList = std::nullopt;
    n.leafList = {Leaf{}, Leaf{5, "five"}};
    return n;
}
}  // namespace

TEST(NrbfRoundTrip, DefaultsAndFullValues) {
    Node d;
    EXPECT_EQ(roundTrip(d), d);
    Node n = everyField();
    EXPECT_EQ(roundTrip(n), n);
}

TEST(NrbfRoundTrip, JaggedTable) {
    Table t;
    for (std::size_t k = 0; k < t.cube.values.size(); ++k) t.cube.values[k] = static_cast<float>(k) - 3.5f;
    EXPECT_EQ(roundTrip(t), t);
}

TEST(NrbfRoundTrip, ArraysOfNullsLastInTheStream) {
    // runs of nulls hold many entries in a few bytes, so an array may claim more entries than
    // bytes remain after it
    for (std::size_t n : {1u, 255u, 256u, 300u, 1000u}) {
        Holder h;
        h.leaves.emplace(n);
        h.leaves->back() = Leaf{};
        EXPECT_EQ(roundTrip(h), h) << n;
        h.leaves->back().reset();
        EXPECT_EQ(roundTrip(h), h) << n;
    }
}
