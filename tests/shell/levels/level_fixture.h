/*
 * Builds the range as JSON text, loads it into a headless world and gives tests short ways to
 * reach its parts. levelScene() makes the scene, the LevelWorld constructor writes it to a
 * temporary folder, loads it and lets it settle, and a test then acts and calls settle() again.
 * The hook run after each step records what the settled state no longer shows, so clearRecord()
 * belongs just before the act under test. Since much shell state is static, it is reset on both
 * sides of a world's life.
 */
#pragma once
// A headless range of two worlds and three levels under one registry, a level outside it, two
// enter points, a navigation panel of eight buttons, the fader and a first-person player. Level 1
// takes direction "right" by its trigger alone: a LevelObj to level 3 at enter point 2; another
// LevelObj goes to level 2 by its object, entering at E1.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "player/player_fps.h"
#include "save/save_game_control.h"
#include "scripting/pending_calls.h"
#include "shell/level_control.h"
#include "shell/level_navigation.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace tarvex::test {

inline std::string levelScene(bool withLoader) {
    // Without the loader template the scene brings its own canvas with a ScreenFade, starting at
    // alpha 0.
    std::string loader = withLoader ? R"({"template": "shell/scene_control"},)" : R"({"name": "Fader", "components": [
          {"type": "Canvas"}, {"type": "CanvasGroup", "alpha": 0},
          {"type": "ScreenFade", "fadeCanvasGroup": "Fader"}]},)";
    // One loop fills both strings, so entry i of navButtons is always button Bi. The comma goes
    // before each entry but the first, as JSON allows none at the end.
    std::string buttons, refs;
    for (int i = 0; i < 8; ++i) {
        buttons += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) +
                   R"(", "components": [{"type": "Image"}, {"type": "Button"}]})";
        refs += std::string(i ? "," : "") + "\"Panel/B" + std::to_string(i) + "\"";
    }
    // Shared by the three listed levels. It ends without a comma, so text spliced in after it must
    // start with one when more fields follow.
    const std::string level = R"("enterPoints": {"useEnterPoint": true, "thisPlayerFPS": "Player"})";
    // Slot 0 of enterPoints is null, so index 1 is E1 and index 2 is E2. Both lie well away from
    // the player's start at (0, 1, -3) and face 90 and 180 degrees, so a placement shows in
    // position and heading alike.
    return R"({"name": "Levels", "objects": [)" + loader + R"(
      {"name": "Main", "components": [{"type": "MainControl"}]},
      {"name": "Panel", "components": [{"type": "Canvas"}, {"type": "LevelNavPanel", "navButtons": [)" +
           refs + R"(]}], "children": [)" + buttons + R"(]},
      {"template": "player/player", "name": "Player", "position": [0, 1, -3]},
      {"name": "Ground", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [60, 0.2, 60]}]},
      {"name": "Range", "components": [{"type": "LevelControl", "worldIndex": 0, "levelIndex": 1, "enterIndex": 0,
          "worlds": ["Range/World0", "Range/World1"], "enterPoints": [null, "Range/E1", "Range/E2"]}],
       "children": [
        {"name": "E1", "position": [5, 1, 5], "rotation": [0, 90, 0]},
        {"name": "E2", "position": [-5, 1, 10], "rotation": [0, 180, 0]},
        {"name": "ByTarget", "components": [{"type": "LevelObj", "modeReceiver": 0, "navByTarget": true,
            "targetLevel": "Range/Level2", "enterPoint": "Range/E1", "fadeScreen": true}]},
        {"name": "World0"}, {"name": "World1"},
        {"name": "Level1", "components": [{"type": "LevelNavigation", "worldIndex": 0, )" +
           level + R"(,
            "rightTrigger": "Range/Level1/Right"}],
         "children": [{"name": "Right", "components": [{"type": "LevelObj", "modeReceiver": 0, "navByIndex": true,
            "worldIndex": 1, "levelIndex": 3, "enterIndex": 2, "fadeScreen": false}]}]},
        {"name": "Level2", "components": [{"type": "LevelNavigation", "worldIndex": 0, )" +
           level + R"(}]},
        {"name": "Level3", "components": [{"type": "LevelNavigation", "worldIndex": 1, )" +
           level + R"(,
            "leftTarget": "Range/Level1"}]}
       ]},
      {"name": "Unlisted", "components": [{"type": "LevelNavigation", "worldIndex": 0}]}
    ]})";
}

struct LevelWorld : TestWorld {
    TempFolder files{"levels"};
    std::unique_ptr<World> world;
    float maxAlpha = 0;            ///< darkest fade since the last clearRecord()
    std::vector<bool> level1Seen;  ///< Level1's active flag per frame since the last clearRecord()

    explicit LevelWorld(bool withLoader = true) {
        // Statics outlive a world, so whatever an earlier test left must go before the new scene's
        // components start.
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        LevelControl::currentEnterPoint.reset();
        world = std::make_unique<World>(WorldOptions{.scenes = {files.write("levels.json", levelScene(withLoader))}});
        drive(*world);
        // A constructor cannot report a failed load by return value, so the error goes into the
        // log.
        if (Status s = world->loadSceneNow(0); !s) log.push_back("load failed: " + s.error());
        settle();
    }
    ~LevelWorld() override {
        // The world goes first, so that anything its teardown writes to the statics is covered by
        // the resets after it.
        world.reset();
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        SaveGameControl::isLoading = false;
        LevelControl::saveOverrideScene = nullptr;
    }

    LevelControl& registry() const { return *world->findObjectOfType<LevelControl>(true); }
    /// An object by its path from an active root, inactive ones included.
    GameObject& object(const std::string& path) const {
        // "Range/Level1/Right" splits into the root "Range" and the remainder "Level1/Right"; a
        // path without a slash names the root itself.
        const size_t slash = path.find('/');
        GameObject* root = world->find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return *root;
        return root->transform().find(path.substr(slash + 1))->gameObject();
    }
    // Slot 0 of levels is empty, so i runs from 1 to 3; worlds count from 0.
    GameObject& level(int i) const { return registry().levels[static_cast<size_t>(i)]->gameObject(); }
    GameObject& worldObject(int i) const { return *registry().worlds[static_cast<size_t>(i)]; }
    PlayerFPS& player() const { return *world->findObjectOfType<PlayerFPS>(); }
    Vec3 playerPosition() const { return player().transform().position(); }
    float playerHeading() const { return player().transform().eulerAngles().y; }

    void afterStep() override {
        if (ScreenFade::current) maxAlpha = std::max(maxAlpha, ScreenFade::current->alpha());
        level1Seen.push_back(registry().levels[1]->gameObject().activeSelf());
    }
    /// Steps until no level change, load or fade runs (at least a few frames).
    void settle(int limit = 600) {
        // Breaks after the seventh step at the earliest, which gives a request time to get going
        // before idleness counts. Reaching the limit is not reported, so tests check
        // IsNavigating() themselves.
        for (int i = 0; i < limit; ++i) {
            step();
            if (i > 5 && !LevelControl::IsNavigating() && !ScreenFade::IsFading() && !SceneControl::IsLoading()) break;
        }
    }
    void clearRecord() {
        maxAlpha = 0;
        level1Seen.clear();
        log.clear();
    }
};

}  // namespace tarvex::test
