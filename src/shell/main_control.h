#pragma once
// The global game state: game mode, pause, the mirrored busy flags of the scene loader, level
// registry and save controller, and the derived IsInteractable that every input-consuming component
// tests. Also the target frame rate, pause and resume, restart, quick save and load, quitting,
// cursor locking and the developer hot keys. The state is static so that it can be read before or
// without the instance.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class MainControl : public Component {
public:
    static inline MainControl* current = nullptr;
    static inline bool desktop = false, mobile = false, web = false, console = false;
    /// Game mode: 0 out of play (menus and the pause), 1 free play, 2 waiting, 3 inspecting, 4 talking.
    static inline int gameMode = 0;
    static inline int LastGameMode = 1;  ///< the mode the pause returns to
    static inline bool GamePaused = false;
    static inline bool isLoading = false, isNavigating = false, isSavingGame = false, isLoadingGame = false;
    static inline bool cursorWasLocked = false;
    /// Derived each frame: nothing is loading, navigating or saving, and the mode is 1, 3 or 4.
    static inline bool IsInteractable = true;
    static inline int previousGameMode = 1;  ///< the mode before the last change of GameMode

    bool quitF1 = true;             ///< F1 alone quits
    bool cursorTab = true;          ///< Tab alone toggles the cursor lock
    int screenShotSize = 2;         ///< resolution multiplier of developer screenshots
    bool unlockCursorAndroid = true;  ///< on mobile platforms the cursor is never locked
    int desktopFrameRate = 60, mobileFrameRate = 60, webFrameRate = 60, consoleFrameRate = 60;
    bool clearOnPause = false;      ///< free unused assets when the pause begins

    static int GameMode() { return gameMode; }
    /// Sets the mode; the old one goes to previousGameMode (also when unchanged).
    static void GameMode(int value) {
        previousGameMode = gameMode;
        gameMode = value;
    }
    static void PauseGame();
    /// Ends a pause and loads a saved game (`sceneOverride` −1: the saved scene). A load that does
    /// not go ahead, or that ends without opening its scene, leaves mode, pause and cursor as they
    /// were before the request.
    static void LoadGame(const std::string& slot, int sceneOverride);
    /// Ends a pause without restoring the mode.
    static void ClearPauseGame();
    static void LockCursor(bool locked);
    static void RestartGame();
    static void QuitGame();
    static void OpenSettings();
    /// Resets inventory, object and dialog databases, arsenal and career (before loading a game).
    static void ResetData();
    static void ClearMem();
    static void ClearConsole();
    /// The static state back to its values at program start (a fresh run, and tests).
    static void ResetStatics();

    void pauseGame(bool escapeKey);
    void restartGame();
    void quitGame();
    void openSettings();
    void openSelectLevel();
    void lockCursor();
    void unLockCursor();
    void toogleCursor();
    void debugGameMode0() { GameMode(0); }
    void debugGameMode1() { GameMode(1); }
    void debugGameMode2() { GameMode(2); }
    /// The state summary line written by debugCurrentState().
    static std::string currentStateText();
    void debugCurrentState();
    /// The developer screenshot's file name for the current local time.
    static std::string screenshotName();

    void awake() override;
    void onDestroy() override;
    void update() override;

    static void describe(ClassInfo<MainControl>& c);

private:
    /// Mode, pause, time scale and cursor at one moment, to go back to when a request fails.
    struct StateBefore {
        int mode = 0, previousMode = 1, lastMode = 1;
        bool paused = false, cursorWasLocked = false, cursorLocked = false, cursorVisible = true;
        float timeScale = 1;
    };
    void developerKeys();
    static bool restartPossible();
    void loadGame(const std::string& slot, int sceneOverride);
    void watchLoad();
    StateBefore stateNow() const;
    void restore(const StateBefore& s);
    void takeScreenshot();

    StateBefore beforeLoad_;
    bool watchingLoad_ = false;    ///< a load asked for here is under way
    bool loadOpenedScene_ = false; ///< the scene loader has been loading since
};

}  // namespace tarvex
