// The indexing of saveable objects over a small assets folder: two scenes, a nested object, an
// inactive one, and a template (itself holding a nested template) placed twice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "platform/files/files.h"
#include "save/scene_indexing.h"
#include "save_world.h"

using namespace tarvex;
using Json = nlohmann::ordered_json;

namespace {

// A small assets tree in a temporary folder. No SaveObj carries an index until index() has written
// one.
struct Assets {
    tarvex::test::TempFolder d{"indexing"};
    Assets() {
        std::filesystem::create_directories(d.path / "scenes");
        std::filesystem::create_directories(d.path / "props");
        // The order of this list is the order in which the indexed objects are later expected:
        // scene one's before scene two's.
        write("scenes/scenes.json", R"({"scenes": ["scenes/one.json", "scenes/two.json"]})");
        write("props/wheel.json", R"({"name": "Wheel", "components": [{"type": "SaveObj"}]})");
        // The cart places the wheel by template, so indexing has to follow a template inside a
        // template.
        write("props/cart.json", R"({"name": "Cart", "components": [{"type": "SaveObj"}],
            "children": [{"name": "Lid", "components": [{"type": "SaveObj"}]}, {"template": "props/wheel"}]})");
        write("scenes/one.json", R"({"name": "One", "objects": [
            {"name": "Box", "components": [{"type": "SaveObj"}]},
            {"name": "Shelf", "children": [{"name": "Jar", "active": false, "components": [{"type": "SaveObj"}]}]},
            {"template": "props/cart", "name": "CartA"},
            {"template": "props/cart", "name": "CartB", "position": [2, 0, 0]}]})");
        write("scenes/two.json", R"({"name": "Two", "objects": [{"name": "Door", "components": [{"type": "SaveObj"}]}]})");
    }
    // Returns void because ASSERT_TRUE needs that; the constructor could not use the assertion
    // itself. Writing to an existing path replaces the file, which the later cases rely on.
    void write(const std::string& rel, const std::string& text) const {
        ASSERT_TRUE(files::writeAtomic(d.path / rel, std::string_view(text)));
    }
    Json read(const std::string& rel) const { return Json::parse(*files::readText(d.path / rel)); }
    // Computes the indexing and writes it to the scenes and the asset. The returned value was
    // computed before the write, so its problems describe the folder as it was. It uses EXPECT
    // because ASSERT cannot stand in a function that returns a value.
    SceneIndexing index() const {
        auto r = indexScenes(d.path);
        EXPECT_TRUE(r) << r.error();
        EXPECT_TRUE(writeIndexing(d.path, r.value()));
        return r.value();
    }
};

/// Every SaveObj component node's index and stamp in a JSON tree.
void collect(const Json& j, std::vector<std::pair<int, std::int64_t>>& out) {
    if (j.is_object()) {
        // A component without an index is passed over, so the caller's count reveals it. One with
        // an index must have a stamp too, since operator[] on a const Json needs the key to exist.
        if (j.value("type", "") == "SaveObj" && j.contains("index")) out.emplace_back(j["index"].get<int>(), j["indexID"].get<std::int64_t>());
        // Goes into every member, whatever its key, so indices are found wherever the scene file
        // keeps those of a placed template's inner objects.
        for (const auto& [k, v] : j.items()) collect(v, out);
    } else if (j.is_array()) {
        for (const Json& v : j) collect(v, out);
    }
}

}  // namespace

