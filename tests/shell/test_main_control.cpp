// The pause chain, game-mode bookkeeping, busy flags and developer keys of MainControl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "player/player_fps.h"
#include "save/save_game_control.h"
#include "shell/level_control.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "text/settings_control.h"
#include "support/test_world.h"

using namespace tarvex;

namespace {

// A world with one started MainControl. The controllers keep their live instance and busy flags in
// statics, so those are set to a known state on the way in and out.
struct ShellWorld : test::TestWorld {
    World world;
    MainControl* mc = nullptr;
    ShellWorld() {
        drive(world);
        MainControl::ResetStatics();
        SettingsControl::WaitingLanguage = SettingsControl::WaitingConfig = false;
        mc = world.createObject("Main")->addComponent<MainControl>();
        // The first step lets the control start, so the keys sent afterwards are handled.
        world.step(1.0f / 60);
    }
    ~ShellWorld() override {
        MainControl::ResetStatics();
        // These objects die with the world, after this body has run. The static pointers are
        // cleared here so that none is left pointing at a destroyed object.
        SceneControl::current = nullptr;
        LevelControl::current = nullptr;
        SaveGameControl::current = nullptr;
        SaveGameControl::isSaving = SaveGameControl::isLoading = false;
    }
};

}  // namespace

TEST(MainControl, ASecondInstanceDestroysItselfAndTheFirstKeepsItsState) {
    ShellWorld t;
    MainControl::GameMode(1);
    // The Ref turns false once its object is destroyed, which makes the disappearance visible
    // without touching freed memory.
    Ref<GameObject> second = t.world.createObject("Main2");
    second->addComponent<MainControl>();
    t.world.step(1.0f / 60);
    EXPECT_FALSE(second);
    EXPECT_EQ(MainControl::current, t.mc);
    // The duplicate must leave without resetting the shared statics, or the running game would
    // drop back to another mode.
    EXPECT_EQ(MainControl::gameMode, 1);
    EXPECT_TRUE(MainControl::desktop);
    EXPECT_EQ(t.world.time().targetFrameRate, 60);
}

// Setting the mode always copies the old one first. From 4 to 2 leaves 4 as the previous mode, and
// 2 set again leaves 2, so the earlier 4 is lost. It works on statics alone and needs no instance.
TEST(MainControl, GameModeSetterKeepsThePreviousModeEvenWhenUnchanged) {
    MainControl::ResetStatics();
    MainControl::GameMode(4);
    MainControl::GameMode(2);
    EXPECT_EQ(MainControl::previousGameMode, 4);
    MainControl::GameMode(2);
    EXPECT_EQ(MainControl::previousGameMode, 2);
    EXPECT_EQ(MainControl::GameMode(), 2);
}

TEST(MainControl, EscapeInTheMenuNeitherPausesNorChangesAnything) {
    ShellWorld t;
    t.chord({"Escape"});
    EXPECT_FALSE(MainControl::GamePaused);
    // A refused pause must leave time running as well.
    EXPECT_EQ(t.world.time().timeScale(), 1);
    EXPECT_EQ(MainControl::gameMode, 0);
}

// One row of the pause table: the mode the game is in, the key pressed, and what should follow.
struct PauseCase {
    const char* name;
    int mode;
    const char* key;        ///< the key that pauses and resumes
    bool pauses;            ///< the first press pauses
    int previousAfterPause; ///< previousGameMode while paused
};

