#pragma once
// Second half of reading: walks the parsed graph from the root along the records' field lists,
// resolving references, checking that each object is what the field expects and is used once.
// A failure names the path of fields that led to it ("SaveData.saveObjData[2].position: ...");
// the path is gathered only when there is one, as each step returns from it (atField, atIndex),
// so reading a good stream costs nothing for it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/nrbf/object_graph.h"
#include "platform/nrbf/schema.h"
#include "platform/nrbf/text.h"

namespace tarvex::nrbf {

/// Deepest nesting of records along a field path.
inline constexpr int kMaxRecordDepth = 64;

class GraphBuilder {
public:
    /// `budgetBytes` bounds what the decoded data may allocate.
    GraphBuilder(Graph& graph, const SchemaSet& schemas, std::span<const std::uint8_t> input,
                 std::string_view rootLabel, std::size_t budgetBytes);

    bool ok() const { return !failed_; }
    Status status() const { return failed_ ? Status::failure(message()) : Status(); }
    /// Records the first failure; the steps returning from it add the path.
    void fail(std::string_view problem);
    /// fail(cat(parts...)); a refusal is the rare path, kept out of the checks that call it.
    template <class... A>
    [[gnu::cold]] void failWith(const A&... parts) {
        fail(cat(parts...));
    }

    /// The root object, checked to be of class `c`; nullptr on failure.
    Node* root(const ClassSchema& c);
    /// The node a reference value points to, checked to be of `kind` and not used before (strings
    /// and empty arrays may be shared); nullptr on failure.
    Node* use(const Value& v, NodeKind kind) {
        Node* n = graph_.find(v.bits);
        if (n && n->kind == kind && !n->used && !failed_) {
            n->used = true;
            return n;
        }
        return useSlow(v, kind);
    }
    /// Fails unless `n` is an object of class `c`.
    bool expectClass(const Node& n, const ClassSchema& c) {
        return &schemas_.classAt(n.type) == &c || wrongClass(n, c);
    }
    /// Fails unless the object array `n` holds elements of type `t`.
    bool expectElements(const Node& n, const MemberType& t) {
        return schemas_.isArrayElementFrom(n.type, t) || otherElements(n, t);
    }
    /// Fails unless the primitive array `n` holds `t`.
    bool expectPrimitive(const Node& n, PrimitiveType t) { return n.primitive == t || wrongPrimitive(n, t); }
    /// Takes `bytes` from the allocation budget; fails when it is spent.
    bool charge(std::size_t bytes) {
        if (bytes > budget_) return overBudget();
        budget_ -= bytes;
        return true;
    }

    /// True when the float array `n` is the `row`-th row the parser copied aside and those rows
    /// are still there.
    bool stagedAt(const Node& n, std::size_t row) const {
        return n.staged >= 0 && static_cast<std::size_t>(n.staged) == row && row < graph_.rowCount;
    }
    /// The first `floats` floats of the rows copied aside (as many must have been copied).
    const float* stagedRows() const { return graph_.rows.data(); }
    /// Takes the rows that the run of references `v` names whole for table rows `row`, `row + 1`...
    /// when they are rows of `length` floats copied aside at those very places and nothing has
    /// taken any of them before; answers whether it did (otherwise nothing changed).
    bool takeRun(const Value& v, std::size_t row, std::int32_t length) {
        RowRun* r = graph_.runOf(v.firstId());
        if (!r || r->split || r->length != length || failed_) return false;
        std::int64_t k = v.firstId() - r->firstId, n = v.entries();
        if (k != r->taken || v.firstId() + n > r->end() || r->firstRow + static_cast<std::size_t>(k) != row) return false;
        r->taken += static_cast<std::int32_t>(n);
        return true;
    }
    /// Hands the rows copied aside to `out` when they are exactly `floats` floats, keeping out's
    /// old storage for the next read; answers whether it did. No row is staged afterwards.
    bool takeRows(std::vector<float>& out, std::size_t floats);

    std::span<const Value> values(const Node& n) const { return graph_.valuesOf(n); }
    const std::uint8_t* data(const Node& n) const { return input_.data() + n.first; }
    const SchemaSet& schemas() const { return schemas_; }

    /// Called on the way back from a failure by each field and array entry it happened in,
    /// innermost first.
    void atField(std::string_view field) { trail_.push_back({field, -1}); }
    void atIndex(std::int64_t index) { trail_.push_back({{}, index}); }
    /// Enters a nested record; fails beyond kMaxRecordDepth.
    bool enter();
    void leave() { --depth_; }

private:
    struct Step {
        std::string_view field;
        std::int64_t index;
    };
    std::string message() const;
    Node* useSlow(const Value& v, NodeKind kind);
    // the checks above when the quick comparison fails: each still answers true when it matches
    bool wrongClass(const Node& n, const ClassSchema& c);
    bool otherElements(const Node& n, const MemberType& t);
    bool wrongPrimitive(const Node& n, PrimitiveType t);
    [[gnu::cold]] bool overBudget();
    /// The node of object `id`, giving a row of a run its own node first; nullptr when the
    /// stream has no such object.
    Node* lookup(std::int64_t id);

    Graph& graph_;
    const SchemaSet& schemas_;
    std::span<const std::uint8_t> input_;
    std::string_view rootLabel_;
    std::size_t budget_;
    std::vector<Step> trail_;  ///< the failure's path, innermost step first
    int depth_ = 0;
    bool failed_ = false;
    std::string problem_;
};

}  // namespace tarvex::nrbf
