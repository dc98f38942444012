/*
 * Decodes a PNG file into a sprite, passing through ever costlier checks: file size, signature,
 * header dimensions, then the full decode. A picture wider than the limit is averaged down by
 * shrink() before its pixels move into the sprite. Each refusal returns a failure whose message
 * starts with the file's path.
 */
#include "platform/graphics/png_sprite.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <vector>

#include "platform/files/files.h"

namespace tarvex {

namespace {

/// Box-filters `src` (w × h RGBA) down to `dw` × `dh`.
std::vector<std::uint8_t> shrink(const unsigned char* src, int w, int h, int dw, int dh) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
    for (int y = 0; y < dh; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * h / dh);
        // Each output row averages source rows y0 up to but not including y1: 5 rows into 2 gives
        // rows 0-1, then 2-4. The max keeps at least one row in the box, so n below is never zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * h / dh));
        for (int x = 0; x < dw; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * w / dw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * w / dw));
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += src[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(sx)) * 4 + static_cast<std::size_t>(c)];
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    return out;
}

}  // namespace

Result<std::shared_ptr<Sprite>> loadPngSprite(const std::filesystem::path& file, const PngLimits& limits) {
    using R = Result<std::shared_ptr<Sprite>>;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return R::failure(file.string() + ": no such picture");
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > limits.maxBytes) return R::failure(file.string() + ": too large for a picture");
    auto bytes = files::readAll(file, limits.maxBytes);
    // The eight-byte minimum also keeps the signature comparison inside the buffer.
    if (!bytes || bytes->size() < 8) return R::failure(file.string() + ": cannot be read");
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!std::equal(kSig, kSig + 8, bytes->begin())) return R::failure(file.string() + ": not a PNG picture");
    int w = 0, h = 0, n = 0;
    // stb_image takes an int length, so maxBytes must stay within int's range; the default of 32
    // MiB does.
    const int len = static_cast<int>(bytes->size());
    // the header tells the size: refuse a huge picture before allocating for it
    if (!stbi_info_from_memory(bytes->data(), len, &w, &h, &n) || w <= 0 || h <= 0 || w > limits.maxSide ||
        h > limits.maxSide)
        return R::failure(file.string() + ": not a PNG picture of at most " + std::to_string(limits.maxSide) + " pixels a side");
    // The final 4 asks for RGBA whatever the file holds, which is why the code below counts four
    // bytes a pixel; n still receives the file's own channel count.
    unsigned char* px = stbi_load_from_memory(bytes->data(), len, &w, &h, &n, 4);
    if (!px) return R::failure(file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded"));
    std::vector<std::uint8_t> rgba;
    int dw = w, dh = h;
    if (limits.fitWidth > 0 && w > limits.fitWidth) {
        dw = limits.fitWidth;
        // Keeps the proportions: 1920 x 1080 fitted to 640 gives 360 rows. A strip of 8000 x 10
        // would round to 0, so at least one row is kept.
        dh = std::max(1, static_cast<int>(static_cast<long long>(h) * dw / w));
        rgba = shrink(px, w, h, dw, dh);
    } else {
        rgba.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    }
    // Both branches have copied the pixels by now, and no path returns between the decode and this
    // release.
    stbi_image_free(px);
    auto s = Sprite::fromPixels(file.filename().string(), dw, dh, std::move(rgba));
    if (!s) return R::failure(file.string() + ": cannot be decoded");
    return s;
}

}  // namespace tarvex
