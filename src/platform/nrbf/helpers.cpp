/*
 * Holds the non-template helpers the codecs share: an out-of-line copy, the class description of
 * the Int32 list, and a UTF-8 check that decodes each sequence to judge its code point.
 */
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/nrbf/codecs.h"

namespace tarvex::nrbf {

void copyBytes(void* dst, const void* src, std::size_t n) { std::memcpy(dst, src, n); }

// Static because SchemaSet is given its address. Member order matters: the list codec writes and
// reads the values by position.
const ClassSchema& intListSchema() {
    static const ClassSchema schema{std::string(kIntListName), true,
                                    {{"_items", primitiveArrayType(PrimitiveType::Int32)},
                                     {"_size", primitiveType(PrimitiveType::Int32)},
                                     {"_version", primitiveType(PrimitiveType::Int32)}}};
    return schema;
}

bool isValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // plain ASCII eight bytes at a time
        for (std::uint64_t w; n - i >= 8; i += 8) {
            // Copied because s + i may be unaligned. The mask tests the top bit of all eight
            // bytes, whatever the byte order.
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ull) break;
        }
        if (i == n) break;
        std::uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if ((c & 0xe0) == 0xc0) {
            len = 2;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            len = 3;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Checked first, so a sequence cut short by the end is not read past it.
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return false;
            // Six bits per byte: e2 82 ac gives 2, 0x82, then 0x20ac.
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        // overlong forms, surrogates and values beyond Unicode are refused
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += len;
    }
    return true;
}

}  // namespace tarvex::nrbf
