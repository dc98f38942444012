#pragma once
// The scene loader: a controller that survives scene loads and moves the player between scenes
// behind the screen fader. A load, in order: fade-out (optional, with the loading panel), the
// leaving scene's saveable objects written (optional, game time frozen meanwhile), background load
// with held activation, the new scene's objects restored (optional), time restored, visit marked,
// `loadDelay`, the level registry started with world, level and enter point, four frames, fade-in,
// idle. A load that fails (no such scene, a bad scene file) fades back in over the scene that is
// still open, with a message, and returns to idle. Static operations do nothing without a live
// loader; an absent loader is never loading.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class SceneLoadOperation;

enum class LoadingMode : int { HideLoading = 0, ShowLoading = 1, Default = 2 };
enum class ScreenFadeMode : int { NoFade = 0, Fade = 1, Default = 2 };

/// What the loader needs from the level registry and from the save system. Those controllers
/// install their entries when they are live; an empty entry means the controller is absent.
struct SceneControlHooks {
    /// The level registry: stop its routines, forget it, clear the navigation panel.
    std::function<void()> clearLevels;
    /// Starts the registry of the open scene, reading the loader's world, level and enter index.
    /// Absent: world, level and enter become -1 and, when `fadeScreen`, the loader fades in itself.
    std::function<void(bool fadeScreen)> initializeLevels;
    /// A save controller is live (the entries below are asked only then).
    std::function<bool()> saveControllerLive;
    std::function<bool()> loadingGame;       ///< a saved game is being loaded
    std::function<bool()> scenePersistence;  ///< the open scene's saveable objects are kept per scene
    std::function<void()> saveSceneData;     ///< writes the open scene's saveable objects
    std::function<void()> loadSceneData;     ///< restores them into the open scene
    /// The current save data's per-scene "not entered yet" flags; null when there are none.
    std::function<std::vector<bool>*()> sceneFirstTime;
};

class SceneControl : public Component {
public:
    static inline SceneControl* current = nullptr;
    static inline SceneControlHooks hooks;

    bool isActive = true;     ///< false: registers nothing and refuses every load
    bool isLoading = false;   ///< a scene load is in progress; further requests are dropped
    int sceneIndex = -1;      ///< build index of the current scene; -1 at start: the open one
    int worldIndex = -1;      ///< world to open in the scene; -1 keeps the registry's own
    int levelIndex = -1;      ///< level to open in the scene; -1 keeps the registry's own
    int enterIndex = -1;      ///< enter point to use; -1 none
    int lastSceneIndex = -1, lastWorldIndex = -1, lastLevelIndex = -1;  ///< before the last request
    bool startFadeIn = true;       ///< at first run, start black and fade in
    bool startShowLoading = true;  ///< at first run, show the loading panel on the black screen
    float loadDelay = 0.5f;        ///< seconds of game time between the scene ready and the registry started
    bool loadFade = true;          ///< the fade used for ScreenFadeMode::Default
    bool showLoading = false;      ///< the loading panel used for LoadingMode::Default
    LoadingMode loading = LoadingMode::Default;    ///< resolved for the load in progress (0 or 1)
    ScreenFadeMode fade = ScreenFadeMode::Default;  ///< resolved for the load in progress (0 or 1)
    float lastTimeScale = 1;       ///< the time scale saved while scene data is written

    /// Requests a load of build index `scene` (-1 the current one; out of range: 0) at a world,
    /// level and enter point; dropped while a load runs or without an active loader.
    static void LoadScene(int scene, int world, int level, int enter, ScreenFadeMode fadeScreen, LoadingMode loadingText);
    static void LoadScene(int scene) { LoadScene(scene, -1, -1, -1, ScreenFadeMode::Default, LoadingMode::Default); }
    static void LoadScene(int scene, ScreenFadeMode fadeScreen) { LoadScene(scene, -1, -1, -1, fadeScreen, LoadingMode::Default); }
    /// Reloads the current scene at the current world, level and enter point.
    static void ReloadCurrent(ScreenFadeMode fadeScreen, LoadingMode loadingText);
    /// Stops the loader's routines, clears its loading flag and the level registry (no fade-in).
    static void Clear();
    /// The screen fade jumps to its faded-out (black) state with no panel.
    static void SetOutScreen();
    /// True while a live loader is loading.
    static bool IsLoading() { return current && current->isLoading; }

    /// As the one-argument LoadScene (for buttons and messages).
    void loadScene(int scene) { LoadScene(scene); }
    void loadScene(int scene, int world, int level, int enter, ScreenFadeMode fadeScreen, LoadingMode loadingText);
    void clear();
    /// Background progress of the load in progress, 0..1 (1 when idle).
    float loadProgress() const;

    // test commands
    void debugLoadScene() { LoadScene(sceneIndex); }
    void debugLoadScene2() { LoadScene(sceneIndex, worldIndex, levelIndex, -1, ScreenFadeMode::Default, LoadingMode::Default); }
    void debugLoadScene3() { LoadScene(sceneIndex, worldIndex, levelIndex, enterIndex, ScreenFadeMode::Default, LoadingMode::Default); }
    /// Opens scene `sceneIndex` on top of the open one, at once, without fades or any other step.
    void debugLoadAdditiveScene();
    void fadeOutScreen();
    void fadeInScreen();
    void setOutScreen();
    void setInScreen();

    void awake() override;
    void start() override;
    void onDestroy() override;

    static void describe(ClassInfo<SceneControl>& c);

private:
    Routine firstRun();
    Routine sceneLoadRoutine(int scene);
    void initializeLevels(bool fadeScreen);
    bool saveLive() const;
    std::shared_ptr<SceneLoadOperation> op_;  ///< the background load in progress
};

}  // namespace tarvex
