#pragma once
// A bounded pool of impact marks: small textured quads lying on a surface. When the pool is
// full the oldest mark is reused.
#include <cstdint>
#include <vector>

#include "platform/render/material.h"
#include "platform/math/math.h"

namespace tarvex::render {

struct Decal {
    Vec3 position;            ///< on the surface
    Vec3 normal{0, 0, -1};    ///< surface normal, unit, pointing out of the surface
    float size = 0.01f;       ///< width and height, metres
    float rollDegrees = 0;    ///< turn about the normal
    MaterialHandle material;
    bool visible = true;
    Mat4 world;               ///< quad transform, kept by the pool
};

class DecalPool {
public:
    /// Holds at most `capacity` marks (at least 1).
    explicit DecalPool(std::size_t capacity = 200);

    /// Places a mark and returns its slot; reuses the oldest when full. The quad floats
    /// `lift` metres above the surface so it does not flicker against it.
    std::size_t add(Vec3 position, Vec3 normal, float size, float rollDegrees, MaterialHandle material,
                    float lift = 0.0015f);
    /// Hides a mark (it keeps its slot until reused).
    void hide(std::size_t slot);
    void clear();

    const std::vector<Decal>& decals() const { return decals_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::vector<Decal> decals_;
    std::size_t capacity_;
    std::size_t next_ = 0;  ///< oldest slot once full
};

}  // namespace tarvex::render
