#pragma once
// Building error messages without streams: cat("member '", name, "' at byte ", offset).
#include <concepts>
#include <string>
#include <string_view>

namespace tarvex::nrbf {

namespace detail {
inline void appendTo(std::string& s, std::string_view v) { s.append(v); }
inline void appendTo(std::string& s, const char* v) { s.append(v); }
inline void appendTo(std::string& s, const std::string& v) { s.append(v); }
inline void appendTo(std::string& s, char c) { s.push_back(c); }
template <std::integral I>
    requires(!std::same_as<I, char> && !std::same_as<I, bool>)
void appendTo(std::string& s, I v) {
    s.append(std::to_string(v));
}
}  // namespace detail

/// Concatenates strings, characters and whole numbers.
template <class... A>
std::string cat(const A&... parts) {
    std::string s;
    (detail::appendTo(s, parts), ...);
    return s;
}

}  // namespace tarvex::nrbf
