#include <gtest/gtest.h>

#include "platform/render/texture_data.h"

using namespace tarvex::render;

namespace {
float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
}  // namespace

TEST(Textures, BullseyeHasBlackAimingAreaAndTenRings) {
    const int n = 512;
    const TextureData t = makeBullseyeTexture(n);
    ASSERT_TRUE(t.valid());
    EXPECT_GT(luminance(t.get(4, 4)), 0.8f) << "paper at the corner";
    EXPECT_LT(luminance(t.get(n / 2 + n / 12, n / 2 + 1)), 0.2f) << "black aiming area around the centre";
    // walking out from the centre along a diagonal (away from the printed numbers), count ring
    // lines: light/dark transitions
    int transitions = 0;
    bool dark = luminance(t.get(n / 2, n / 2)) < 0.5f;
    for (int i = 0; i < n / 2; ++i) {
        const bool d = luminance(t.get(n / 2 + i * 7 / 10, n / 2 + i * 7 / 10)) < 0.5f;
        if (d != dark) ++transitions;
        dark = d;
    }
    // inner ten and rings 10..7 inside the black (light lines: 2 transitions each), the black edge,
    // rings 6..1 outside (dark lines: 2 each)
    EXPECT_GE(transitions, 18);
    EXPECT_LE(transitions, 24);
}

TEST(Textures, SilhouettesAreTransparentOutsideAndOpaqueInside) {
    const TextureData ipsc = makeIpscTexture(128);
    EXPECT_EQ(ipsc.height, 192);
    EXPECT_EQ(ipsc.get(0, ipsc.height - 1).a, 0) << "beside the head";
    EXPECT_EQ(ipsc.get(ipsc.width / 2, ipsc.height / 3).a, 1) << "body";
    const TextureData nato = makeNatoTexture(128);
    EXPECT_EQ(nato.get(2, 126).a, 0);
    EXPECT_EQ(nato.get(64, 30).a, 1);
    const TextureData hole = makeBulletHoleTexture(64);
    EXPECT_EQ(hole.get(0, 0).a, 0);
    EXPECT_GT(hole.get(32, 32).a, 0.95f);
    EXPECT_LT(luminance(hole.get(32, 32)), 0.1f);
}

TEST(Textures, SurfaceTexturesTileSeamlessly) {
    // the first and last columns must be neighbours in the noise, i.e. close in colour
    const TextureData surfaces[] = {makeSandTexture(128), makeGrassTexture(128), makeConcreteTexture(128),
                                    makeBrushedSteelTexture(128)};
    for (const TextureData& t : surfaces) {
        ASSERT_TRUE(t.valid());
        float edge = 0, inner = 0;
        for (int y = 0; y < t.height; ++y) {
            edge += std::abs(luminance(t.get(0, y)) - luminance(t.get(t.width - 1, y)));
            inner += std::abs(luminance(t.get(t.width / 2, y)) - luminance(t.get(t.width / 2 - 1, y)));
        }
        EXPECT_LT(edge, inner * 2.5f + 1.0f);
    }
    EXPECT_FLOAT_EQ(tileableNoise(0.3f, 1.7f, 8, 4, 3), tileableNoise(8.3f, 9.7f, 8, 4, 3));
}

TEST(Textures, PixelAccessOutsideTheImageIsHarmless) {
    TextureData t(4, 4, {1, 0, 0, 1});
    t.set(-1, 2, {0, 1, 0, 1});
    t.set(4, 0, {0, 1, 0, 1});
    EXPECT_EQ(t.get(9, 9).a, 0);
    EXPECT_EQ(t.get(0, 0).r, 1);
    EXPECT_FALSE(TextureData(-3, 5).valid());
}
