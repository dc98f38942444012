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

/// Text read from a stream, fit for a message: bytes outside printable ASCII become \xNN and
/// anything beyond 200 bytes is cut.
inline std::string printable(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < s.size() && i < 200; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (s.size() > 200) out += "...";
    return out;
}

/// Concatenates strings, characters and whole numbers.
template <class... A>
std::string cat(const A&... parts) {
    std::string s;
    (detail::appendTo(s, parts), ...);
    return s;
}

}  // namespace tarvex::nrbf
