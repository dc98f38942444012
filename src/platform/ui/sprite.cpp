/*
 * Creates sprites from picture files, from a bare name and size, or from decoded pixels. loadAsset
 * shares one sprite per path through a cache and reads just the header for the size; make and
 * fromPixels bypass the cache, so equal names still give separate sprites.
 */
#include "platform/ui/sprite.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/assets.h"

namespace tarvex {

namespace {

/// Width and height from a PNG's IHDR chunk; false for anything else.
bool readPngSize(const std::filesystem::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> b{};
    if (!in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()))) return false;
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (size_t i = 0; i < 8; ++i)
        if (b[i] != kSig[i]) return false;
    auto be32 = [&](size_t o) {
        // The bytes are widened to unsigned first, since shifting a promoted int by 24 could reach
        // its sign bit. Bytes 0, 0, 1, 0 give 256.
        return (static_cast<unsigned>(b[o]) << 24) | (static_cast<unsigned>(b[o + 1]) << 16) |
               (static_cast<unsigned>(b[o + 2]) << 8) | static_cast<unsigned>(b[o + 3]);
    };
    const unsigned pw = be32(16), ph = be32(20);
    // The outputs are written after this check, so on failure the caller's values stand; loadAsset
    // then keeps 0 by 0.
    if (pw == 0 || ph == 0 || pw > 1u << 16 || ph > 1u << 16) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::loadAsset(const std::string& path) {
    // Weak entries let a sprite die with its last user; a later request loads it again. The key is
    // the path as given, so a name with and without its extension are two entries.
    static std::map<std::string, std::weak_ptr<Sprite>> cache;
    if (path.empty()) return nullptr;
    if (auto it = cache.find(path); it != cache.end())
        if (auto s = it->second.lock()) return s;
    std::filesystem::path file = Assets::resolve(path);
    std::error_code ec;
    if (!file.empty() && !file.has_extension() && !std::filesystem::is_regular_file(file, ec))
        file += ".png";
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->path = path;
    readPngSize(file, s->width, s->height);
    cache[path] = s;
    return s;
}

std::shared_ptr<Sprite> Sprite::make(std::string name, int width, int height) {
    auto s = std::make_shared<Sprite>();
    s->path = std::move(name);
    s->width = width;
    s->height = height;
    return s;
}

std::shared_ptr<Sprite> Sprite::fromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    // Widening before multiplying keeps large sizes from overflowing int; the sign tests must come
    // first. A 2 by 2 picture needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return nullptr;
    auto s = make(std::move(name), width, height);
    s->rgba = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    return s;
}

}  // namespace tarvex