// GoogleTest finds this by its name and argument types and prints the case name in failures
// instead of raw bytes.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseChain : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseChain, PauseAndResume) {
    const PauseCase& c = GetParam();
    ShellWorld t;
    MainControl::GameMode(c.mode);
    // Locked beforehand, so that the pause has a lock to release and the resume one to restore.
    t.world.input().setCursorLocked(true);
    t.chord({c.key});
    ASSERT_EQ(MainControl::GamePaused, c.pauses);
    // The row that does not pause ends here; its previousAfterPause value is not read.
    if (!c.pauses) {
        EXPECT_EQ(MainControl::gameMode, c.mode);
        EXPECT_EQ(t.world.time().timeScale(), 1);
        return;
    }
    // A pause switches the game to mode 0 and keeps the mode to return to in LastGameMode. Time
    // stops, the cursor is freed for the menu, and nothing in the game can be interacted with.
    EXPECT_EQ(MainControl::gameMode, 0);
    EXPECT_EQ(MainControl::LastGameMode, c.mode);
    EXPECT_EQ(MainControl::previousGameMode, c.previousAfterPause);
    EXPECT_EQ(t.world.time().timeScale(), 0);
    EXPECT_FALSE(t.world.input().cursorLocked());
    EXPECT_TRUE(t.world.input().cursorVisible());
    EXPECT_FALSE(MainControl::IsInteractable);
    // The key is still read although the time scale is 0, so resuming must not depend on scaled
    // time.
    t.chord({c.key});
    EXPECT_FALSE(MainControl::GamePaused);
    EXPECT_EQ(MainControl::gameMode, c.mode);
    EXPECT_EQ(t.world.time().timeScale(), 1);
    EXPECT_TRUE(t.world.input().cursorLocked());  // locked again, as it was
}

// Escape does not pause in mode 3, while the Pause key does; that is why the mode appears twice
// with different keys.
const PauseCase kPauses[] = {
    {"FromFreePlayWithEscape", 1, "Escape", true, 1},
    {"FromTalkingWithPause", 4, "Pause", true, 4},
    {"FromWaitingWithTheMenuKey", 2, "Menu", true, 2},
    {"EscapeWhileInspectingClosesTheInventoryInstead", 3, "Escape", false, 0},
    {"PauseKeyWhileInspectingPausesAndReturnsToInspecting", 3, "Pause", true, 3},
};

// The case name becomes part of the test name, where GoogleTest allows no spaces or punctuation
// and no duplicates.
INSTANTIATE_TEST_SUITE_P(MainControl, PauseChain, ::testing::ValuesIn(kPauses),
                         [](const ::testing::TestParamInfo<PauseCase>& i) { return std::string(i.param.name); });

// Runs once per busy state, each in its own world, and expects Escape to do nothing.
TEST(MainControl, PauseIsRefusedWhileLoadingSavingOrWaitingForFirstChoices) {
    enum class Busy { SceneLoad, GameSave, GameLoad, Language, Config };
    for (Busy b : {Busy::SceneLoad, Busy::GameSave, Busy::GameLoad, Busy::Language, Busy::Config}) {
        ShellWorld t;
        MainControl::GameMode(1);
        auto* sc = t.world.createObject("Loader")->addComponent<SceneControl>();
        auto* sg = t.world.createObject("Saver")->addComponent<SaveGameControl>();
        SceneControl::current = sc;
        SaveGameControl::current = sg;
        // The comparisons set exactly one of the five flags in each round, so every flag must
        // refuse the pause by itself.
        sc->isLoading = b == Busy::SceneLoad;
        SaveGameControl::isSaving = b == Busy::GameSave;
        SaveGameControl::isLoading = b == Busy::GameLoad;
        SettingsControl::WaitingLanguage = b == Busy::Language;
        SettingsControl::WaitingConfig = b == Busy::Config;
        t.chord({"Escape"});
        EXPECT_FALSE(MainControl::GamePaused) << static_cast<int>(b);
        EXPECT_EQ(MainControl::gameMode, 1);
        // The ShellWorld destructor does not clear these two, so they are reset here before other
        // tests see them.
        SettingsControl::WaitingLanguage = SettingsControl::WaitingConfig = false;
    }
}

