#pragma once
// How a surface is shaded.
#include "platform/math/math.h"
#include "platform/render/render_handles.h"

namespace tarvex::render {

enum class BlendMode : std::uint8_t {
    Opaque,       ///< written to depth, no blending
    Cutout,       ///< opaque where texture alpha × colour alpha ≥ alphaCutoff, else discarded
    Transparent,  ///< alpha blended after the opaque pass, no depth writes
    Additive,     ///< added to what is behind (glows, flashes)
};

/// Lambert diffuse plus Blinn-Phong highlight, lit by the scene's sun (with shadows) and its
/// ambient light.
struct Material {
    Color color{1, 1, 1, 1};      ///< multiplies the texture
    TextureHandle texture;        ///< none: plain colour
    Vec2 uvScale{1, 1};           ///< texture tiling
    Vec2 uvOffset{0, 0};
    float specular = 0.15f;       ///< highlight strength, 0..1
    float shininess = 24;         ///< Blinn-Phong exponent
    Color emission{0, 0, 0, 1};   ///< added unlit (rgb)
    BlendMode blend = BlendMode::Opaque;
    float alphaCutoff = 0.5f;     ///< for Cutout
    bool unlit = false;           ///< colour × texture only
    bool doubleSided = false;     ///< draw back faces too (with flipped normals)
    bool receiveShadows = true;
    /// Depth-buffer steps the surface is drawn nearer than it lies: a print laid a hair in front of
    /// its board (a target face) wins over the board at any distance instead of flickering with it.
    /// Impact marks are drawn nearer still (keep this below 8).
    float depthPull = 0;
};

}  // namespace tarvex::render
