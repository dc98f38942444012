#pragma once
// Bounded parser of [MS-NRBF] streams. It accepts only the classes and array element types of one
// schema set, checks every length against the bytes that remain before using it, limits nesting,
// and refuses unknown records, unexpected class shapes and trailing bytes.
#include <cstdint>
#include <span>

#include "platform/core/result.h"
#include "platform/nrbf/object_graph.h"
#include "platform/nrbf/schema.h"

namespace tarvex::nrbf {

/// Largest stream accepted (bytes).
inline constexpr std::size_t kMaxStreamBytes = std::size_t{1} << 30;
/// Deepest nesting of objects written inside other objects.
inline constexpr int kMaxInlineDepth = 32;

/// Parses the whole stream into `graph`; on failure the message names the byte offset and what
/// was wrong there.
Status parseStream(std::span<const std::uint8_t> bytes, const SchemaSet& schemas, Graph& graph);

}  // namespace tarvex::nrbf
