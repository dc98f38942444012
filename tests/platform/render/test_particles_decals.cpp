/*
 * Covers the parts of the renderer that can be checked without drawing: particle bursts, the decal
 * ring, instance ids and the quality tables. The common thread is fixed capacity and reuse: bursts
 * are cut short, the oldest decal is overwritten, and a freed instance slot is given out again
 * under a new id. The quality tests pin how levels outside the tables are read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/decal_pool.h"
#include "platform/render/particles.h"
#include "platform/render/render_scene.h"
#include "platform/render/renderer.h"

using namespace tarvex;
using namespace tarvex::render;

TEST(Particles, BurstsLiveOutTheirLifeUnderGravity) {
    ParticleSystem ps(100, 7);
    ParticleStyle s;
    s.count = 30;
    // Equal minimum and maximum take the chance out of life and speed, so exact values can be
    // expected below.
    s.lifeMin = s.lifeMax = 1;
    s.speedMin = s.speedMax = 2;
    s.spreadDegrees = 20;
    s.gravity = {0, -10, 0};
    s.colorStart = {1, 0, 0, 1};
    s.colorEnd = {0, 0, 1, 0};
    EXPECT_EQ(ps.emit(s, {0, 1, 0}, {0, 0, 5}), 30);
    std::vector<float> startVy;
    for (const Particle& p : ps.particles()) {
        startVy.push_back(p.velocity.y);
        EXPECT_NEAR(length(p.velocity), 2, 1e-4f);
        // The spread is the largest angle from the axis, so the cosine may not fall below cos 20°,
        // about 0.94. The direction passed in has length 5, yet the speed must stay 2.
        EXPECT_GE(dot(normalize(p.velocity), {0, 0, 1}), std::cos(20.0f * 3.14159265f / 180) - 1e-4f);
        EXPECT_EQ(p.color().r, 1);
    }
    ps.update(0.5f);
    ASSERT_EQ(ps.size(), 30u);
    // Index i still means the same particle as in startVy because none has expired yet.
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const Particle& p = ps.particles()[i];
        // Gravity of -10 over 0.5 s changes the vertical speed by -5.
        EXPECT_NEAR(p.velocity.y, startVy[i] - 5, 1e-4f) << "gravity pulls down";
        EXPECT_NEAR(p.color().b, 0.5f, 1e-4f) << "halfway through its colour";
    }
    // The total age is now 1.1 s, past the life of 1 s.
    ps.update(0.6f);
    EXPECT_EQ(ps.size(), 0u) << "expired after a second";
}

TEST(Particles, CapacityBoundsBursts) {
    ParticleSystem ps(50);
    ParticleStyle s = ParticleStyle::smoke();
    s.count = 40;
    EXPECT_EQ(ps.emit(s, {}, {0, 1, 0}), 40);
    // 40 of the 50 places are taken, so 10 are left. The return value is the number emitted, not
    // the number asked for.
    EXPECT_EQ(ps.emit(s, {}, {}), 10) << "cut short at capacity; zero direction is allowed";
    EXPECT_EQ(ps.size(), 50u);
}

TEST(Decals, PoolReusesTheOldestAndLiesOnTheSurface) {
    DecalPool pool(3);
    MaterialHandle mat{0, 1};
    for (int i = 0; i < 3; ++i) pool.add({float(i), 0, 0}, {0, 0, -1}, 0.01f, 0, mat);
    // The three adds filled slots 0, 1 and 2, so the next two overwrite 0 and then 1 while the
    // pool stays at 3.
    EXPECT_EQ(pool.add({9, 0, 0}, {1, 0, 0}, 0.02f, 45, mat), 0u) << "the oldest slot";
    EXPECT_EQ(pool.add({10, 0, 0}, {0, 1, 0}, 0.02f, 0, mat), 1u);
    ASSERT_EQ(pool.decals().size(), 3u);
    for (const Decal& d : pool.decals()) {
        // the quad's front (-z) faces along the normal, lifted just off the surface
        const Vec3 front = normalize(transformDir(d.world, {0, 0, -1}));
        EXPECT_GT(dot(front, d.normal), 0.9999f);
        const Vec3 centre = transformPoint(d.world, {0, 0, 0});
        // The decal's position stays on the surface itself, and only the matrix carries the lift
        // of 0.0015.
        EXPECT_NEAR(dot(centre - d.position, d.normal), 0.0015f, 1e-5f);
        // The quad has sides of length 1, so the length of its transformed x axis is the decal's
        // size.
        EXPECT_NEAR(length(transformDir(d.world, {1, 0, 0})), d.size, 1e-5f);
    }
    pool.hide(2);
    // An index outside the pool is ignored.
    pool.hide(99);
    EXPECT_FALSE(pool.decals()[2].visible);
    pool.clear();
    // After a clear the ring starts again at slot 0, and a zero normal is accepted.
    EXPECT_EQ(pool.add({}, {}, 0.01f, 0, mat), 0u);
}

TEST(RenderScene, RemovedInstanceIdsGoStale) {
    RenderScene scene;
    const InstanceId a = scene.addInstance({});
    const InstanceId b = scene.addInstance({});
    scene.removeInstance(a);
    EXPECT_EQ(scene.instance(a), nullptr);
    const InstanceId c = scene.addInstance({});
    EXPECT_EQ(c.index, a.index) << "slot reused";
    // Index alone cannot tell the two apart, so an id has to carry something more that changes
    // when its slot is reused.
    EXPECT_EQ(scene.instance(a), nullptr) << "the old id does not reach the new instance";
    EXPECT_NE(scene.instance(c), nullptr);
    EXPECT_NE(scene.instance(b), nullptr);
    EXPECT_EQ(scene.instanceCount(), 2u);
    scene.removeInstance(a);  // twice: no effect
    EXPECT_EQ(scene.instanceCount(), 2u);
    const Vec3 one[] = {{0, 0, 0}};
    scene.addLine(one, 0.1f, {}, {});
    EXPECT_TRUE(scene.lines.empty()) << "a line needs two points";
}

TEST(Quality, ShadowLevelsAndSamples) {
    // Starts far above the expected resolutions, so that level 0 passes the first comparison.
    int lastRes = 1 << 20;
    for (int level = 0; level <= 3; ++level) {
        const ShadowSettings s = shadowSettingsForQuality(level);
        EXPECT_TRUE(s.enabled) << level;
        EXPECT_LE(s.resolution, lastRes);
        lastRes = s.resolution;
    }
    EXPECT_TRUE(shadowSettingsForQuality(1).soft);
    EXPECT_FALSE(shadowSettingsForQuality(2).soft);
    EXPECT_FALSE(shadowSettingsForQuality(4).enabled);
    EXPECT_FALSE(shadowSettingsForQuality(9).enabled) << "beyond the table reads as the last level";
    // Negative levels read as level 0.
    EXPECT_EQ(shadowSettingsForQuality(-2).resolution, shadowSettingsForQuality(0).resolution);
    const int want[] = {0, 2, 4, 8};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(samplesForAntiAliasing(i), want[i]);
    EXPECT_EQ(samplesForAntiAliasing(7), 8);
}
