#pragma once
// Writing and reading a whole object graph whose root is a record type (see codecs.h for how a
// record declares its fields). Reading accepts only the classes reachable from the root type.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/result.h"
#include "platform/nrbf/bytes.h"
#include "platform/nrbf/codecs.h"
#include "platform/nrbf/stream_reader.h"

namespace tarvex::nrbf {

/// Allocation allowed to a reader: a fixed multiple of the stream's size plus a little slack.
inline std::size_t readBudget(std::size_t streamBytes) { return 16 * streamBytes + (64u << 10); }

/// The calling thread's graph, reused by every read on it (reads do not nest).
Graph& scratchGraph();

/// Writes `root` and everything it holds as one stream into `out` (cleared first; its storage is
/// reused). Refuses values that the reader would refuse (enumeration values out of range, a table
/// of the wrong size, strings that are not UTF-8); `out` then holds no valid stream.
template <Record T>
Status write(const T& root, Bytes& out) {
    out.clear();
    GraphWriter g(out);
    std::int32_t rootId = g.newId();
    g.start(rootId);
    writeRecord<T>(g, &root, 0, rootId);
    Status s = g.finish();
    if (!s) out.clear();
    return s;
}

/// Reads a stream into `out`, reusing the storage `out` already has: the stream is parsed into a
/// graph (stream_reader.h), which is then walked from the root along the record's field list
/// (graph_builder.h). Takes every valid stream in any order; on failure `out` holds a partly read
/// record and the status names what was wrong and where.
template <Record T>
Status readInto(std::span<const std::uint8_t> bytes, T& out) {
    const SchemaSet& schemas = schemaSetOf<T>();
    Graph& graph = scratchGraph();
    if (Status s = parseStream(bytes, schemas, graph); !s) return s;
    std::string_view name = T::kClassName;
    std::size_t dot = name.find_last_of('.');
    std::string_view label = dot == std::string_view::npos ? name : name.substr(dot + 1);
    GraphBuilder b(graph, schemas, bytes, label, readBudget(bytes.size()));
    if (Node* root = b.root(recordSchema<T>())) buildRecord<T>(b, *root, out);
    return b.status();
}

/// Reads a stream into a new record.
template <Record T>
Result<T> read(std::span<const std::uint8_t> bytes) {
    T value;
    if (Status s = readInto(bytes, value); !s) return s;
    return value;
}

}  // namespace tarvex::nrbf
