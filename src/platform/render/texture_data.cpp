/*
 * Stores, samples and filters RGBA8 pictures on the CPU. Colours are floats in 0..1 at the
 * interface and bytes in storage, so each set() rounds. makeMipmaps() builds every level from the
 * one before through resampled(), which reads texels with get() and writes them with set().
 */
#include <algorithm>
#include <cmath>

#include "platform/render/texture_data.h"

namespace tarvex::render {

// Negative sizes become 0, which leaves an empty picture that valid() rejects.
TextureData::TextureData(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) set(x, y, fill);
}

namespace {
// Clamping comes first because converting an out-of-range float to a byte is undefined; the added
// 0.5 rounds to nearest, so 0.5 becomes 128.
std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void TextureData::set(int x, int y, Color c) {
    // Writes outside the picture are dropped, so painters may run over the edge.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color TextureData::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
}

void TextureData::blend(int x, int y, Color c, float coverage) {
    const Color d = get(x, y);
    // Alpha moves towards 1 by the same share: 0.5 under a = 0.5 becomes 0.75.
    const float a = clamp01(c.a * coverage);
    set(x, y, {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, d.a + (1 - d.a) * a});
}

void TextureData::makeMipmaps() {
    mipmaps.clear();
    if (!valid()) return;
    for (;;) {
        const TextureData& level = mipmaps.empty() ? *this : mipmaps.back();
        // Halving stops at 1 × 1; a 1 × 1 picture gets no further levels.
        if (level.width == 1 && level.height == 1) break;
        const int w = std::max(1, level.width / 2), h = std::max(1, level.height / 2);
        // every sample lies inside the level: no edge colour is ever read
        TextureData next = resampled(level, 0, 0, float(level.width), float(level.height), w, h, {0, 0, 0, 0});
        // May reallocate the list, so `level` must not be used after this.
        mipmaps.push_back(std::move(next));
    }
}

TextureData resampled(const TextureData& src, float x0, float y0, float x1, float y1, int w, int h, Color outside) {
    TextureData out(w, h, outside);
    if (!src.valid() || !out.valid()) return out;
    const float sx = (x1 - x0) / float(w), sy = (y1 - y0) / float(h);
    // a texel outside the picture reads as `outside`, so the picture's edge blends into it
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= src.width || y >= src.height ? outside : src.get(x, y); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Texel centres lie at half coordinates, hence both 0.5s: halving a side gives u =
            // 0.5, 2.5 and so on, an even mix of two texels.
            const float u = x0 + (float(x) + 0.5f) * sx - 0.5f, v = y0 + (float(y) + 0.5f) * sy - 0.5f;
            const int iu = int(std::floor(u)), iv = int(std::floor(v));
            const float fu = u - float(iu), fv = v - float(iv);
            out.set(x, y, lerp(lerp(at(iu, iv), at(iu + 1, iv), fu), lerp(at(iu, iv + 1), at(iu + 1, iv + 1), fu), fv));
        }
    return out;
}

TextureData makeSoftParticleTexture(int size) {
    TextureData t(size, size, {1, 1, 1, 0});
    const float c = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) / c;
            const float a = clamp01(1 - d);
            // Smoothstep of the falloff: halfway out, a = 0.5 gives 0.25 × 2 = 0.5.
            t.set(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    return t;
}

}  // namespace tarvex::render
