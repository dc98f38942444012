#pragma once
// RGBA8 images on the CPU side, and the soft particle the renderer paints for itself.
// The textures of scenes are painted from recipes in data (texture_recipe.h).
#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace tarvex::render {

/// RGBA8 pixels, row-major, row 0 at the bottom (OpenGL's order, v = 0 at the bottom).
struct TextureData {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    /// The smaller levels for mipmapping, level 1 first, made by makeMipmaps() (on any thread);
    /// when empty the renderer has the GL driver make them.
    std::vector<TextureData> mipmaps;

    TextureData() = default;
    TextureData(int w, int h, Color fill = {1, 1, 1, 1});
    bool valid() const { return width > 0 && height > 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4; }
    void set(int x, int y, Color c);
    Color get(int x, int y) const;
    /// Mixes `c` over the pixel with its alpha times `coverage`.
    void blend(int x, int y, Color c, float coverage = 1);
    /// Fills `mipmaps` down to 1 × 1: each side of a level is the one before halved, rounded down,
    /// at least 1, filtered as a linear blit of the level before (a 2 × 2 average for even sides).
    void makeMipmaps();
};

/// The part of `src` between (x0, y0) and (x1, y1), in its pixels (it may reach outside the picture,
/// which is `outside` there), sampled bilinearly into a picture of w × h.
TextureData resampled(const TextureData& src, float x0, float y0, float x1, float y1, int w, int h, Color outside);

/// Soft round blob for particles: white, alpha falling off from the centre.
TextureData makeSoftParticleTexture(int size = 64);

}  // namespace tarvex::render
