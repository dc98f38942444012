/*
 * Holds the program-wide play state and drives it once per frame. update() first serves the
 * developer keys, then copies the controllers' busy flags, derives IsInteractable, checks a load
 * under way and last handles the player's keys, so pauseGame() called from there tests flags of
 * the same frame. One instance does the work, and the static entry points forward to it. A load
 * request takes a snapshot of the state first, which comes back if the load is refused or ends
 * without opening a scene.
 */
#include "shell/main_control.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "adventure/dialog_control.h"
#include "adventure/inv_control.h"
#include "adventure/obj_data_base.h"
#include "career/game_progress.h"
#include "career/quick_tips.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/files/files.h"
#include "platform/graphics/graphics_system.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "save/save_game_control.h"
#include "save/save_load_gui.h"
#include "shell/app_version.h"
#include "shell/gui_control.h"
#include "shell/level_control.h"
#include "shell/scene_control.h"
#include "shell/snd_control.h"
#include "text/console_msg.h"
#include "text/settings_control.h"
#include "weapons/weapon_control.h"

namespace tarvex {

TARVEX_COMPONENT(MainControl);

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

void MainControl::describe(ClassInfo<MainControl>& c) {
    c.field("quitF1", &MainControl::quitF1).field("cursorTab", &MainControl::cursorTab)
     .field("screenShotSize", &MainControl::screenShotSize).field("unlockCursorAndroid", &MainControl::unlockCursorAndroid)
     .field("desktopFrameRate", &MainControl::desktopFrameRate).field("mobileFrameRate", &MainControl::mobileFrameRate)
     .field("webFrameRate", &MainControl::webFrameRate).field("consoleFrameRate", &MainControl::consoleFrameRate)
     .field("clearOnPause", &MainControl::clearOnPause);
    c.method("pauseGame", &MainControl::pauseGame).method("restartGame", &MainControl::restartGame)
     .method("quitGame", &MainControl::quitGame).method("openSettings", &MainControl::openSettings)
     .method("openSelectLevel", &MainControl::openSelectLevel).method("lockCursor", &MainControl::lockCursor)
     .method("unLockCursor", &MainControl::unLockCursor).method("toogleCursor", &MainControl::toogleCursor)
     .method("debugGameMode0", &MainControl::debugGameMode0).method("debugGameMode1", &MainControl::debugGameMode1)
     .method("debugGameMode2", &MainControl::debugGameMode2)
     .method("debugCurrentState", &MainControl::debugCurrentState);
}

// Forgets the instance but does not destroy it. IsInteractable starts out true although the mode
// is 0; the first update() derives it anew and makes it false.
void MainControl::ResetStatics() {
    current = nullptr;
    desktop = mobile = web = console = false;
    gameMode = 0;
    LastGameMode = 1;
    GamePaused = false;
    isLoading = isNavigating = isSavingGame = isLoadingGame = false;
    cursorWasLocked = false;
    IsInteractable = true;
    previousGameMode = 1;
}

// ---- life cycle ---------------------------------------------------------------------------------

void MainControl::awake() {
    // A second instance, for example from a scene loaded again, removes its own object and returns
    // before it can touch the console hooks or the frame rate of the first.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    world().dontDestroyOnLoad(&gameObject());
    current = this;
    // the console asks the game state and the key bindings through these
    ConsoleMsg::hooks.gamePaused = [] { return GamePaused; };
    // Saving is left out: the console counts as busy during a scene load, a level change or a game
    // load, but not while a save is written.
    ConsoleMsg::hooks.busy = [] { return isLoading || isNavigating || isLoadingGame; };
    ConsoleMsg::hooks.boundKey = [](std::string_view b) {
        // A binding name other than these three gives 0. The binding is read at each call, so a
        // key changed later is picked up.
        return b == "Backspace" ? Inputs::Backspace : b == "E" ? Inputs::E : b == "Q" ? Inputs::Q : 0;
    };
    ConsoleMsg::hooks.escapeHandledByMainControl = true;
    // this engine runs on desktops; the other platform flags stay for data and tests
    if (mobile) {
        world().time().targetFrameRate = mobileFrameRate;
    } else if (web) {
        world().time().targetFrameRate = webFrameRate;
    } else if (console) {
        world().time().targetFrameRate = consoleFrameRate;
    } else {
        // Desktop is the fallback when no other flag was set before awake(). If several are set,
        // mobile wins over web and web over console.
        desktop = true;
        world().time().targetFrameRate = desktopFrameRate;
    }
}

void MainControl::onDestroy() {
    // A refused duplicate also ends up here; without this test it would clear the hooks that the
    // surviving instance installed.
    if (current != this) return;
    current = nullptr;
    ConsoleMsg::hooks = {};
}

void MainControl::update() {
    // A duplicate that awake() turned away never became `current`, so it must not handle the same
    // keys a second time.
    if (current != this) return;
    developerKeys();
    Input& in = input();
    // mirror the busy flags; an absent controller is not busy
    isLoading = SceneControl::current && SceneControl::current->isLoading;
    isNavigating = LevelControl::current && LevelControl::current->isNavigating;
    // The save controller's flags are static and can be read without an instance, so the instance
    // is tested as well.
    isSavingGame = SaveGameControl::current && SaveGameControl::isSaving;
    isLoadingGame = SaveGameControl::current && SaveGameControl::isLoading;
    // A pause needs no test of its own, because pausing sets mode 0. The value is derived once per
    // frame: a mode changed further down shows here in the next update().
    IsInteractable = !isLoading && !isNavigating && !isSavingGame && !isLoadingGame &&
                     (gameMode == 1 || gameMode == 3 || gameMode == 4);
    watchLoad();

    // Mode 0 alone means a menu, where restarting is not offered; mode 0 together with GamePaused
    // is a paused game, where it is. The two windows are closed here because restartGame() does
    // not close them itself.
    if (in.getKeyDown(Inputs::F7) && (gameMode != 0 || GamePaused) && restartPossible()) {
        if (SettingsControl::IsOpen()) SettingsControl::CloseMenu();
        if (SaveLoadGUI::IsOpen()) SaveLoadGUI::CloseGUI();
        RestartGame();
    }
    // Mode 0 also covers the pause, so quick saving works in modes 1, 2 and 3 and is refused while
    // paused, in menus and during talk. F9 reads the same slot.
    if (in.getKeyDown(Inputs::F5) && gameMode != 0 && gameMode != 4) SaveGameControl::SaveGame("Quick");
    // There is no mode test, so quick loading can also be asked for from a menu or a pause;
    // loadGame() puts the state back if the request is refused.
    if (in.getKeyDown(Inputs::F9)) loadGame("Quick", -1);
    if (in.getKeyDown(Inputs::Escape)) pauseGame(true);
    if (in.getKeyDown(Inputs::O) || in.getKeyDown(Inputs::Menu) || in.getKeyDown(Inputs::Pause)) pauseGame(false);
}

// Runs before the busy flags are refreshed and does not test them, so these keys also answer
// during loads and pauses.
void MainControl::developerKeys() {
    Input& in = input();
    const bool del = in.getKey(KeyCode::Delete);
    // Delete must be held and the other key must go down in this very frame, so holding both does
    // not repeat the command.
    auto chord = [&](KeyCode k) { return del && in.getKeyDown(k); };
    if ((quitF1 || del) && in.getKeyDown(KeyCode::F1)) quitGame();
    if ((cursorTab && in.getKeyDown(KeyCode::Tab)) || chord(KeyCode::Tab)) {
        SndControl::PlaySndGui(0, 1);
        if (in.cursorLocked()) unLockCursor();
        else lockCursor();
    }
    const auto& touches = in.touches();
    auto touchBegan = [&](int n) {
        // True when exactly n fingers are down and the last one landed in this frame. The count is
        // compared first, which keeps index n - 1 inside the list: for 7 fingers it reads entry 6.
        return in.touchCount() == n && touches[static_cast<size_t>(n - 1)].phase == TouchPhase::Began;
    };
    if (chord(KeyCode::V) || touchBegan(7)) {
        const char* platform = mobile ? "Android " : web ? "Web " : console ? "Console " : desktop ? "Desktop " : "";
        ConsoleMsg::ShowMsg(std::string(platform) + kAppVersion, 0, 0);
        SndControl::PlaySndGui(0, 1);
    }
    if (chord(KeyCode::M)) {
        // A reference, so the switch changes the world's setting directly. The cycle runs 60, 120,
        // -1, 15, 30 and back to 60; another rate, such as 75 from the scene data, stays and is
        // just reported.
        int& rate = world().time().targetFrameRate;
        switch (rate) {
            case 60: rate = 120; break;
            case 120: rate = -1; break;
            case -1: rate = 15; break;
            case 15: rate = 30; break;
            case 30: rate = 60; break;
            default: break;
        }
        SndControl::PlaySndGui(0, 1);
        std::string line = "FPS = " + std::to_string(rate);
        ConsoleMsg::ShowMsg(line, 0, 0);
        Log::info(line);
    }
    if (chord(KeyCode::N) || touchBegan(6)) {
        // Unscaled time keeps the figure meaningful in a pause, where the time scale is 0. A step
        // of 0.02 s gives 50, and a step of 0 reports 0 instead of dividing by it.
        float dt = time().unscaledDeltaTime();
        std::ostringstream s;
        s << "Current FPS = " << (dt > 0 ? 1.0f / dt : 0.0f);
        ConsoleMsg::ShowMsg(s.str(), 0, 0);
        Log::info(s.str());
    }
    if (del && LevelNavPanel::current && in.getKeyDown(KeyCode::P)) {
        // Delete+P clears the panel; with End held as well it refreshes it instead.
        if (in.getKey(KeyCode::End)) LevelNavPanel::current->refresh();
        else LevelNavPanel::current->clear(false);
        SndControl::PlaySndGui(0, 1);
    }
    if (chord(KeyCode::G)) {
        if (in.getKey(KeyCode::End)) GameProgress::ShowResults();
        else GameProgress::ToogleScreen();
    }
    if (del && in.getKeyDown(KeyCode::A) && in.getKeyDown(KeyCode::W) && in.getKeyDown(KeyCode::D)) {
        SndControl::PlaySndGui(0, 1);
        PlayerFPS::LockPlayer(false);
    }
    if (chord(KeyCode::Return)) {
        takeScreenshot();
        SndControl::PlaySndGui(0, 1);
    }
    if (chord(KeyCode::Insert)) ClearConsole();
}

void MainControl::takeScreenshot() {
    const std::string name = screenshotName();
    GraphicsSystem* g = GraphicsSystem::of(&world());
    // Without a graphics system attached to a window there is nothing to capture, so the attempt
    // is logged and dropped.
    if (!g || !g->attached()) {
        Log::info("Screenshot " + name + " not taken: no window");
        return;
    }
    // the per-user data folder: the working folder may be anywhere, or not writable
    const std::string path = (files::dataDir() / name).string();
    // The multiplier comes from data; 0 or a negative value is raised to 1, and the log line below
    // applies the same limit.
    g->screenshot(path, std::max(1, screenShotSize));
    Log::info("Screenshot: " + path + " (x" + std::to_string(std::max(1, screenShotSize)) + ")");
}

std::string MainControl::screenshotName() {
    using namespace std::chrono;
    auto t = system_clock::now();
    std::time_t secs = system_clock::to_time_t(t);
    // The remainder by 1000 keeps just the part within the second, so 5123 ms gives 123. It
    // separates captures taken in the same second.
    int ms = static_cast<int>(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
    std::tm local{};
    // Fills the local structure rather than a buffer shared with other callers. tm_year counts
    // from 1900 and tm_mon from 0, hence the + 1900 and + 1 below.
    localtime_r(&secs, &local);
    // With a four-digit year the name takes 34 characters plus the terminator, and snprintf cuts
    // off anything beyond the buffer.
    char buf[64];
    // 24-hour clock, so that two captures twelve hours apart never share a name
    std::snprintf(buf, sizeof buf, "Screenshot_%04d%02d%02d-%02d%02d%02d-%03d.png", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
    return buf;
}

// ---- static entry points ------------------------------------------------------------------------

void MainControl::PauseGame() {
    // Passes false, so a pause asked for by code skips the steps reserved for Escape, skipping
    // messages and closing the inventory.
    if (current) current->pauseGame(false);
}

void MainControl::LoadGame(const std::string& slot, int sceneOverride) {
    if (current) current->loadGame(slot, sceneOverride);
}

// After a real pause the mode is still 0 and the cursor still free, so the caller has to settle
// both. It also acts when nothing is paused and sets the time scale to 1, which is why loadGame()
// takes its snapshot first.
void MainControl::ClearPauseGame() {
    if (!current) return;
    GuiControl::ClosePauseMenu();
    SndControl::PauseSound(false);
    SndControl::PauseMusic(false);
    GamePaused = false;
    current->world().time().setTimeScale(1);
}

void MainControl::LockCursor(bool locked) {
    if (!current) return;
    if (locked) current->lockCursor();
    else current->unLockCursor();
}

void MainControl::RestartGame() {
    if (current) current->restartGame();
}

void MainControl::QuitGame() {
    if (current) current->quitGame();
}

void MainControl::OpenSettings() {
    if (current) current->openSettings();
}

void MainControl::ResetData() {
    InvControl::InventoryReset();
    ObjDataBase::UpdateDB(-1);
    DialogControl::LoadDataBase();
    WeaponControl::Restart();
    GameProgress::Restart();
}

void MainControl::ClearMem() {
    // assets are shared and freed with their last user; there is no collector to run
}

void MainControl::ClearConsole() {
    if (!current) return;
    SndControl::PlaySndGui(0, 1);
    // the development log has no console window to clear in this engine
}

// ---- instance operations ------------------------------------------------------------------------

void MainControl::pauseGame(bool escapeKey) {
    // the first step that applies ends the call
    if (isLoading || isSavingGame || isLoadingGame) return;
    // While the settings still wait for a language or a configuration, no key may open or close
    // anything.
    if (SettingsControl::WaitingLanguage || SettingsControl::WaitingConfig) return;
    if (escapeKey) {
        // In play, Escape first skips the messages on show. In a pause this step is passed over,
        // so that Escape can go on to resume.
        if (!GamePaused && ConsoleMsg::isShowingMsg()) {
            ConsoleMsg::SkipAll();
            return;
        }
        // In mode 3 Escape closes the inventory, while the other pause keys carry on and can pause
        // the game in that mode.
        if (gameMode == 3) {
            InvControl::CloseInventory();
            return;
        }
    }
    // Tested before the settings menu, so one press closes the controls screen and leaves the menu
    // behind it for the next press.
    if (SettingsControl::IsAndroidControlsOpen()) {
        SettingsControl::CloseAndroidControls();
        return;
    }
    // The press is swallowed while the panel that asks for a key is up: nothing closes and nothing
    // pauses.
    if (Inputs::IsPressKeyPanelShown()) return;
    if (SettingsControl::IsOpen()) {
        SettingsControl::CloseMenu();
        return;
    }
    if (SaveLoadGUI::IsOpen()) {
        SaveLoadGUI::CloseGUI();
        return;
    }
    // At most one of the two reacts: when a quick tip used up the press, the career screen is not
    // asked.
    if (QuickTips::EscClose() || GameProgress::EscScreen()) return;
    // Out of play there is nothing to pause. The one thing done here is to close a results screen
    // and reload the active scene; otherwise the press has no effect.
    if (gameMode == 0 && !GamePaused) {
        if (GameProgress::EscResults()) {
            GameProgress::CloseResults(true);
            openSelectLevel();
        }
        return;
    }
    // Played before PauseSound(true) is called in the branch that begins a pause.
    SndControl::PlaySndGui(2, 1);
    Input& in = input();
    if (GamePaused) {
        if (cursorWasLocked) lockCursor();
        else unLockCursor();
        GuiControl::ClosePauseMenu();
        SndControl::PauseSound(false);
        SndControl::PauseMusic(false);
        GamePaused = false;
        // Goes back to the mode stored when the pause began. A game paused in mode 3 returns to 3,
        // and previousGameMode then holds the pause's 0.
        GameMode(LastGameMode);
        world().time().setTimeScale(1);
    } else {
        world().time().setTimeScale(0);
        GamePaused = true;
        // The mode must be stored before GameMode(0) replaces it, and the cursor state below must
        // be read before unLockCursor() changes it; otherwise resuming would bring back the wrong
        // values.
        LastGameMode = gameMode != 0 ? gameMode : 1;
        GameMode(0);
        cursorWasLocked = in.cursorLocked();
        unLockCursor();
        SndControl::PauseSound(true);
        SndControl::PauseMusic(true);
        GuiControl::OpenPauseMenu();
        if (clearOnPause) ClearMem();
    }
}

// ---- loads that may not go ahead -----------------------------------------------------------------

MainControl::StateBefore MainControl::stateNow() const {
    StateBefore s;
    s.mode = gameMode;
    s.previousMode = previousGameMode;
    s.lastMode = LastGameMode;
    s.paused = GamePaused;
    s.cursorWasLocked = cursorWasLocked;
    s.cursorLocked = input().cursorLocked();
    s.cursorVisible = input().cursorVisible();
    s.timeScale = time().timeScale();
    return s;
}

void MainControl::restore(const StateBefore& s) {
    // The pause is rebuilt only if it was on and has since been ended. ClearPauseGame() closed the
    // menu and resumed the sound, so setting the flag alone would leave a paused game without its
    // menu.
    if (s.paused && !GamePaused) {
        GamePaused = true;
        SndControl::PauseSound(true);
        SndControl::PauseMusic(true);
        GuiControl::OpenPauseMenu();
    }
    world().time().setTimeScale(s.timeScale);
    // Written directly, because GameMode(value) would overwrite previousGameMode. The cursor comes
    // last, after the pause menu has been reopened.
    gameMode = s.mode;
    previousGameMode = s.previousMode;
    LastGameMode = s.lastMode;
    cursorWasLocked = s.cursorWasLocked;
    input().setCursorLocked(s.cursorLocked);
    input().setCursorVisible(s.cursorVisible);
}

void MainControl::loadGame(const std::string& slot, int sceneOverride) {
    // A second request would replace beforeLoad_ with a snapshot taken in the middle of the first
    // load, and the state worth going back to would be lost.
    if (watchingLoad_) return;  // the load asked for before is still under way
    // Must come before ClearPauseGame(), which clears GamePaused and sets the time scale to 1.
    // Taken later, a refused load would drop the player out of the pause.
    const StateBefore before = stateNow();
    ClearPauseGame();
    SaveGameControl::LoadGame(slot, sceneOverride);
    // the save controller marks an accepted load at once; anything else (no controller, no such
    // save, a save or load already running) was refused, and the pause or play goes on as before
    if (!SaveGameControl::current || !SaveGameControl::isLoading) {
        restore(before);
        return;
    }
    // Kept for watchLoad(), since an accepted load can still end frames later without opening a
    // scene.
    beforeLoad_ = before;
    watchingLoad_ = true;
    loadOpenedScene_ = false;
}

void MainControl::watchLoad() {
    if (!watchingLoad_) return;
    // Remembers that the scene loader was seen loading at any time since the request. It is tested
    // before the return below, so the frame in which the game load ends still counts.
    if (SceneControl::current && SceneControl::current->isLoading) loadOpenedScene_ = true;
    if (SaveGameControl::current && SaveGameControl::isLoading) return;
    // The watch ends in both outcomes, which lets loadGame() accept requests again.
    watchingLoad_ = false;
    // with a scene loader a load that went through opened its scene; one that ended without it
    // was given up (a save of another version) and must not leave the game out of play
    if (!loadOpenedScene_ && SceneControl::current) {
        Log::warn("MainControl: the game load ended without opening its scene; back to the state before it");
        // This runs after IsInteractable was derived, so the restored mode shows in it from the
        // next frame.
        restore(beforeLoad_);
    }
}

// ---- restart ------------------------------------------------------------------------------------

bool MainControl::restartPossible() { return SceneControl::current && SceneControl::current->isActive; }

void MainControl::restartGame() {
    // without a scene loader nothing would open scene 0: refused before anything is reset
    if (!restartPossible()) {
        Log::warn("MainControl: restart refused: no scene loader to open the first scene");
        return;
    }
    // Otherwise watchLoad() could later take the old load for a failed one and put its saved mode
    // and pause back over the restarted game.
    watchingLoad_ = false;  // the restart replaces any game load under way
    SndControl::PlaySndGui(0, 1);
    SceneControl::SetOutScreen();
    SndControl::StopBackground();
    SndControl::StopMusic();
    ClearPauseGame();
    // ClearPauseGame() leaves the mode alone, so it is set here; mode 0 keeps IsInteractable false
    // while the first scene comes up.
    GameMode(0);
    GamePaused = false;
    SceneControl::Clear();
    SaveGameControl::Clear();
    WeaponControl::Restart();
    SceneControl::LoadScene(0, -1, -1, -1, ScreenFadeMode::Default, LoadingMode::Default);
    InvControl::InventoryReset();
    DialogControl::LoadDataBase();
    GameProgress::Restart();
}

void MainControl::quitGame() {
    SndControl::PlaySndGui(0, 1);
    world().quit();
}

void MainControl::openSettings() {
    SndControl::PlaySndGui(0, 1);
    SettingsControl::OpenMenu();
}

void MainControl::openSelectLevel() {
    // The pause is ended first, because it holds the time scale at 0 and the scene is about to be
    // loaded again.
    if (GamePaused) pauseGame(false);
    SceneControl::LoadScene(world().activeScene(), -1, -1, -1, ScreenFadeMode::Default, LoadingMode::HideLoading);
}

void MainControl::lockCursor() {
    Input& in = input();
    // On mobile with this option a request to lock frees the cursor instead, so callers need no
    // platform test of their own.
    if (mobile && unlockCursorAndroid) {
        unLockCursor();
        return;
    }
    in.setCursorLocked(true);
    in.setCursorVisible(false);
}

void MainControl::unLockCursor() {
    input().setCursorLocked(false);
    input().setCursorVisible(true);
}

void MainControl::toogleCursor() {
    if (mobile && unlockCursorAndroid) unLockCursor();
    else if (input().cursorLocked()) unLockCursor();
    else lockCursor();
}

std::string MainControl::currentStateText() {
    // Builds six lines of text. The busy flags and IsInteractable are the values of the last
    // update(), not asked anew from the controllers.
    return std::string("GameMode = ") + std::to_string(gameMode) + " , IsInteractable = " + boolText(IsInteractable) +
           "\nGamePaused = " + boolText(GamePaused) + ", LastGameMode = " + std::to_string(LastGameMode) +
           "\nisLoading = " + boolText(isLoading) + "\nisNavigating = " + boolText(isNavigating) +
           "\nisSavingGame = " + boolText(isSavingGame) + "\nisLoadingGame = " + boolText(isLoadingGame);
}

void MainControl::debugCurrentState() { Log::info(currentStateText()); }

}  // namespace tarvex