TEST(MainControl, IsInteractableFollowsModeAndEveryBusyFlag) {
    struct C { int mode; bool loading, navigating, saving, loadingGame; bool expect; };
    // Modes 1, 3 and 4 are interactable and modes 0 and 2 are not. The remaining rows take a mode
    // that would be and switch on one busy flag, which alone must be enough to turn it off.
    const C cases[] = {
        {1, false, false, false, false, true}, {3, false, false, false, false, true},
        {4, false, false, false, false, true}, {0, false, false, false, false, false},
        {2, false, false, false, false, false}, {1, true, false, false, false, false},
        {1, false, true, false, false, false}, {1, false, false, true, false, false},
        {4, false, false, false, true, false},
    };
    for (const C& c : cases) {
        ShellWorld t;
        auto* sc = t.world.createObject("Loader")->addComponent<SceneControl>();
        auto* lc = t.world.createObject("Levels")->addComponent<LevelControl>();
        auto* sg = t.world.createObject("Saver")->addComponent<SaveGameControl>();
        // The flags count only through a live controller, so each one is registered here before
        // its flag is set.
        SceneControl::current = sc;
        LevelControl::current = lc;
        SaveGameControl::current = sg;
        sc->isLoading = c.loading;
        lc->isNavigating = c.navigating;
        SaveGameControl::isSaving = c.saving;
        SaveGameControl::isLoading = c.loadingGame;
        MainControl::GameMode(c.mode);
        // MainControl gathers the flags and works out IsInteractable during the frame, so nothing
        // can be checked before this step.
        t.world.step(1.0f / 60);
        EXPECT_EQ(MainControl::IsInteractable, c.expect)
            << "mode " << c.mode << " flags " << c.loading << c.navigating << c.saving << c.loadingGame;
        // MainControl's own copies must mirror the controllers' flags.
        EXPECT_EQ(MainControl::isLoading, c.loading);
        EXPECT_EQ(MainControl::isNavigating, c.navigating);
    }
}

TEST(MainControl, AbsentControllersAreNotBusy) {
    ShellWorld t;
    // Only the static flag is set and SaveGameControl::current stays null, so the flag must be
    // ignored and the game stay interactable.
    SaveGameControl::isSaving = true;  // a flag left over, but no save controller is live
    MainControl::GameMode(1);
    t.world.step(1.0f / 60);
    EXPECT_FALSE(MainControl::isSavingGame);
    EXPECT_TRUE(MainControl::IsInteractable);
}

