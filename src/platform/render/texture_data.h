#pragma once
// RGBA8 images on the CPU side and the textures the game paints in code.
#include <cstdint>
#include <vector>

#include "platform/render/math3d.h"

namespace tarvex::render {

/// RGBA8 pixels, row-major, row 0 at the bottom (OpenGL's order, v = 0 at the bottom).
struct TextureData {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    TextureData() = default;
    TextureData(int w, int h, Color fill = {1, 1, 1, 1});
    bool valid() const { return width > 0 && height > 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4; }
    void set(int x, int y, Color c);
    Color get(int x, int y) const;
    /// Mixes `c` over the pixel with its alpha times `coverage`.
    void blend(int x, int y, Color c, float coverage = 1);
};

/// The part of `src` between (x0, y0) and (x1, y1), in its pixels (it may reach outside the picture,
/// which is `outside` there), sampled bilinearly into a picture of w × h.
TextureData resampled(const TextureData& src, float x0, float y0, float x1, float y1, int w, int h, Color outside);

/// Paper precision target in the four scoring zones of the paper target: a red bull, a yellow ring,
/// a black ring and a white outer ring with its edge line, on buff card; the points 3, 2 and 1
/// printed on the rings to the left, right, top and bottom.
TextureData makeBullseyeTexture(int size = 512);
/// Practical-shooting cardboard silhouette with its A, C and D zone lines; transparent outside.
/// Aspect 1 : 1.5 (width : height).
TextureData makeIpscTexture(int width = 256);
/// Green figure-11 style head-and-torso silhouette; transparent outside. Aspect 1 : 1.
TextureData makeNatoTexture(int size = 256);
TextureData makeWoodTexture(int size = 256);
TextureData makeBrushedSteelTexture(int size = 256);
TextureData makeSandTexture(int size = 256);
TextureData makeGrassTexture(int size = 256);
TextureData makeGravelTexture(int size = 256);
TextureData makeConcreteTexture(int size = 256);
/// Impact mark: dark hole with a torn ring, transparent outside.
TextureData makeBulletHoleTexture(int size = 64);
/// Soft round blob for particles: white, alpha falling off from the centre.
TextureData makeSoftParticleTexture(int size = 64);

/// Value noise in 0..1 with period `period` cells (tiles seamlessly), fBm over `octaves`.
float tileableNoise(float x, float y, int period, int octaves, std::uint32_t seed);

}  // namespace tarvex::render
