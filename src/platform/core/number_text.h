#pragma once
// Numbers read from outside text (command lines, input scripts): the whole text must be the
// number, in range, or there is no value. No spaces, '+' signs, hex, "nan" or "inf".
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvex {

/// A decimal whole number ("42", "-7") between `lo` and `hi`, both included.
std::optional<long long> parseWholeNumber(std::string_view text, long long lo, long long hi);
/// A decimal whole number from 0 to 2^64 - 1 (seeds).
std::optional<std::uint64_t> parseUnsignedNumber(std::string_view text);
/// A finite decimal number ("1.5", "-2", "1e-3") between `lo` and `hi`, both included.
std::optional<double> parseFiniteNumber(std::string_view text, double lo, double hi);

}  // namespace tarvex