// A request has to find out whether it can go ahead before it ends the pause. If it resumed first
// and then failed, the player would be thrown back into play by a key that did nothing.
TEST(MainControl, RequestsThatDoNotGoAheadLeaveModePauseAndCursor) {
    struct Case {
        const char* name;
        int mode;
        bool paused;
        const char* key;
        bool saveController;  ///< a save controller is live (it has no quick save to load)
    };
    const Case cases[] = {
        {"quick load while paused, no save controller", 1, true, "F9", false},
        {"quick load while paused, no quick save", 4, true, "F9", true},
        {"quick load in play, no quick save", 1, false, "F9", true},
        {"restart while paused without a scene loader", 1, true, "F7", false},
        {"restart in play without a scene loader", 2, false, "F7", false},
        {"quick save while paused", 1, true, "F5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellWorld t;
        // Without this the pointer stays null, which is the other way a quick load can be refused.
        if (c.saveController) SaveGameControl::current = t.world.createObject("Saver")->addComponent<SaveGameControl>();
        MainControl::GameMode(c.mode);
        t.world.input().setCursorLocked(true);
        // Locked and hidden is the state of play, so a stray call that frees the cursor would
        // show.
        t.world.input().setCursorVisible(false);
        if (c.paused) t.chord({"Escape"});
        ASSERT_EQ(MainControl::GamePaused, c.paused);
        // The snapshot is taken after the pause, not from the table: a paused case has mode 0 here
        // and its own mode in LastGameMode.
        const int mode = MainControl::gameMode, previous = MainControl::previousGameMode, last = MainControl::LastGameMode;
        const bool locked = t.world.input().cursorLocked(), visible = t.world.input().cursorVisible();
        const float scale = t.world.time().timeScale();
        t.chord({c.key});
        EXPECT_EQ(MainControl::GamePaused, c.paused);
        EXPECT_EQ(MainControl::gameMode, mode);
        EXPECT_EQ(MainControl::previousGameMode, previous);
        EXPECT_EQ(MainControl::LastGameMode, last);
        EXPECT_EQ(t.world.input().cursorLocked(), locked);
        EXPECT_EQ(t.world.input().cursorVisible(), visible);
        EXPECT_EQ(t.world.time().timeScale(), scale);
        // Cases in play have no pause to end and are finished here.
        if (!c.paused) continue;
        // Resuming relies on what the pause stored, so this shows that the refused request left it
        // intact, including the cursor lock.
        t.chord({"Escape"});  // the pause still ends as it would have
        EXPECT_FALSE(MainControl::GamePaused);
        EXPECT_EQ(MainControl::gameMode, c.mode);
        EXPECT_TRUE(t.world.input().cursorLocked());
        EXPECT_EQ(t.world.time().timeScale(), 1);
    }
}

// Follows a quick load from the pause menu to both possible endings. Loading ends the pause first;
// if the load then stops without a scene being opened, the pause has to come back.
TEST(MainControl, AGameLoadThatEndsWithoutItsSceneReturnsToThePause) {
    for (bool opensScene : {false, true}) {
        SCOPED_TRACE(opensScene ? "the load opens its scene" : "the load is given up");
        ShellWorld t;
        auto* sc = t.world.createObject("Loader")->addComponent<SceneControl>();
        SceneControl::current = sc;
        SaveGameControl::current = t.world.createObject("Saver")->addComponent<SaveGameControl>();
        MainControl::GameMode(1);
        t.chord({"Escape"});
        ASSERT_TRUE(MainControl::GamePaused);
        // The flag makes the load count as accepted, so F9 takes the path on which it goes ahead.
        SaveGameControl::isLoading = true;  // stands in for a save controller that took the load
        t.chord({"F9"});
        EXPECT_FALSE(MainControl::GamePaused) << "the load ends the pause first";
        EXPECT_EQ(t.world.time().timeScale(), 1);
        EXPECT_EQ(MainControl::gameMode, 0) << "the load sets the mode, not the pause's end";
        // The loader is busy for one whole frame, which is how MainControl can notice that a scene
        // was opened before the flag drops again.
        if (opensScene) sc->isLoading = true;
        t.world.step(1.0f / 60);
        sc->isLoading = false;
        SaveGameControl::isLoading = false;
        // Both flags are down now. This frame sees the end of the load and decides between staying
        // in play and restoring the pause.
        t.world.step(1.0f / 60);
        EXPECT_EQ(MainControl::GamePaused, !opensScene);
        EXPECT_EQ(t.world.time().timeScale(), opensScene ? 1 : 0);
        if (opensScene) continue;
        // The restored pause must still know the mode it began in, 1, even though the load went
        // through mode 0.
        t.chord({"Escape"});
        EXPECT_EQ(MainControl::gameMode, 1);
    }
}

TEST(MainControl, RestartKeyWorksInPlayAndWhilePausedButNotInTheMenu) {
    ShellWorld t;
    SceneControl::current = t.world.createObject("Loader")->addComponent<SceneControl>();
    t.chord({"F7"});
    // The value 1 is the starting one after the reset; any mode change from 0 would have replaced
    // it with 0.
    EXPECT_EQ(MainControl::previousGameMode, 1);  // untouched: no restart in mode 0
    EXPECT_FALSE(SceneControl::current->isLoading);
    MainControl::GameMode(1);
    t.chord({"Escape"});
    // The mode is 0 here too, as in the menu, so the restart has to go by the pause and not by the
    // mode alone.
    t.chord({"F7"});
    EXPECT_FALSE(MainControl::GamePaused);
    EXPECT_EQ(MainControl::gameMode, 0);
    EXPECT_EQ(t.world.time().timeScale(), 1);
    // The loader is left busy, as no further frame is run to finish the opening.
    EXPECT_TRUE(SceneControl::current->isLoading) << "scene 0 is being opened";
}

TEST(MainControl, DeleteWithAWDUnlocksThePlayer) {
    ShellWorld t;
    auto* player = t.world.createObject("Player")->addComponent<PlayerFPS>();
    // The lock the key chord must lift; it shows in lockPlayer.
    player->lockPlayerMove(true);
    t.chord({"Delete", "A", "W"});
    EXPECT_TRUE(player->lockPlayer) << "all three keys are needed";
    // The same keys with D added, so the missing key is the only difference from the attempt
    // above.
    t.chord({"Delete", "A", "W", "D"});
    EXPECT_FALSE(player->lockPlayer);
}

TEST(MainControl, FrameRateCycleVisitsEachRateAndLeavesOthers) {
    // The control starts at 60, so the first press gives 120 and the fifth closes the circle at
    // 60.
    ShellWorld t;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        t.chord({"Delete", "M"});
        seen.push_back(t.world.time().targetFrameRate);
    }
    EXPECT_EQ(seen, (std::vector<int>{120, -1, 15, 30, 60}));
    // A rate outside the cycle has no successor, so the key must leave it at 45.
    t.world.time().targetFrameRate = 45;
    t.chord({"Delete", "M"});
    EXPECT_EQ(t.world.time().targetFrameRate, 45);
}

