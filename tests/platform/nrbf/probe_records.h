/*
 * Defines small records whose fields a visitor can walk by name. Each record has a class name and
 * a static describe that hands the visitor its field names and member pointers, so the same
 * description serves any visitor with field and, where used, list. Most also have a defaulted
 * operator==, which allows a whole record to be compared in one step.
 */
#pragma once
// Small records that exercise every kind of field the stream format supports.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/jagged_float3.h"

namespace tarvex::probe {

enum class Colour : std::int32_t { Red, Green, Blue };
// Indexed by the enumerator's value, so the order has to match Colour, which counts from 0 without
// gaps.
inline constexpr std::array<std::string_view, 3> kColourNames = {"Red", "Green", "Blue"};
// The Colour argument is unnamed and only selects the overload; its value plays no part.
constexpr std::string_view nrbfClassName(Colour) { return "Probe.Paint+Colour"; }
constexpr std::span<const std::string_view> nrbfEnumNames(Colour) { return kColourNames; }

struct Leaf {
    static constexpr std::string_view kClassName = "Probe.Leaf";
    int n = 7;
    // The optional keeps an absent string apart from an empty one; by default the text is present.
    std::optional<std::string> label = "leaf";
    template <class V>
    static void describe(V& v) {
        v.field("n", &Leaf::n);
        v.field("label", &Leaf::label);
    }
    bool operator==(const Leaf&) const = default;
};

// The defaults are mostly not zero, so a field that was skipped can be told from one that was set
// to zero. Changing a default changes what a default-built Node compares equal to.
struct Node {
    static constexpr std::string_view kClassName = "Probe.Node";
    bool flag = true;
    std::int32_t i = -3;
    std::int64_t l = 1;
    float f = 0.5f;
    std::optional<std::string> text;
    std::array<float, 3> xyz{};
    std::optional<std::vector<bool>> bools;
    std::optional<std::vector<std::int32_t>> ints;
    std::optional<std::vector<float>> floats;
    std::optional<Leaf> leaf;
    // Absence is possible on two levels: the array as a whole, and each slot inside it.
    std::optional<std::vector<std::optional<Leaf>>> leaves;
    Colour colour = Colour::Green;
    // Starts as a present but empty list, unlike the arrays above, which start absent; the two
    // states do not compare equal.
    std::optional<std::vector<std::int32_t>> intList = std::vector<std::int32_t>{};
    std::vector<Leaf> leafList;
    template <class V>
    static void describe(V& v) {
        v.field("flag", &Node::flag);
        v.field("i", &Node::i);
        v.field("l", &Node::l);
        v.field("f", &Node::f);
        v.field("text", &Node::text);
        v.field("xyz", &Node::xyz);
        v.field("bools", &Node::bools);
        v.field("ints", &Node::ints);
        v.field("floats", &Node::floats);
        v.field("leaf", &Node::leaf);
        v.field("leaves", &Node::leaves);
        v.field("colour", &Node::colour);
        // intList has the same C++ type as ints, so the type cannot tell a visitor which is meant;
        // calling list instead of field does.
        v.list("intList", &Node::intList);
        v.list("leafList", &Node::leafList);
    }
    // Compares all members in turn, floats by exact value, so a NaN makes a record differ even
    // from itself.
    bool operator==(const Node&) const = default;
};

// A small root for hand-made streams.
struct Holder {
    static constexpr std::string_view kClassName = "Probe.Holder";
    std::optional<Leaf> a;
    std::optional<Leaf> b;
    std::optional<std::vector<std::optional<Leaf>>> leaves;
    std::optional<std::vector<std::int32_t>> list;
    std::vector<Leaf> leafList;
    Colour colour = Colour::Red;
    template <class V>
    static void describe(V& v) {
        v.field("a", &Holder::a);
        v.field("b", &Holder::b);
        v.field("leaves", &Holder::leaves);
        v.list("list", &Holder::list);
        v.list("leafList", &Holder::leafList);
        v.field("colour", &Holder::colour);
    }
    bool operator==(const Holder&) const = default;
};

struct Table {
    static constexpr std::string_view kClassName = "Probe.Table";
    nrbf::JaggedFloat3<2, 3, 4> cube;
    template <class V>
    static void describe(V& v) {
        v.field("cube", &Table::cube);
    }
    bool operator==(const Table&) const = default;
};

// A table next to a float list, before it (Before = true) or after it.
template <bool Before>
struct TableAndFloats {
    // Before speaks of the floats: true describes floats and then cube, false the other way round,
    // and the class name follows suit.
    static constexpr std::string_view kClassName = Before ? "Probe.FloatsThenTable" : "Probe.TableThenFloats";
    std::optional<std::vector<float>> floats;
    nrbf::JaggedFloat3<2, 3, 4> cube;
    template <class V>
    static void describe(V& v) {
        // The members lie in the same order in both variants; only the order in which the visitor
        // meets them changes. Exactly one of the two branches is compiled in, so floats is
        // described once.
        if constexpr (Before) v.field("floats", &TableAndFloats::floats);
        v.field("cube", &TableAndFloats::cube);
        if constexpr (!Before) v.field("floats", &TableAndFloats::floats);
    }
};

}  // namespace tarvex::probe
