/*
 * Turns a whole text into a number or into nothing: parseAll does the parsing for the three public
 * functions, and two of them then apply the caller's bounds, both ends included.
 */
#include "platform/core/number_text.h"

#include <charconv>
#include <cmath>

namespace tarvex {
namespace {

template <class T, class... Format>
std::optional<T> parseAll(std::string_view text, Format... format) {
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value, format...);
    // end must reach last, or "12abc" would read as 12; a number too big for T comes back through
    // ec, so 2^64 gives no unsigned value.
    if (text.empty() || ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace

std::optional<long long> parseWholeNumber(std::string_view text, long long lo, long long hi) {
    auto v = parseAll<long long>(text, 10);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> parseUnsignedNumber(std::string_view text) {
    return parseAll<std::uint64_t>(text, 10);
}

std::optional<double> parseFiniteNumber(std::string_view text, double lo, double hi) {
    // from_chars accepts "inf" and "nan" spelled out; hex needs its own format, so "0x10" stops at 'x'
    auto v = parseAll<double>(text, std::chars_format::general);
    if (!v || !std::isfinite(*v) || *v < lo || *v > hi) return std::nullopt;
    return v;
}

}  // namespace tarvex