TEST(MainControl, CursorStaysFreeOnPhonesAndTabTogglesOnDesktops) {
    ShellWorld t;
    t.chord({"Tab"});
    // Locking also hides the cursor, and the second Tab undoes the lock.
    EXPECT_TRUE(t.world.input().cursorLocked());
    EXPECT_FALSE(t.world.input().cursorVisible());
    t.chord({"Tab"});
    EXPECT_FALSE(t.world.input().cursorLocked());
    // On a phone a request to lock is ignored and the cursor stays free and visible; the flag is
    // set by hand to reach that branch on a desktop.
    MainControl::mobile = true;
    MainControl::LockCursor(true);
    EXPECT_FALSE(t.world.input().cursorLocked());
    EXPECT_TRUE(t.world.input().cursorVisible());
}

TEST(MainControl, StateLineAndScreenshotName) {
    ShellWorld t;
    MainControl::GameMode(1);
    t.world.step(1.0f / 60);
    // The whole text is compared, so spacing counts: there is a space before the first comma and
    // none before the second, and the booleans are written True and False.
    EXPECT_EQ(MainControl::currentStateText(),
              "GameMode = 1 , IsInteractable = True\nGamePaused = False, LastGameMode = 1\nisLoading = False\n"
              "isNavigating = False\nisSavingGame = False\nisLoadingGame = False");
    std::string n = MainControl::screenshotName();
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(n.rfind("Screenshot_", 0), 0u);
    // The name holds the current time and cannot be compared directly. The length can, because
    // each part has a fixed width: 11 for the prefix, 19 for the time stamp with its dashes and 4
    // for the extension, 34 in all.
    EXPECT_EQ(n.size(), std::string("Screenshot_20240101-235959-123.png").size());
    t.chord({"Delete", "Return"});
    bool logged = false;
    // Looks through all log lines, since other messages may come before or after the one wanted.
    for (auto& l : t.log) logged |= l.find("Screenshot_") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(MainControl, F1Quits) {
    ShellWorld t;
    // Pressed in mode 0 straight after the start, so quitting needs neither a running game nor a
    // pause.
    t.chord({"F1"});
    EXPECT_TRUE(t.world.quitRequested());
}
