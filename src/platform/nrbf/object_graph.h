#pragma once
// What the stream parser leaves behind: every object of the stream as a node, class members and
// array entries as values, and a table from object id to node. References stay ids here; the
// builder (graph_builder.h) resolves them against the table after the whole stream is read.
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
    std::int32_t id = 0;
    NodeKind kind = NodeKind::Class;
    PrimitiveType primitive = PrimitiveType::None;  ///< PrimitiveArray: element type
    bool used = false;                              ///< already taken by the builder
    std::int32_t type = -1;    ///< Class: class index in the schema set; ObjectArray: element type index
    std::uint32_t first = 0;   ///< Class/ObjectArray: first value; String/PrimitiveArray: byte offset of the data
    std::uint32_t count = 0;   ///< Class: members; ObjectArray: non-null entries
    std::int32_t length = 0;   ///< arrays: declared length; String: bytes
    std::uint32_t offset = 0;  ///< byte offset of the record, for messages
};

struct Graph {
    std::vector<Node> nodes;
    std::vector<Value> values;
    std::vector<std::uint32_t> nodeOfId;  ///< id -> node index + 1; 0 for none
    std::int32_t rootId = 0;

    /// The node with object id `id`, or nullptr.
    Node* find(std::int64_t id) {
        if (id <= 0 || static_cast<std::uint64_t>(id) >= nodeOfId.size()) return nullptr;
        std::uint32_t n = nodeOfId[static_cast<std::size_t>(id)];
        return n ? &nodes[n - 1] : nullptr;
    }
    std::span<const Value> valuesOf(const Node& n) const { return {values.data() + n.first, n.count}; }
    void clear() {
        nodes.clear();
        values.clear();
        nodeOfId.clear();
        rootId = 0;
    }
};

}  // namespace tarvex::nrbf
