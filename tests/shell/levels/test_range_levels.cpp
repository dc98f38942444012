// The shipped range as a registry: opened alone it starts at lane 1's firing point, and the panel's
// right and left buttons move between the lanes, one lane's drill objects active at a time.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "player/player_fps.h"
#include "shell/level_control.h"
#include "shell/level_navigation.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"

namespace tarvex::test {
namespace {

struct Range {
    World world;
    Range() {
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        Log::setSink([](Log::Level, std::string_view) {});
        world.loadSceneNow(1);
    }
    ~Range() {
        Log::setSink({});
        MainControl::ResetStatics();
        SceneControl::hooks = {};
    }
    void settle() {
        for (int i = 0; i < 600; ++i) {
            world.step(1.0f / 60);
            if (i > 5 && !LevelControl::IsNavigating() && !ScreenFade::IsFading()) break;
        }
    }
    std::vector<bool> lanesActive() const {
        std::vector<bool> a;
        for (size_t i = 1; i < LevelControl::current->levels.size(); ++i)
            a.push_back(LevelControl::current->levels[i]->gameObject().activeSelf());
        return a;
    }
    float playerX() const { return PlayerFPS::selectedPlayer->transform().position().x; }
};

TEST(RangeLevels, StartsAtLaneOneAndTheSideButtonsChangeLanes) {
    Range r;
    r.settle();
    ASSERT_NE(LevelControl::current, nullptr);
    ASSERT_NE(PlayerFPS::selectedPlayer, nullptr);
    EXPECT_EQ(r.lanesActive(), (std::vector<bool>{true, false, false}));
    EXPECT_NEAR(r.playerX(), -4, 0.01);
    EXPECT_EQ(LevelControl::current->levels[1]->gameObject().name, "Lane1");
    EXPECT_TRUE(LevelControl::current->worlds[0]->activeSelf()) << "the scenery";
    EXPECT_EQ(MainControl::GameMode(), 1);

    LevelNavPanel::current->buttonPress(2);  // no lane left of lane 1
    r.settle();
    EXPECT_EQ(r.lanesActive(), (std::vector<bool>{true, false, false}));

    LevelNavPanel::current->buttonPress(3);
    r.settle();
    EXPECT_EQ(r.lanesActive(), (std::vector<bool>{false, true, false}));
    EXPECT_NEAR(r.playerX(), 0, 0.01);
    EXPECT_EQ(SceneControl::current->levelIndex, 2);
    EXPECT_EQ(SceneControl::current->enterIndex, 2) << "a drill restart re-enters lane 2";

    LevelNavPanel::current->buttonPress(3);
    r.settle();
    EXPECT_EQ(r.lanesActive(), (std::vector<bool>{false, false, true}));
    EXPECT_NEAR(r.playerX(), 4, 0.01);
    LevelNavPanel::current->buttonPress(2);
    r.settle();
    EXPECT_EQ(r.lanesActive(), (std::vector<bool>{false, true, false}));
    EXPECT_NEAR(r.playerX(), 0, 0.01);
}

}  // namespace
}  // namespace tarvex::test