TEST(SceneIndexing, GivesUniqueIndicesAndOneStampInScenesAndAsset) {
    Assets a;
    // Missing indices are reported as problems while the call itself succeeds; computing alone
    // writes nothing.
    auto first = indexScenes(a.d.path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->problems.empty());  // nothing indexed yet
    SceneIndexing ix = a.index();
    // Box, Jar, two carts with their lid and wheel each, Door
    ASSERT_EQ(ix.objects.size(), 9u);
    EXPECT_NE(ix.stamp, 0);
    std::vector<std::pair<int, std::int64_t>> found;
    collect(a.read("scenes/one.json"), found);
    collect(a.read("scenes/two.json"), found);
    // The template files stay untouched, so the six cart objects must have their indices stored in
    // scene one's own file.
    ASSERT_EQ(found.size(), 9u);
    std::set<int> indices;
    for (auto [i, s] : found) {
        indices.insert(i);
        EXPECT_EQ(s, ix.stamp);
    }
    // Nine distinct values with 8 as the largest: with none negative, they are exactly 0 to 8,
    // without a gap.
    EXPECT_EQ(indices.size(), 9u);
    EXPECT_EQ(*indices.rbegin(), 8);
    // templates are never written
    EXPECT_EQ(a.read("props/cart.json"), Json::parse(R"({"name": "Cart", "components": [{"type": "SaveObj"}],
            "children": [{"name": "Lid", "components": [{"type": "SaveObj"}]}, {"template": "props/wheel"}]})"));
    std::vector<std::string> paths;
    // The expected paths show the naming: a placed template goes by the name given in the scene
    // (CartA), a nested one without such a name by its own (Wheel).
    for (const auto& e : ix.objects) paths.push_back(e.scene + ":" + e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"scenes/one.json:Box", "scenes/one.json:Shelf/Jar", "scenes/one.json:CartA",
                                               "scenes/one.json:CartA/Lid", "scenes/one.json:CartA/Wheel",
                                               "scenes/one.json:CartB", "scenes/one.json:CartB/Lid",
                                               "scenes/one.json:CartB/Wheel", "scenes/two.json:Door"}));
    // the asset: one record entry per index under the stamp
    auto asset = SaveGameSystem::parse(*files::readText(a.d.path / "save/save_game_system.json"));
    ASSERT_TRUE(asset) << asset.error();
    EXPECT_EQ(asset->indexID, ix.stamp);
    ASSERT_EQ(asset->currentSaveData.saveObjData.size(), 9u);
    // An entry's position equals its index, so a SaveObj can find its record by index alone.
    EXPECT_EQ(asset->currentSaveData.saveObjData[8].index, 8);
    EXPECT_EQ(asset->currentSaveData.saveObjData[8].indexID, ix.stamp);

    // Reads the files just written: the indexing must accept its own output and keep the stamp.
    auto check = indexScenes(a.d.path);
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->problems.empty());
    EXPECT_TRUE(check->changedScenes.empty());
    EXPECT_FALSE(check->assetChanged);
    EXPECT_EQ(check->stamp, ix.stamp);  // a rerun changes nothing
}

TEST(SceneIndexing, TheBuiltObjectsTakeTheirIndices) {
    // The test sets this variable and unsets it at the end, which would wipe out a value given
    // from outside.
    ASSERT_EQ(std::getenv("TARVEX_ASSETS"), nullptr);
    Assets a;
    a.index();
    ::setenv("TARVEX_ASSETS", a.d.path.c_str(), 1);
    {
        // The inner scope destroys the world before the variable is unset.
        World w(WorldOptions{.scenes = {"scenes/one.json"}});
        ASSERT_TRUE(w.loadSceneNow(0));
        w.step(1.0f / 60);
        std::set<int> indices;
        for (SaveObj* o : w.findObjectsOfType<SaveObj>(true)) indices.insert(o->index);
        // Scene one has eight of the nine objects. The inactive Jar is among them, so the search
        // must include inactive objects; index 8 is the Door's in scene two.
        EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
    ::unsetenv("TARVEX_ASSETS");
}

TEST(SceneIndexing, CheckFindsMissingDuplicateAndStaleIndices) {
    Assets a;
    const std::int32_t stamp = a.index().stamp;
    // Scene one keeps its valid indices 0 to 7 throughout and each case spoils scene two alone.
    // Index 0 collides with scene one, 12 lies beyond the nine records, and 8 is the Door's
    // rightful index, so there only the stamp is wrong.
    struct Case {
        const char* name;
        const char* two;  // scene two's text
        const char* problem;
    } cases[] = {
        {"Missing", R"({"name": "Two", "objects": [{"name": "Door", "components": [{"type": "SaveObj", "index": 8}]},
                       {"name": "Window", "components": [{"type": "SaveObj"}]}]})", "Window: no index"},
        {"Duplicate", R"({"name": "Two", "objects": [{"name": "Door", "components": [{"type": "SaveObj", "index": 0}]}]})",
         "used more than once"},
        {"StaleIndex", R"({"name": "Two", "objects": [{"name": "Door", "components": [{"type": "SaveObj", "index": 12}]}]})",
         "Door: index 12 is stale"},
        {"StaleStamp", R"({"name": "Two", "objects": [{"name": "Door", "components": [{"type": "SaveObj", "index": 8, "indexID": 5}]}]})",
         "Door: stamp 5 is stale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is written back by the check that follows, so a case leaves no trace in the next
        // one.
        a.write("scenes/two.json", c.two);
        auto r = indexScenes(a.d.path);
        ASSERT_TRUE(r);
        bool named = false;
        // One matching problem is enough, as a case may raise others beside it.
        for (const auto& p : r->problems) named = named || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(named) << (r->problems.empty() ? "no problem" : r->problems.front());
    }
    // an added object is a new indexing: a new stamp
    a.write("scenes/two.json", R"({"name": "Two", "objects": [{"name": "Door", "components": [{"type": "SaveObj"}]},
                                   {"name": "Window", "components": [{"type": "SaveObj"}]}]})");
    // Neither object in scene two has an index now: nine objects become ten.
    SceneIndexing again = a.index();
    EXPECT_EQ(again.objects.size(), 10u);
    EXPECT_NE(again.stamp, stamp);
}
