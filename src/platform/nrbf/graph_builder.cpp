/*
 * Settles what the quick inline checks of GraphBuilder could not: finds objects that have no node
 * yet, allows the few kinds of sharing that are permitted, and words the refusals. The first
 * failure is kept and makes later use() calls answer nullptr, so callers can simply return. On
 * their way out they add the steps of the path, which message() joins to the root label and the
 * problem.
 */
#include "platform/nrbf/graph_builder.h"

#include "platform/nrbf/text.h"

namespace tarvex::nrbf {
namespace {

std::string_view kindName(NodeKind k) {
    switch (k) {
        case NodeKind::Class: return "an object";
        case NodeKind::String: return "a string";
        case NodeKind::PrimitiveArray: return "a primitive array";
        case NodeKind::ObjectArray: return "an object array";
    }
    return "?";
}

}  // namespace

// Graph, schemas, input and label are referred to, not copied, so they must outlive the builder.
GraphBuilder::GraphBuilder(Graph& graph, const SchemaSet& schemas, std::span<const std::uint8_t> input,
                           std::string_view rootLabel, std::size_t budgetBytes)
    : graph_(graph), schemas_(schemas), input_(input), rootLabel_(rootLabel), budget_(budgetBytes) {
}

std::string GraphBuilder::message() const {
    std::string s(rootLabel_);
    for (auto st = trail_.rbegin(); st != trail_.rend(); ++st) {
        // atField() stores -1 as the index, so 0 and above mark an array entry. The trail is
        // innermost first and read backwards: steps x, 2, rows give ".rows[2].x".
        if (st->index >= 0) {
            s += cat('[', st->index, ']');
        } else {
            s += '.';
            s += st->field;
        }
    }
    return cat(s, ": ", problem_);
}

void GraphBuilder::fail(std::string_view problem) {
    if (failed_) return;
    failed_ = true;
    problem_ = problem;
}

Node* GraphBuilder::lookup(std::int64_t id) {
    if (Node* n = graph_.find(id)) return n;
    if (RowRun* r = graph_.runOf(id)) return &graph_.rowNode(*r, id);
    return nullptr;
}

Node* GraphBuilder::root(const ClassSchema& c) {
    Node* n = lookup(graph_.rootId);
    if (!n) {
        failWith("the root object ", graph_.rootId, " is not in the stream");
        return nullptr;
    }
    if (n->kind != NodeKind::Class) {
        failWith("the root object is ", kindName(n->kind), ", expected ", c.name);
        return nullptr;
    }
    if (!expectClass(*n, c)) return nullptr;
    // Marked as used, so a member that refers back to the root is refused as a cycle.
    n->used = true;
    return n;
}

Node* GraphBuilder::useSlow(const Value& v, NodeKind kind) {
    if (failed_) return nullptr;
    // A failed quick check does not yet mean a bad reference: the object may be a row without a
    // node, which lookup() provides, or a shared string. So every test is made again here.
    Node* n = v.kind == Value::Kind::Reference ? lookup(v.bits) : nullptr;
    if (!n) {
        failWith("refers to object ", v.bits, ", which the stream does not contain");
        return nullptr;
    }
    if (n->kind != kind) {
        failWith("expected ", kindName(kind), ", found ", kindName(n->kind), " (object ", graph_.idOf(*n), " at byte ",
                 n->offset, ")");
        return nullptr;
    }
    if (n->used) {
        // An empty array may be referenced twice; one of length 3 is refused the second time.
        bool shareable = kind == NodeKind::String ||
                         ((kind == NodeKind::PrimitiveArray || kind == NodeKind::ObjectArray) && n->length == 0);
        if (!shareable) {
            failWith("object ", graph_.idOf(*n), " is referenced more than once (shared and cyclic references are refused)");
            return nullptr;
        }
    }
    n->used = true;
    return n;
}

bool GraphBuilder::wrongClass(const Node& n, const ClassSchema& c) {
    const ClassSchema& found = schemas_.classAt(n.type);
    failWith("expected ", c.name, ", found ", found.name, " (object ", graph_.idOf(n), ")");
    return false;
}

bool GraphBuilder::otherElements(const Node& n, const MemberType& t) {
    const MemberType& found = schemas_.arrayElementAt(n.type);
    // The quick check can miss a type that is equal, so the types are compared in full before
    // refusing.
    if (found == t) return true;
    failWith("expected an array of ", t.describe(), ", found an array of ", found.describe(), " (object ", graph_.idOf(n), ")");
    return false;
}

bool GraphBuilder::wrongPrimitive(const Node& n, PrimitiveType t) {
    failWith("expected an array of ", primitiveTypeName(static_cast<std::uint8_t>(t)), ", found an array of ",
             primitiveTypeName(static_cast<std::uint8_t>(n.primitive)), " (object ", graph_.idOf(n), ")");
    return false;
}

bool GraphBuilder::overBudget() {
    fail("the decoded data would be far larger than the stream");
    return false;
}

bool GraphBuilder::takeRows(std::vector<float>& out, std::size_t floats) {
    // All the rows or none: 100 rows of 12 are handed over only for 1200 floats.
    if (graph_.rowCount * graph_.rowLength != floats) return false;
    graph_.rows.resize(floats);  // never grows: the rows hold at least this many
    out.swap(graph_.rows);
    // `rows` now holds the old contents of `out`; with a count of 0, stagedAt() no longer reports
    // any row as present.
    graph_.rowCount = 0;
    return true;
}

bool GraphBuilder::enter() {
    // The 64th level still passes and the 65th fails. Each level entered is given back by leave().
    if (++depth_ <= kMaxRecordDepth) return true;
    failWith("records nested more than ", kMaxRecordDepth, " deep");
    return false;
}

}  // namespace tarvex::nrbf
