// The shipped indoor range as a registry: opened alone it starts in its lobby with no lane running,
// the pad behind booth 1 opens level 1 at its enter point, and opening the next level (as Next
// does) switches the lanes over, one lane's drill objects active at a time. Its lanes are chained
// by Next alone: the panel's side buttons lead nowhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "player/player_fps.h"
#include "shell/level_control.h"
#include "shell/level_navigation.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex::test {
namespace {

struct Range {
    World world;
    Range() {
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        Log::setSink([](Log::Level, std::string_view) {});
        world.loadSceneNow("scenes/indoor_range.json");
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
    /// Steps onto the object at `path` (a pad or a trigger) and settles.
    void stepOnto(const std::string& path) {
        GameObject* pad = world.find(path);
        ASSERT_NE(pad, nullptr) << path;
        PlayerFPS::SetPosition(pad, false);
        world.runFrames(10, 1.0f / 60);
        settle();
    }
    /// The lanes (registry levels 1 and up) that are active.
    std::vector<int> lanesActive() const {
        std::vector<int> a;
        for (size_t i = 1; i < LevelControl::current->levels.size(); ++i)
            if (LevelControl::current->levels[i]->gameObject().activeSelf()) a.push_back(static_cast<int>(i));
        return a;
    }
    Vec3 player() const { return PlayerFPS::selectedPlayer->transform().position(); }
    Vec3 enterPoint(int l) const {
        return LevelControl::current->enterPoints[static_cast<size_t>(l)]->transform().position();
    }
};

TEST(RangeLevels, OpensOnItsLobbyAndRunsOneLaneAtATime) {
    Range r;
    r.settle();
    ASSERT_NE(LevelControl::current, nullptr);
    ASSERT_NE(PlayerFPS::selectedPlayer, nullptr);
    ASSERT_EQ(LevelControl::current->levels.size(), 13u);
    EXPECT_TRUE(r.lanesActive().empty());
    EXPECT_EQ(LevelControl::current->levelIndex, 0);
    EXPECT_TRUE(LevelControl::current->worlds[0]->activeSelf()) << "the scenery";
    EXPECT_EQ(MainControl::GameMode(), 1);
    const Vec3 lobby = r.player();
    EXPECT_LT(lobby.z, r.enterPoint(1).z - 1) << "the lobby lies behind the firing line";

    // a weapon with rounds enough for every drill, so that no drill refuses the player
    r.stepOnto("Indoor/World/WeaponRack/Rack1/Pad");
    ASSERT_NE(WeaponControl::current, nullptr);
    WeaponFPS* pistol = WeaponControl::current->currentWeapon.get();
    ASSERT_NE(pistol, nullptr);
    if (pistol->AmmoTotal() >= 0) pistol->setAmmoTotal(std::max(pistol->AmmoTotal(), 100));

    r.stepOnto("Indoor/World/ToLevel1");
    EXPECT_EQ(r.lanesActive(), std::vector<int>{1});
    EXPECT_EQ(LevelControl::current->levels[1]->gameObject().name, "Lane1");
    EXPECT_NEAR(r.player().x, r.enterPoint(1).x, 0.01);
    EXPECT_NEAR(r.player().z, r.enterPoint(1).z, 0.01);
    EXPECT_EQ(SceneControl::current->levelIndex, 1);
    EXPECT_EQ(SceneControl::current->enterIndex, 1);

    for (int side : {2, 3}) {  // left and right
        LevelNavPanel::current->buttonPress(side);
        r.settle();
        EXPECT_EQ(r.lanesActive(), std::vector<int>{1}) << "button " << side;
    }

    LevelControl::LoadLevel(0, 2, 2, false);
    r.settle();
    EXPECT_EQ(r.lanesActive(), std::vector<int>{2});
    EXPECT_NEAR(r.player().x, r.enterPoint(2).x, 0.01);
    EXPECT_EQ(SceneControl::current->levelIndex, 2);
    EXPECT_EQ(SceneControl::current->enterIndex, 2) << "a drill restart re-enters lane 2";
    EXPECT_TRUE(LevelControl::current->worlds[0]->activeSelf());
}

}  // namespace
}  // namespace tarvex::test
