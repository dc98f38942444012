/*
 * Loads a text file from the assets folder and shares one copy among those who ask for the same
 * path. The cache holds weak pointers, so a text lives as long as someone keeps it and is read
 * again after that. Size is checked before reading and encoding after it, and an asset enters the
 * cache once both have passed, so a failed load is tried afresh on the next request.
 */
#include "platform/core/text_asset.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace tarvex {

namespace {
bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte calls for; 4 marks a byte that
        // cannot start a character, such as a stray 0x80.
        size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
        // A sequence cut off by the end fails here, before s[i + k] could pass it: E2 82 alone has
        // n = 2 and size 2, and 0 + 2 >= 2.
        if (n == 4 || (n > 0 && i + n >= s.size())) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += n + 1;
    }
    return true;
}
}  // namespace

std::shared_ptr<TextAsset> TextAsset::loadAsset(const std::string& path) {
    static std::map<std::string, std::weak_ptr<TextAsset>> cache;
    if (auto hit = cache[path].lock()) return hit;
    const std::filesystem::path file = Assets::resolve(path);
    std::error_code ec;
    const auto size = file.empty() ? 0 : std::filesystem::file_size(file, ec);
    if (file.empty() || ec) {
        Log::error("TextAsset: cannot read '" + path + "'");
        return nullptr;
    }
    if (size > kMaxBytes) {
        Log::error("TextAsset: '" + path + "' is larger than " + std::to_string(kMaxBytes) + " bytes");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buf;
    buf << in.rdbuf();
    auto a = std::make_shared<TextAsset>();
    a->path = path;
    a->text = buf.str();
    if (!in.good() && !in.eof()) {
        Log::error("TextAsset: cannot read '" + path + "'");
        return nullptr;
    }
    if (!validUtf8(a->text)) {
        Log::error("TextAsset: '" + path + "' is not UTF-8 text");
        return nullptr;
    }
    cache[path] = a;
    return a;
}

}  // namespace tarvex
