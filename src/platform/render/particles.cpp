/*
 * Spawns bursts of particles and moves them step by step on the CPU. The preset styles are plain
 * parameter sets; emit turns one into particles by drawing random values between its limits and
 * copying the rest, so a live particle no longer needs its style. update then ages, removes and
 * moves them. Both work on one vector that emit never fills past the capacity reserved at
 * construction. The random state advances with each draw, so results depend on the order of calls.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::render {

ParticleStyle ParticleStyle::muzzleFlash() {
    ParticleStyle s;
    s.count = 6;
    s.lifeMin = 0.04f;
    s.lifeMax = 0.07f;
    s.speedMin = 1;
    s.speedMax = 4;
    s.spreadDegrees = 12;
    s.sizeStart = 0.08f;
    s.sizeEnd = 0.16f;
    s.colorStart = {1, 0.85f, 0.45f, 1};
    s.colorEnd = {1, 0.4f, 0.1f, 0};
    s.spinMaxDegrees = 180;
    s.additive = true;
    return s;
}

ParticleStyle ParticleStyle::smoke() {
    ParticleStyle s;
    s.count = 14;
    s.lifeMin = 1.5f;
    s.lifeMax = 3;
    s.speedMin = 0.1f;
    s.speedMax = 0.5f;
    s.spreadDegrees = 40;
    s.sizeStart = 0.04f;
    s.sizeEnd = 0.35f;
    s.spawnRadius = 0.02f;
    s.colorStart = {0.8f, 0.8f, 0.8f, 0.3f};
    s.colorEnd = {0.7f, 0.7f, 0.72f, 0};
    // Positive y makes the smoke drift up instead of falling.
    s.gravity = {0, 0.15f, 0};
    s.drag = 1.2f;
    s.spinMaxDegrees = 40;
    return s;
}

ParticleStyle ParticleStyle::dust() {
    ParticleStyle s;
    s.count = 12;
    s.lifeMin = 0.6f;
    s.lifeMax = 1.4f;
    s.speedMin = 0.5f;
    s.speedMax = 2.5f;
    s.spreadDegrees = 35;
    s.sizeStart = 0.08f;
    s.sizeEnd = 0.45f;
    s.spawnRadius = 0.03f;
    s.colorStart = {0.72f, 0.62f, 0.45f, 0.7f};
    s.colorEnd = {0.75f, 0.66f, 0.5f, 0};
    s.gravity = {0, -2, 0};
    s.drag = 2.5f;
    s.spinMaxDegrees = 60;
    return s;
}

ParticleStyle ParticleStyle::sparks() {
    ParticleStyle s;
    s.count = 16;
    s.lifeMin = 0.15f;
    s.lifeMax = 0.45f;
    s.speedMin = 3;
    s.speedMax = 9;
    s.spreadDegrees = 60;
    s.sizeStart = 0.02f;
    s.sizeEnd = 0.01f;
    s.colorStart = {1, 0.9f, 0.5f, 1};
    s.colorEnd = {1, 0.35f, 0.05f, 0};
    s.gravity = {0, -9.81f, 0};
    s.drag = 0.5f;
    s.additive = true;
    // At the top speed of 9 m/s this stretches a sprite by 0.18 m.
    s.stretch = 0.02f;
    return s;
}

// xorshift never leaves zero, so a zero seed is replaced by 1.
ParticleSystem::ParticleSystem(std::size_t capacity, std::uint32_t seed) : capacity_(capacity), state_(seed ? seed : 1) {
    particles_.reserve(capacity);
}

float ParticleSystem::random01() {
    // xorshift32: visual randomness only, independent of the game's random source
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // 24 bits fit a float exactly; both 0 and 1 can come out.
    return float(state_ & 0xFFFFFF) / float(0xFFFFFF);
}

int ParticleSystem::emit(const ParticleStyle& style, Vec3 position, Vec3 direction) {
    Vec3 dir = normalize(direction);
    if (length(dir) == 0) dir = {0, 1, 0};
    const Quat toDir = Quat::fromToRotation({0, 0, 1}, dir);
    const float spread = std::clamp(style.spreadDegrees, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
    int spawned = 0;
    for (int i = 0; i < style.count && particles_.size() < capacity_; ++i, ++spawned) {
        // uniform direction inside the cone around +z, then turned onto `dir`
        const float cosT = 1 - random01() * (1 - std::cos(spread));
        const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        const float phi = random01() * 2 * std::numbers::pi_v<float>;
        const Vec3 local{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        const float speed = style.speedMin + (style.speedMax - style.speedMin) * random01();
        Particle p;
        p.position = position;
        // The offset fills a cube of side 2 × spawnRadius, not a ball.
        if (style.spawnRadius > 0)
            p.position += Vec3{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1} * style.spawnRadius;
        p.velocity = rotate(toDir, local) * speed;
        // The floor keeps age / life finite.
        p.life = std::max(1e-3f, style.lifeMin + (style.lifeMax - style.lifeMin) * random01());
        p.sizeStart = style.sizeStart;
        p.sizeEnd = style.sizeEnd;
        p.rotation = random01() * 360;
        p.spin = (random01() * 2 - 1) * style.spinMaxDegrees;
        p.colorStart = style.colorStart;
        p.colorEnd = style.colorEnd;
        p.gravity = style.gravity;
        p.drag = style.drag;
        p.stretch = style.stretch;
        p.additive = style.additive;
        particles_.push_back(p);
    }
    return spawned;
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays, so the moved one is still updated in
            // this step.
            p = particles_.back();  // order does not matter: sprites are sorted when drawn
            particles_.pop_back();
            continue;
        }
        p.velocity += p.gravity * dt;
        // The exponential only shrinks the velocity and cannot reverse it, however long the step:
        // drag 1.2 over 0.5 s leaves about 55 %.
        if (p.drag > 0) p.velocity *= std::exp(-p.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
}

}  // namespace tarvex::render
