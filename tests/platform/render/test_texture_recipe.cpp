/*
 * Checks the path from JSON to pixels: a recipe is parsed, built at a chosen width into a picture,
 * and looked up by name through the material library. Shipped pictures are held fixed by
 * fingerprint, while small recipes written in the tests cover sizes, refusals and painting order.
 * Errors are reported as values throughout: a refused recipe returns a message, and the library
 * skips the entry and adds a line to the caller's problem list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/render/material_library.h"
#include "platform/render/texture_data.h"
#include "platform/render/texture_recipe.h"

using namespace tarvex;
using namespace tarvex::render;
using nlohmann::ordered_json;
using tarvex::Result;

namespace {

// Loading does not stop at a bad entry, so each reported problem is turned into a test failure
// here. Otherwise a broken asset would show up only as a missing texture.
MaterialLibrary shipped() {
    std::vector<std::string> problems;
    MaterialLibrary lib = MaterialLibrary::load(TARVEX_ASSETS_DIR "/render/materials.json", problems);
    for (const auto& p : problems) ADD_FAILURE() << p;
    return lib;
}

// Hashes the colour bytes in order, with the product wrapping at 64 bits. Width and height are not
// part of the hash. The start value and multiplier are baked into the fingerprints below, so
// changing either one invalidates them all.
std::uint64_t fnv1a(const TextureData& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : t.rgba) h = (h ^ b) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t v) {
    // Sixteen hex digits and the terminating zero. Padding keeps leading zeros, as in the gravel
    // fingerprint, which starts with 019e.
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

}  // namespace

TEST(TextureRecipe, ShippedTexturesKeepTheirPictures) {
    // Fingerprints of the shipped pictures, taken when they were first painted from these recipes
    // and checked byte for byte against the code that painted them before. A change here changes
    // what every range looks like.
    const MaterialLibrary lib = shipped();
    // A fingerprint belongs to a name and a width together: the same recipe built at another width
    // is another picture, which is why ipsc and nato appear twice.
    struct Case {
        const char* name;
        int width;
        const char* fingerprint;
    };
    const Case cases[] = {
        {"bullseye", 1024, "f69576fc4aa87cbc"},
        {"ipsc", 512, "20c802d8bab650bf"},
        {"ipsc", 1024, "1c90ccf101e6e20f"},
        {"nato", 512, "f12df683b99eefed"},
        {"nato", 1024, "4f1de7ce1e09ba1b"},
        {"wood", 256, "94d10e5391c0a1c7"},
        {"steel", 256, "8217f93bd4baa147"},
        {"sand", 256, "e2461c990063c02b"},
        {"grass", 256, "3ba42cf9ec25b407"},
        {"gravel", 256, "019e7025e72640a2"},
        {"concrete", 256, "2f8822169493f681"},
        {"bulletHole", 64, "463f40b2850d8fb4"},
    };
    for (const Case& c : cases) {
        const TextureRecipe* r = lib.texture(c.name);
        // The recipe is dereferenced next, so a missing one ends the whole test.
        ASSERT_NE(r, nullptr) << c.name;
        // On a mismatch the new fingerprint is printed beside the old one, and the remaining
        // pictures are still compared.
        EXPECT_EQ(hex(fnv1a(r->build(c.width))), c.fingerprint) << c.name << " at " << c.width;
    }
}

TEST(TextureRecipe, SizesFollowTheRecipe) {
    const MaterialLibrary lib = shipped();
    const TextureRecipe* ipsc = lib.texture("ipsc");
    ASSERT_NE(ipsc, nullptr);
    // Without an argument the recipe's own width counts, here 512. The height follows in the ratio
    // 1.5: 512 gives 768 and 100 gives 150.
    const TextureData own = ipsc->build(), wide = ipsc->build(100);
    EXPECT_EQ(own.width, 512);
    EXPECT_EQ(own.height, 768);
    EXPECT_EQ(wide.height, 150);
    // A refused size comes back as an invalid picture, with no exception.
    EXPECT_FALSE(ipsc->build(-1).valid());
    EXPECT_FALSE(ipsc->build(100000).valid()) << "an absurd size is refused, not allocated";
    EXPECT_FALSE(ipsc->options.repeat);
    EXPECT_TRUE(lib.texture("sand")->options.repeat);
}

TEST(TextureRecipe, BadRecipesAreRefusedNamingTheField) {
    // The second field is only a piece of the expected message, enough to show that it names the
    // field at fault.
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Faults inside a list must also give their place, as in ops[0] or terms[0]. In the last row
    // the height would be 8 * 0.01 = 0.08, less than one pixel.
    const Case cases[] = {
        {R"({"ops": [{"op": "fill", "colour": "#FFFFFF"}]})", "'width' is missing"},
        {R"({"width": 0, "ops": [{"op": "fill", "colour": "#FFFFFF"}]})", "'width' must be a whole number"},
        {R"({"width": 8, "ops": []})", "'ops'"},
        {R"({"width": 8, "ops": [{"op": "swirl"}]})", "\"swirl\" is not a known operation"},
        {R"({"width": 8, "ops": [{"op": "fill", "colour": "white"}]})", "ops[0]: fill: 'colour' is not a colour"},
        {R"({"width": 8, "ops": [{"op": "disc", "colour": "#000000", "centre": [0.5], "radius": 0.2}]})",
         "'centre' is not a pair"},
        {R"({"width": 8, "ops": [{"op": "disc", "colour": "#000000", "centre": [0.5, 0.5], "radius": -1}]})",
         "'radius' must be above 0"},
        {R"({"width": 8, "ops": [{"op": "polygons", "colour": "#000000", "polygons": [[[0, 0], [1, 1]]]}]})",
         "fewer than 3 points"},
        {R"({"width": 8, "ops": [{"op": "label", "colour": "#000000", "text": "HI", "cell": 0.1, "at": [[0.5, 0.5]]}]})",
         "lacks"},
        {R"({"width": 8, "ops": [{"op": "mix", "colour": "#000000", "terms": [{"noise": [4, 4], "period": 0, "octaves": 1, "seed": 1}]}]})",
         "terms[0]: 'period'"},
        {R"({"width": 8, "ops": [{"op": "multiply", "base": 1, "where": "somewhere"}]})", "'where'"},
        {R"({"width": 8, "ops": [{"op": "shapes", "colour": "#000000", "shapes": [{"shape": "star"}]}]})", "'shape'"},
        {R"({"width": 8, "heightPerWidth": 0.01, "ops": [{"op": "fill", "colour": "#000000"}]})", "height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The texts are all well-formed JSON, since ordered_json::parse throws on a syntax error.
        // The refusals therefore come from the recipe parser.
        const Result<TextureRecipe> r = TextureRecipe::parse(ordered_json::parse(c.json));
        EXPECT_FALSE(r);
        EXPECT_NE(r.error().find(c.mentions), std::string::npos) << r.error();
    }
}

TEST(TextureRecipe, OperationsPaintInOrder) {
    // a red disc over white, then a black label in the middle, on a 32-pixel picture
    const auto j = ordered_json::parse(R"({"width": 32, "ops": [
        {"op": "fill", "colour": "#FFFFFF"},
        {"op": "disc", "colour": "#FF0000", "centre": [0.5, 0.5], "radius": 0.25},
        {"op": "label", "text": "1", "colour": "#000000", "cell": 0.0625, "at": [[0.5, 0.5]]}]})");
    const Result<TextureRecipe> r = TextureRecipe::parse(j);
    ASSERT_TRUE(r) << r.error();
    const TextureData t = r->build();
    ASSERT_EQ(t.width, 32);
    EXPECT_EQ(t.get(1, 1).g, 1) << "white outside the disc";
    // The disc has a radius of 0.25 * 32 = 8 pixels about the centre at 16. This pixel is about 6
    // to the left: inside the disc but clear of the glyph's stroke.
    const Color inDisc = t.get(10, 16);
    EXPECT_EQ(inDisc.r, 1);
    EXPECT_EQ(inDisc.g, 0);
    // the glyph "1" is a column of cells 2 pixels wide at the centre: black there
    const Color stroke = t.get(16, 16);
    // The label comes last and covers the disc. In the opposite order this pixel would be red and
    // the sum would be 1.
    EXPECT_LT(stroke.r + stroke.g + stroke.b, 0.05f);
}

TEST(MaterialLibrary, BadEntriesAreSkippedAndNamed) {
    // The texture "broken" has no colour, and "orphan" is well formed but depends on it, so one
    // fault costs two entries. The other bad materials each carry a fault of their own.
    const auto table = ordered_json::parse(R"({
        "textures": {
            "good": {"width": 4, "ops": [{"op": "fill", "colour": "#808080"}]},
            "broken": {"width": 4, "ops": [{"op": "fill"}]}
        },
        "materials": {
            "plain": {"colour": "#102030", "specular": 0.2, "shininess": 16, "blend": "cutout", "doubleSided": true},
            "textured": {"texture": "good", "uvScale": [2, 3]},
            "orphan": {"texture": "broken"},
            "shiny": {"specular": 7},
            "typo": {"colur": "#FFFFFF"},
            "odd": {"blend": "glow"}
        }
    })");
    std::vector<std::string> problems;
    const MaterialLibrary lib = MaterialLibrary::parse(table, problems);
    EXPECT_NE(lib.texture("good"), nullptr);
    EXPECT_EQ(lib.texture("broken"), nullptr);
    ASSERT_NE(lib.material("plain"), nullptr);
    EXPECT_EQ(lib.material("plain")->material.blend, BlendMode::Cutout);
    EXPECT_TRUE(lib.material("plain")->material.doubleSided);
    ASSERT_NE(lib.material("textured"), nullptr);
    // The material refers to its texture by name; the recipe is looked up separately.
    EXPECT_EQ(lib.material("textured")->texture, "good");
    EXPECT_FLOAT_EQ(lib.material("textured")->material.uvScale.y, 3);
    for (const char* gone : {"orphan", "shiny", "typo", "odd"}) EXPECT_EQ(lib.material(gone), nullptr) << gone;
    // The messages are joined into one text so that their order does not matter.
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    for (const char* said : {"texture 'broken' skipped", "material 'orphan' skipped: its texture 'broken'",
                             "material 'shiny' skipped: 'specular'", "'colur' is not a material field", "'blend'"})
        EXPECT_NE(all.find(said), std::string::npos) << said << "\nin:\n" << all;
    // One texture and four materials were skipped, with one message for each.
    EXPECT_EQ(problems.size(), 5u);

    // Emptied before each further call so that the count belongs to that call alone.
    problems.clear();
    // A table that is not an object gives an empty library and a single problem.
    EXPECT_TRUE(MaterialLibrary::parse(ordered_json::array(), problems).materials().empty());
    EXPECT_EQ(problems.size(), 1u);
    problems.clear();
    // A file that cannot be read is reported in the same way, not thrown.
    EXPECT_TRUE(MaterialLibrary::load("/nonexistent/materials.json", problems).textures().empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("could not be read"), std::string::npos);
}
