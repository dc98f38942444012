#pragma once
// What the stream parser leaves behind: every object of the stream as a node, indexed by its
// object id, class members and array entries as values. References stay ids here; the builder
// (graph_builder.h) resolves them after the whole stream is read. A graph is reused from one
// read to the next: nodes of earlier reads are told apart by their generation stamp.
//
// Two shapes are kept whole rather than entry by entry, because a save holds ten thousand of
// them: a run of float rows written one after another with consecutive ids (a RowRun, whose
// nodes are made only when something asks for one of its ids by itself), and consecutive
// references in an array of float arrays (one Value of kind ReferenceRun).
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/nrbf/wire.h"

namespace tarvex::nrbf {

enum class NodeKind : std::uint8_t { Class, String, PrimitiveArray, ObjectArray };

/// One member value, one non-null array entry, or a run of array entries.
struct Value {
    enum class Kind : std::uint8_t { Null, Reference, Primitive, ReferenceRun };
    /// Primitive: the value's bits; Reference: the object id; ReferenceRun: the first object id
    /// in the low 32 bits and the number of entries above them
    std::int64_t bits = 0;
    std::int32_t position = 0;  ///< array entries: the (first) entry's index
    Kind kind = Kind::Null;

    /// Entries this value stands for in an array: a run's count, otherwise 1.
    std::int64_t entries() const { return kind == Kind::ReferenceRun ? bits >> 32 : 1; }
    /// The object id of a reference, or the first of a run.
    std::int64_t firstId() const { return kind == Kind::ReferenceRun ? bits & 0xffffffff : bits; }
    /// The single reference that entry `k` of a run stands for.
    Value entry(std::int64_t k) const {
        Value v;
        v.kind = Kind::Reference;
        v.bits = firstId() + k;
        v.position = static_cast<std::int32_t>(position + k);
        return v;
    }
};

/// Float rows of one length written back to back with consecutive ids, every one copied aside.
struct RowRun {
    std::int32_t firstId = 0;
    std::int32_t count = 0;
    std::int32_t length = 0;   ///< floats per row
    std::uint32_t offset = 0;  ///< byte offset of the first row's record
    std::uint32_t firstRow = 0;  ///< place of the first row among the rows copied aside
    std::int32_t taken = 0;      ///< rows [0, taken) were taken whole by a table
    bool split = false;          ///< some row has a node of its own (see Graph::rowNode)

    std::int64_t end() const { return static_cast<std::int64_t>(firstId) + count; }
    std::uint32_t recordBytes() const { return 10 + 4 * static_cast<std::uint32_t>(length); }
};

struct Node {
    std::uint32_t stamp = 0;  ///< equals the graph's generation when the node belongs to this read
    NodeKind kind = NodeKind::Class;
    PrimitiveType primitive = PrimitiveType::None;  ///< PrimitiveArray: element type
    bool used = false;                              ///< already taken by the builder
    std::int32_t type = -1;    ///< Class: class index in the schema set; ObjectArray: element type index
    std::uint32_t first = 0;   ///< Class/ObjectArray: first value; String/PrimitiveArray: byte offset of the data
    std::uint32_t count = 0;   ///< Class: members; ObjectArray: non-null entries
    std::int32_t length = 0;   ///< arrays: declared length; String: bytes
    std::uint32_t offset = 0;  ///< byte offset of the record, for messages
    std::int32_t staged = -1;  ///< PrimitiveArray: its place among the rows copied aside, or -1
};

class Graph {
public:
    std::vector<Node> nodes;  ///< by object id
    /// [0, valueCount) belong to this read; the rest is room kept from earlier reads, so values
    /// are written once, never cleared first
    std::vector<Value> values;
    std::size_t valueCount = 0;
    std::int32_t rootId = 0;
    std::uint32_t generation = 0;
    /// Float rows copied aside while parsing (see SchemaSet::stageRowsOf): the first `rowCount`
    /// rows of `rowLength` floats. The storage is kept from read to read and may be handed to a
    /// table as a whole.
    std::vector<float> rows;
    std::size_t rowCount = 0;
    std::size_t rowLength = 0;
    /// Row runs in ascending, disjoint id order.
    std::vector<RowRun> runs;

    /// Starts a new read: forgets every node without touching them.
    void reset() {
        valueCount = 0;
        runs.clear();
        rowCount = 0;
        rootId = 0;
        if (++generation == 0) {  // stamps wrapped: clear them for real
            nodes.assign(nodes.size(), Node{});
            generation = 1;
        }
    }
    /// The node with object id `id` in this read, or nullptr. Rows of a run have no node until
    /// rowNode makes one.
    Node* find(std::int64_t id) {
        if (id <= 0 || static_cast<std::uint64_t>(id) >= nodes.size()) return nullptr;
        Node& n = nodes[static_cast<std::size_t>(id)];
        return n.stamp == generation ? &n : nullptr;
    }
    /// The run that holds row `id`, or nullptr.
    RowRun* runOf(std::int64_t id) {
        if (runs.empty() || id < runs.front().firstId || id >= runs.back().end()) return nullptr;
        auto it = std::upper_bound(runs.begin(), runs.end(), id,
                                   [](std::int64_t x, const RowRun& r) { return x < r.firstId; });
        RowRun& r = *--it;
        return id < r.end() ? &r : nullptr;
    }
    /// Gives row `id` of run `r` a node of its own (used when the run has handed it to a table)
    /// and answers it. The caller has checked that `id` has no node yet.
    Node& rowNode(RowRun& r, std::int64_t id) {
        auto uid = static_cast<std::size_t>(id);
        if (uid >= nodes.size()) nodes.resize(uid + 1);  // never: the parser sized the table for its runs
        auto k = static_cast<std::uint32_t>(id - r.firstId);
        Node& n = nodes[uid];
        n = Node{};
        n.stamp = generation;
        n.kind = NodeKind::PrimitiveArray;
        n.primitive = PrimitiveType::Single;
        n.used = static_cast<std::int32_t>(k) < r.taken;
        n.offset = r.offset + k * r.recordBytes();
        n.first = n.offset + 10;
        n.length = r.length;
        n.staged = static_cast<std::int32_t>(r.firstRow + k);
        r.split = true;
        return n;
    }
    /// Room for `n` more values, which the caller writes whole; answers the first one's index.
    std::size_t addValues(std::size_t n) {
        std::size_t first = valueCount;
        if (n > values.size() - first) values.resize(std::max(values.size() * 2, first + n));
        valueCount = first + n;
        return first;
    }
    std::int64_t idOf(const Node& n) const { return &n - nodes.data(); }
    std::span<const Value> valuesOf(const Node& n) const { return {values.data() + n.first, n.count}; }
};

}  // namespace tarvex::nrbf
