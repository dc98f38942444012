#pragma once
// What the stream parser leaves behind: every object of the stream as a node, indexed by its
// object id, class members and array entries as values. References stay ids here; the builder
// (graph_builder.h) resolves them after the whole stream is read. A graph is reused from one
// read to the next: nodes of earlier reads are told apart by their generation stamp.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/nrbf/wire.h"

namespace tarvex::nrbf {

enum class NodeKind : std::uint8_t { Class, String, PrimitiveArray, ObjectArray };

/// One member value or one non-null array entry.
struct Value {
    enum class Kind : std::uint8_t { Null, Reference, Primitive };
    std::int64_t bits = 0;      ///< Primitive: the value's bits; Reference: the object id
    std::int32_t position = 0;  ///< array entries: the entry's index
    Kind kind = Kind::Null;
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
    std::vector<Value> values;
    std::int32_t rootId = 0;
    std::uint32_t generation = 0;
    /// Float rows copied aside while parsing (see SchemaSet::stageRowsOf): the first `rowCount`
    /// rows of `rowLength` floats. The storage is kept from read to read and may be handed to a
    /// table as a whole.
    std::vector<float> rows;
    std::size_t rowCount = 0;
    std::size_t rowLength = 0;

    /// Starts a new read: forgets every node without touching them.
    void reset() {
        values.clear();
        rowCount = 0;
        rootId = 0;
        if (++generation == 0) {  // stamps wrapped: clear them for real
            nodes.assign(nodes.size(), Node{});
            generation = 1;
        }
    }
    /// The node with object id `id` in this read, or nullptr.
    Node* find(std::int64_t id) {
        if (id <= 0 || static_cast<std::uint64_t>(id) >= nodes.size()) return nullptr;
        Node& n = nodes[static_cast<std::size_t>(id)];
        return n.stamp == generation ? &n : nullptr;
    }
    std::int64_t idOf(const Node& n) const { return &n - nodes.data(); }
    std::span<const Value> valuesOf(const Node& n) const { return {values.data() + n.first, n.count}; }
};

}  // namespace tarvex::nrbf
