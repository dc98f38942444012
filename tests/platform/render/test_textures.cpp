#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/material_library.h"
#include "platform/render/texture_data.h"
#include "platform/render/texture_recipe.h"

using namespace tarvex;
using namespace tarvex::render;

namespace {
float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

/// A texture of the shipped material table, `size` pixels wide.
TextureData shipped(const char* name, int size) {
    static const MaterialLibrary lib = [] {
        std::vector<std::string> problems;
        MaterialLibrary l = MaterialLibrary::load(TARVEX_ASSETS_DIR "/render/materials.json", problems);
        for (const auto& p : problems) ADD_FAILURE() << p;
        return l;
    }();
    const TextureRecipe* r = lib.texture(name);
    if (!r) ADD_FAILURE() << "no texture " << name;
    return r ? r->build(size) : TextureData{};
}
}  // namespace

TEST(Textures, BullseyeShowsTheZonesItsTargetScores) {
    // the zones of the paper target, read from its template: what the player sees in each ring must
    // be what the ring's message names
    std::ifstream in(TARVEX_ASSETS_DIR "/targets/paper_bullseye.json");
    ASSERT_TRUE(in) << "paper_bullseye.json";
    const nlohmann::json target = nlohmann::json::parse(in);
    float faceSide = 0;
    std::map<std::string, float> radius;  // zone name -> metres
    for (const auto& child : target["children"])
        for (const auto& c : child["components"]) {
            if (c["type"] == "SphereCollider") radius[child["name"]] = c["radius"].get<float>();
            if (c["type"] == "BoxCollider" && child["name"] == "Face") faceSide = c["size"][0].get<float>();
        }
    ASSERT_GT(faceSide, 0);
    ASSERT_EQ(radius.size(), 4u);

    struct Zone {
        const char* name;
        const char* inner;  ///< the zone inside it, "" for none
        bool (*looks)(Color);
    };
    auto isRed = [](Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
    auto isYellow = [](Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.35f; };
    auto isBlack = [](Color c) { return luminance(c) < 0.15f; };
    auto isWhite = [](Color c) { return luminance(c) > 0.85f && c.b > 0.8f; };
    const Zone zones[] = {{"Bullseye", "", isRed}, {"Yellow", "Bullseye", isYellow},
                          {"Black", "Yellow", isBlack}, {"Outer", "Black", isWhite}};
    const int n = 1024;
    const TextureData t = shipped("bullseye", n);
    ASSERT_TRUE(t.valid());
    const float pxPerMetre = float(n) / faceSide;
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.name);
        const float r1 = radius[z.name] * pxPerMetre, r0 = *z.inner ? radius[z.inner] * pxPerMetre : 0.0f;
        // a band well inside the zone, on several diagonals (the printed points sit on the axes)
        for (float f : {0.2f, 0.5f, 0.8f})
            for (int q = 0; q < 4; ++q) {
                const float r = r0 + (r1 - r0) * f;
                const float dx = (q & 1 ? -1.0f : 1.0f) * r * 0.7071f, dy = (q & 2 ? -1.0f : 1.0f) * r * 0.7071f;
                const Color c = t.get(int(float(n) * 0.5f + dx), int(float(n) * 0.5f + dy));
                EXPECT_TRUE(z.looks(c)) << "at " << r / pxPerMetre << " m: " << c.r << " " << c.g << " " << c.b;
            }
    }
    // the card outside the outer zone is none of the scoring colours
    const Color card = t.get(4, 4);
    EXPECT_FALSE(isWhite(card) || isBlack(card) || isYellow(card) || isRed(card));
}

TEST(Textures, SilhouettesAreTransparentOutsideAndOpaqueInside) {
    const TextureData ipsc = shipped("ipsc", 128);
    EXPECT_EQ(ipsc.height, 192);
    EXPECT_EQ(ipsc.get(0, ipsc.height - 1).a, 0) << "beside the head";
    EXPECT_EQ(ipsc.get(ipsc.width / 2, ipsc.height / 3).a, 1) << "body";
    const TextureData nato = shipped("nato", 128);
    EXPECT_EQ(nato.get(2, 126).a, 0);
    EXPECT_EQ(nato.get(64, 30).a, 1);
    const TextureData hole = shipped("bulletHole", 64);
    EXPECT_EQ(hole.get(0, 0).a, 0);
    EXPECT_GT(hole.get(32, 32).a, 0.95f);
    EXPECT_LT(luminance(hole.get(32, 32)), 0.1f);
}

TEST(Textures, SurfaceTexturesTileSeamlessly) {
    // the first and last columns must be neighbours in the noise, i.e. close in colour
    const TextureData surfaces[] = {shipped("sand", 128), shipped("grass", 128), shipped("concrete", 128),
                                    shipped("steel", 128)};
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

TEST(Textures, MipmapChainHalvesEachSideDownToOnePixel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {
        {1, 1, {}},
        {2, 1, {{1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {512, 768, {{256, 384}, {128, 192}, {64, 96}, {32, 48}, {16, 24}, {8, 12}, {4, 6}, {2, 3}, {1, 1}}},
    };
    for (const Case& c : cases) {
        TextureData t(c.w, c.h);
        t.makeMipmaps();
        ASSERT_EQ(t.mipmaps.size(), c.levels.size()) << c.w << "x" << c.h;
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(t.mipmaps[i].width, c.levels[i].first) << c.w << "x" << c.h << " level " << i + 1;
            EXPECT_EQ(t.mipmaps[i].height, c.levels[i].second) << c.w << "x" << c.h << " level " << i + 1;
            EXPECT_TRUE(t.mipmaps[i].valid());
        }
    }
    // an invalid picture has no levels (and a second call replaces the first one's)
    TextureData none;
    none.makeMipmaps();
    EXPECT_TRUE(none.mipmaps.empty());
}

TEST(Textures, MipmapLevelsAverageTheLevelBefore) {
    // even sides: each texel is the mean of its 2 x 2 block
    TextureData t(4, 2, {0, 0, 0, 1});
    t.set(0, 0, {1, 0, 0, 1});
    t.set(1, 1, {1, 0, 0, 1});
    t.set(2, 0, {0, 0, 1, 0});
    t.set(3, 0, {0, 0, 1, 0});
    t.set(2, 1, {0, 0, 1, 0});
    t.set(3, 1, {0, 0, 1, 0});
    t.makeMipmaps();
    t.makeMipmaps();
    ASSERT_EQ(t.mipmaps.size(), 2u);
    const Color left = t.mipmaps[0].get(0, 0), right = t.mipmaps[0].get(1, 0);
    EXPECT_NEAR(left.r, 0.5f, 0.01f);
    EXPECT_NEAR(left.a, 1.0f, 0.01f);
    EXPECT_NEAR(right.b, 1.0f, 0.01f);
    EXPECT_NEAR(right.a, 0.0f, 0.01f);
    // the last level is the mean of the whole picture
    const Color all = t.mipmaps[1].get(0, 0);
    EXPECT_NEAR(all.r, 0.25f, 0.01f);
    EXPECT_NEAR(all.b, 0.5f, 0.01f);
    EXPECT_NEAR(all.a, 0.5f, 0.01f);
    // an odd side samples at the centre, as a linear blit does: 3 -> 1 is the middle texel
    TextureData odd(3, 1, {0, 0, 0, 1});
    odd.set(1, 0, {0, 1, 0, 1});
    odd.makeMipmaps();
    ASSERT_EQ(odd.mipmaps.size(), 1u);
    EXPECT_NEAR(odd.mipmaps[0].get(0, 0).g, 1.0f, 0.01f);
}
