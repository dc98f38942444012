/*
 * Asks for level changes in every way the shell offers, by index, by target, by trigger and by
 * panel button, and checks the state once they have settled. A table of requests runs through one
 * parameterized body, each in a fresh LevelWorld; the tests after it cover refusals, saved games,
 * clearing, the panel and a scene reload. The registry forgets an enter point once used while the
 * scene loader keeps its index, so the two are checked apart.
 */
#include <functional>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/ui/button.h"
#include "scripting/trigger_action_base.h"
#include "shell/level_nav_panel.h"

namespace tarvex::test {
namespace {

LevelNavigation* nav(LevelWorld& w, const std::string& path) { return w.object(path).getComponent<LevelNavigation>(); }

// One row of the table, filled by position, so the order of the fields matters to each row below.
struct Request {
    const char* name;
    std::function<void(LevelWorld&)> ask;
    int world, level;  ///< the one active world and level afterwards
    // What SceneControl::current holds afterwards. An enter point asked for by index stays here,
    // such as 1 in the first row, while one given as an object leaves 0.
    int loaderWorld, loaderLevel, loaderEnter;
    const char* placedAt;  ///< enter point the player stands on, or null: not moved
    bool faded;
    bool replayed = false;  ///< level 1 was deactivated and activated again
    // Lets gtest name the row in a failure message instead of dumping the struct's bytes.
    friend void PrintTo(const Request& r, std::ostream* os) { *os << r.name; }
};

class LevelRequests : public ::testing::TestWithParam<Request> {};

TEST_P(LevelRequests, ActivatePlaceAndFadeAsAsked) {
    const Request& c = GetParam();
    LevelWorld w;
    ASSERT_EQ(w.registry().levels.size(), 4u) << "slot 0 empty, three levels";
    ASSERT_TRUE(w.level(1).activeSelf());
    // Taken after the constructor has settled the world, so start-up movement does not count.
    const Vec3 before = w.playerPosition();
    w.clearRecord();

    c.ask(w);
    w.settle();

    LevelControl& r = w.registry();
    EXPECT_FALSE(LevelControl::IsNavigating());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(w.worldObject(i).activeSelf(), i == c.world) << "world " << i;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(w.level(i).activeSelf(), i == c.level) << "level " << i;
    EXPECT_EQ(r.worldIndex, c.world);
    EXPECT_EQ(r.levelIndex, c.level);
    EXPECT_EQ(r.enterIndex, 0) << "the enter point is used once";
    EXPECT_FALSE(LevelControl::currentEnterPoint.has_value());
    EXPECT_EQ(SceneControl::current->worldIndex, c.loaderWorld);
    EXPECT_EQ(SceneControl::current->levelIndex, c.loaderLevel);
    EXPECT_EQ(SceneControl::current->enterIndex, c.loaderEnter);
    const Vec3 now = w.playerPosition();
    // Only x and z are compared: the enter points are at height 1, while the top of the ground is
    // at 0.
    if (c.placedAt) {
        const Transform& point = w.object(c.placedAt).transform();
        EXPECT_NEAR(now.x, point.position().x, 0.01);
        EXPECT_NEAR(now.z, point.position().z, 0.01);
        EXPECT_NEAR(w.playerHeading(), point.eulerAngles().y, 0.5) << "the point's facing is taken";
    } else {
        EXPECT_NEAR(now.x, before.x, 0.01);
        EXPECT_NEAR(now.z, before.z, 0.01);
    }
    if (c.faded)
        EXPECT_GT(w.maxAlpha, 0.99f);
    else
        EXPECT_LT(w.maxAlpha, 0.01f);
    // Looks for an active frame after the first inactive one. On, off, on counts as a replay; on,
    // off, off is a plain change; if level 1 never went off, the second search covers an empty
    // range and finds nothing.
    auto off = std::find(w.level1Seen.begin(), w.level1Seen.end(), false);
    EXPECT_EQ(std::find(off, w.level1Seen.end(), true) != w.level1Seen.end(), c.replayed);
    EXPECT_FALSE(w.logged("Error: Level not found"));
}

INSTANTIATE_TEST_SUITE_P(
    Registry, LevelRequests,
    ::testing::Values(
        Request{"WorldLevelAndEnterPoint", [](LevelWorld&) { LevelControl::LoadLevel(1, 2, 1, true); }, 1, 2, 1, 2, 1,
                "Range/E1", true},
        Request{"AllNegativeReplaysTheCurrentLevel", [](LevelWorld&) { LevelControl::LoadLevel(-1, -1, -1, true); }, 0,
                1, 0, 1, 0, nullptr, true, true},
        Request{"EnterZeroIsStoredAndPlacesNobody", [](LevelWorld&) { LevelControl::LoadLevel(0, 2, 0, false); }, 0, 2,
                0, 2, 0, nullptr, false},
        Request{"StaleTargetIsFoundAndEnteredWithFades",
                [](LevelWorld& w) {
                    LevelNavigation* l3 = nav(w, "Range/Level3");
                    // Level3 sits in slot 3, so a stored 2 points at another level. The expected 3
                    // shows that the registry looks the target up, and the row expects a fade
                    // although the call passes false.
                    l3->levelIndex = 2;
                    LevelControl::LoadLevel(l3, false);
                },
                1, 3, 1, 3, 0, nullptr, true},
        Request{"NegativeStoredIndexCountsAsItsAbsoluteValue",
                [](LevelWorld& w) {
                    LevelNavigation* l2 = nav(w, "Range/Level2");
                    // The absolute value 2 is the target's true slot, so unlike the stale index
                    // above this keeps the unfaded change that was asked for.
                    l2->levelIndex = -2;
                    LevelControl::LoadLevel(l2, false);
                },
                0, 2, 0, 2, 0, nullptr, false},
        Request{"TargetWithAnEnterPoint",
                [](LevelWorld& w) { LevelControl::LoadLevel(nav(w, "Range/Level2"), &w.object("Range/E2"), false); }, 0,
                2, 0, 2, 0, "Range/E2", false},
        Request{"ScriptedActionByTargetAndEnterPoint",
                [](LevelWorld& w) { w.object("Range/ByTarget").getComponent<TriggerActionBase>()->run(); }, 0, 2, 0, 2,
                0, "Range/E1", true},
        Request{"TriggerOnlyDirectionRunsItsTrigger", [](LevelWorld& w) { nav(w, "Range/Level1")->navigateTo(3); }, 1,
                3, 1, 3, 2, "Range/E2", false},
        Request{"RequestDuringAChangeIsDropped",
                [](LevelWorld&) {
                    LevelControl::LoadLevel(0, 2, 0, false);
                    // Comes while the first request is still running. Had it been taken, level 3,
                    // enter index 1 or a fade would show up in the results.
                    LevelControl::LoadLevel(1, 3, 1, true);
                },
                0, 2, 0, 2, 0, nullptr, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LevelControlTest, UnlistedTargetIsLoggedAndChangesNothing) {
    LevelWorld w;
    w.clearRecord();
    // This level lies outside the Range object and is not in the registry's array. The fade is
    // asked for, so a dark screen would show that the refusal came too late.
    LevelControl::LoadLevel(nav(w, "Unlisted"), true);
    w.settle();
    EXPECT_TRUE(w.logged("Error: Level not found in LevelControl Array! Run Update from LevelControl to fix it."));
    EXPECT_TRUE(w.level(1).activeSelf());
    EXPECT_LT(w.maxAlpha, 0.01f);
    EXPECT_FALSE(LevelControl::IsNavigating());
}

TEST(LevelControlTest, SavedGameLoadMovesThePlayerOnlyIntoAnotherScene) {
    // Both passes make the same request with enter point 1 while a saved game loads. With -1 the
    // player stays put; with 0 he is placed at E1.
    for (int overrideScene : {-1, 0}) {
        LevelWorld w;
        SaveGameControl::current = w.object("Main").addComponent<SaveGameControl>();
        SaveGameControl::isLoading = true;
        // Static so that the lambda can read it without a capture. It is assigned on its own line
        // because a static initializer runs once and would leave -1 in the second pass.
        static int asked;
        asked = overrideScene;
        LevelControl::saveOverrideScene = [] { return asked; };
        const Vec3 before = w.playerPosition();
        LevelControl::LoadLevel(0, 2, 1, false);
        w.settle();
        const Vec3 now = w.playerPosition();
        if (overrideScene == -1)
            EXPECT_NEAR(now.x, before.x, 0.01) << "the saved position stands";
        else
            EXPECT_NEAR(now.x, w.object("Range/E1").transform().position().x, 0.01);
        // The component belongs to this pass's world, so the pointer is dropped before that world
        // is destroyed; the fixture's destructor does not reset it.
        SaveGameControl::current = nullptr;
    }
}

TEST(LevelControlTest, WithoutASceneLoaderTheRegistryStartsItsFirstLevel) {
    LevelWorld w(false);
    EXPECT_EQ(LevelControl::current, &w.registry());
    EXPECT_TRUE(w.level(1).activeSelf());
    EXPECT_FALSE(w.level(2).activeSelf());
    EXPECT_FALSE(w.worldObject(1).activeSelf());
    EXPECT_TRUE(w.logged("Levels array updated!"));
}

TEST(LevelControlTest, ClearForgetsTheRegistryAndItsScriptSlots) {
    LevelWorld w;
    ASSERT_NE(LevelCalls::loadLevelIndex, nullptr);
    LevelControl::LoadLevel(0, 2, 0, true);
    // A single step instead of settle(), so that Clear() comes right after a fading request.
    w.step();
    LevelControl::Clear();
    EXPECT_EQ(LevelControl::current, nullptr);
    EXPECT_EQ(LevelCalls::loadLevelIndex, nullptr);
    EXPECT_EQ(LevelCalls::loadLevelTarget, nullptr);
    LevelCalls::LoadLevel(1, 3, 0, false);  // silent without a registry
    // Gives a wrongly accepted request time to show before level 3 is checked.
    for (int i = 0; i < 10; ++i) w.step();
    EXPECT_FALSE(w.level(3).activeSelf());
}

// Also checks that the button and its graphic agree, since the panel must switch clicking and
// raycasting together.
bool buttonOn(LevelWorld& w, int i) {
    Button* b = w.object("Panel/B" + std::to_string(i)).getComponent<Button>();
    Graphic* g = b->getComponent<Graphic>();
    EXPECT_EQ(b->interactable, g->raycastTarget) << "button " << i;
    return b->interactable;
}

TEST(LevelNavPanelTest, ButtonsFollowTheCurrentLevelAndHideOutOfPlay) {
    LevelWorld w;
    LevelNavPanel& panel = *LevelNavPanel::current;
    MainControl::GameMode(1);
    w.step();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(buttonOn(w, i), i == 3) << "level 1 has only its right trigger";
    EXPECT_TRUE(panel.isVisible);

    MainControl::GameMode(0);
    w.step();
    EXPECT_TRUE(panel.hide);
    EXPECT_FALSE(buttonOn(w, 3));
    MainControl::GameMode(1);
    w.step();
    EXPECT_FALSE(panel.hide);
    EXPECT_TRUE(buttonOn(w, 3));

    // Index 3 is right, which on level 1 runs the trigger leading to level 3.
    panel.buttonPress(3);
    w.step();
    EXPECT_FALSE(buttonOn(w, 3)) << "cleared while the level changes";
    w.settle();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(buttonOn(w, i), i == 2) << "level 3 has only its left target";

    w.clearRecord();
    // The eight buttons have indices 0 to 7, so 8 is the first one past the end.
    nav(w, "Range/Level3")->navigateTo(8);
    EXPECT_TRUE(w.logged("Button does not exist!"));
    panel.buttonPress(2);
    w.settle();
    EXPECT_TRUE(w.level(1).activeSelf());
    EXPECT_GT(w.maxAlpha, 0.99f) << "the left direction fades by default";
}

}  // namespace
}  // namespace tarvex::test

namespace tarvex::test {
namespace {

// The scene loader hands its world, level and enter point to the next scene's registry: a drill
// restart reloads the scene at the lane it was entered by.
TEST(LevelControlTest, ReloadingTheSceneReentersTheCurrentLevelAtItsEnterPoint) {
    LevelWorld w;
    // Puts enter index 2 in the loader, which is what the reload has to carry over.
    LevelControl::LoadLevel(1, 3, 2, false);
    w.settle();
    ASSERT_TRUE(w.level(3).activeSelf());
    SceneControl::ReloadCurrent(ScreenFadeMode::NoFade, LoadingMode::HideLoading);
    for (int i = 0; i < 200000 && SceneControl::IsLoading(); ++i) {
        w.world->waitForSceneRead();  // the scene file, read on another thread, is in before the step
        // Steps the world directly, which bypasses afterStep(): that hook reads the registry,
        // which may be absent while scenes are swapped.
        w.world->step(1.0f / 60);
    }
    w.settle();
    ASSERT_FALSE(SceneControl::IsLoading());
    EXPECT_EQ(w.registry().levelIndex, 3) << "the new scene's registry took the loader's level";
    EXPECT_EQ(w.registry().worldIndex, 1);
    EXPECT_TRUE(w.level(3).activeSelf());
    EXPECT_FALSE(w.level(1).activeSelf());
    EXPECT_NEAR(w.playerPosition().x, w.object("Range/E2").transform().position().x, 0.01);
    EXPECT_EQ(SceneControl::current->enterIndex, 2) << "kept for the next restart";
}

}  // namespace
}  // namespace tarvex::test
