#pragma once
// A scripted scene action: after its wait, asks the scene loader for a scene, world, level and
// enter point with its own fade and loading-panel modes.
#include "scripting/trigger_action_base.h"
#include "shell/scene_control.h"

namespace tarvex {

class SceneLoad : public TriggerActionBase {
public:
    int sceneIndex = -1;  ///< build index; -1 the current scene
    int worldIndex = -1;  ///< -1 keeps the level registry's own
    int levelIndex = -1;  ///< -1 keeps the level registry's own
    int enterIndex = -1;  ///< -1 none
    ScreenFadeMode fadeMode = ScreenFadeMode::Default;
    LoadingMode loadingMode = LoadingMode::Default;

    static void describe(ClassInfo<SceneLoad>& c) {
        c.base<TriggerActionBase>()
            .field("sceneIndex", &SceneLoad::sceneIndex)
            .field("worldIndex", &SceneLoad::worldIndex)
            .field("levelIndex", &SceneLoad::levelIndex)
            .field("enterIndex", &SceneLoad::enterIndex)
            .field("fadeMode", &SceneLoad::fadeMode)
            .field("loadingMode", &SceneLoad::loadingMode);
    }

protected:
    void action() override;
};

}  // namespace tarvex
