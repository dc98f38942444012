#pragma once
// A bound on how deeply a JSON text nests, checked before it is parsed: the parsed value is later
// copied and walked recursively, so a text nested thousands deep would exhaust the stack.
#include <string_view>

namespace tarvex {

/// Deepest nesting of arrays and objects accepted in a data file; the game's own files nest
/// about a dozen deep.
inline constexpr int kMaxJsonNesting = 128;

/// True when no array or object in `text` is nested more than `maxDepth` deep (brackets inside
/// strings do not count). Says nothing else about whether the text is valid JSON.
bool jsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonNesting);

}  // namespace tarvex
