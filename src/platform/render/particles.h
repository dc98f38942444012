#pragma once
// Simple particles: bursts of camera-facing sprites with velocity, gravity, drag, size and
// colour over their life. Simulated on the CPU; the renderer draws them.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/math.h"

namespace tarvex::render {

/// How one burst is spawned and how its particles live.
struct ParticleStyle {
    int count = 8;                       ///< particles per burst
    float lifeMin = 0.5f, lifeMax = 1;   ///< seconds
    float speedMin = 0.2f, speedMax = 1; ///< m/s along the burst direction, spread out
    float spreadDegrees = 25;            ///< half-angle of the cone around the direction
    float sizeStart = 0.05f, sizeEnd = 0.2f;  ///< sprite width, metres
    float spawnRadius = 0;               ///< metres, random offset of the start point
    Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
    Vec3 gravity{0, 0, 0};               ///< acceleration, m/s²
    float drag = 0;                      ///< 1/s, velocity falls by exp(-drag × dt)
    float spinMaxDegrees = 0;            ///< ± random spin, degrees per second
    bool additive = false;               ///< glows (flash, sparks) instead of alpha blending
    float stretch = 0;                   ///< sparks: sprite stretched along velocity by speed × this (s)

    static ParticleStyle muzzleFlash();
    static ParticleStyle smoke();
    static ParticleStyle dust();
    static ParticleStyle sparks();
};

struct Particle {
    Vec3 position, velocity;
    float age = 0, life = 1;             ///< seconds
    float sizeStart = 0, sizeEnd = 0;
    float rotation = 0, spin = 0;        ///< degrees, degrees per second
    Color colorStart, colorEnd;
    Vec3 gravity;
    float drag = 0;
    float stretch = 0;
    bool additive = false;

    float t() const { return life > 0 ? age / life : 1; }
    float size() const { return sizeStart + (sizeEnd - sizeStart) * t(); }
    Color color() const { return lerp(colorStart, colorEnd, t()); }
};

class ParticleSystem {
public:
    /// At most `capacity` live particles; a burst that would exceed it is cut short.
    explicit ParticleSystem(std::size_t capacity = 4096, std::uint32_t seed = 12345);

    /// Spawns one burst of `style` at `position` heading along `direction` (any length but zero;
    /// zero = straight up). Returns how many particles were spawned.
    int emit(const ParticleStyle& style, Vec3 position, Vec3 direction);
    /// Ages and moves every particle by `dt` seconds and removes the expired ones.
    void update(float dt);
    void clear() { particles_.clear(); }

    std::span<const Particle> particles() const { return particles_; }
    std::size_t size() const { return particles_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    float random01();
    std::vector<Particle> particles_;
    std::size_t capacity_;
    std::uint32_t state_;
};

}  // namespace tarvex::render
