#pragma once
// A scripted scene action: after its wait, asks the scene loader for a scene, world, level and
// enter point with its own fade and loading-panel modes.
//
// For now a plain component carrying the few trigger-action fields its run needs (waitTime,
// runOnce, disableOnComplete, isRunning); the receivers and the forwarding lists come with the
// trigger-action base it will derive from.
#include "platform/core/class_registry.h"
#include "shell/scene_control.h"

namespace tarvex {

class SceneLoad : public Component {
public:
    int sceneIndex = -1;  ///< build index; -1 the current scene
    int worldIndex = -1;  ///< -1 keeps the level registry's own
    int levelIndex = -1;  ///< -1 keeps the level registry's own
    int enterIndex = -1;  ///< -1 none
    ScreenFadeMode fadeMode = ScreenFadeMode::Default;
    LoadingMode loadingMode = LoadingMode::Default;

    float waitTime = 0;              ///< seconds of game time before the request
    bool runOnce = false;            ///< disable this component when done
    bool disableOnComplete = false;  ///< deactivate its object when done
    bool isRunning = false;          ///< the action is in progress

    /// Entry point of a trigger: runs the action unless disabled, inactive or already running.
    void TriggerAction();
    /// Restarts the action: wait, request the load, one frame, then the after-steps.
    void run();

    void onDisable() override { isRunning = false; }

    static void describe(ClassInfo<SceneLoad>& c) {
        c.field("sceneIndex", &SceneLoad::sceneIndex).field("worldIndex", &SceneLoad::worldIndex)
            .field("levelIndex", &SceneLoad::levelIndex).field("enterIndex", &SceneLoad::enterIndex)
            .field("fadeMode", &SceneLoad::fadeMode).field("loadingMode", &SceneLoad::loadingMode)
            .field("waitTime", &SceneLoad::waitTime).field("runOnce", &SceneLoad::runOnce)
            .field("disableOnComplete", &SceneLoad::disableOnComplete);
        c.method("TriggerAction", &SceneLoad::TriggerAction).method("run", &SceneLoad::run);
    }

private:
    Routine runCoroutine();
    RoutineId routine_;
};

}  // namespace tarvex
