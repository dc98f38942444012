#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/material_library.h"
#include "platform/render/texture_data.h"
#include "platform/render/texture_recipe.h"

using namespace tarvex::render;

namespace {
MaterialLibrary shipped() {
    std::vector<std::string> problems;
    MaterialLibrary lib = MaterialLibrary::load(TARVEX_ASSETS_DIR "/render/materials.json", problems);
    for (const auto& p : problems) ADD_FAILURE() << p;
    return lib;
}
}  // namespace

TEST(TextureRecipe, ShippedRecipesPaintWhatTheCodeDid) {
    const MaterialLibrary lib = shipped();
    struct Case {
        const char* name;
        TextureData (*old)(int);
        int size;
    };
    const Case cases[] = {
        {"bullseye", makeBullseyeTexture, 1024}, {"bullseye", makeBullseyeTexture, 512},
        {"bullseye", makeBullseyeTexture, 256},  {"ipsc", makeIpscTexture, 512},
        {"ipsc", makeIpscTexture, 1024},         {"ipsc", makeIpscTexture, 128},
        {"nato", makeNatoTexture, 512},          {"nato", makeNatoTexture, 1024},
        {"nato", makeNatoTexture, 128},          {"wood", makeWoodTexture, 256},
        {"steel", makeBrushedSteelTexture, 256}, {"sand", makeSandTexture, 256},
        {"grass", makeGrassTexture, 256},        {"gravel", makeGravelTexture, 256},
        {"concrete", makeConcreteTexture, 256},  {"bulletHole", makeBulletHoleTexture, 64},
        {"concrete", makeConcreteTexture, 128},  {"wood", makeWoodTexture, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.size));
        const TextureRecipe* r = lib.texture(c.name);
        ASSERT_NE(r, nullptr);
        const TextureData a = r->build(c.size), b = c.old(c.size);
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        int differ = 0, worst = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i)
            if (a.rgba[i] != b.rgba[i]) {
                ++differ;
                worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
            }
        EXPECT_EQ(differ, 0) << "worst " << worst;
    }
}
