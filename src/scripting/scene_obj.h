#pragma once
// Loads a scene through the scene loader, with world, level and enter point.
#include "scripting/trigger_action_base.h"
#include "shell/scene_control.h"

namespace tarvex {

class SceneObj : public TriggerActionBase {
public:
    int sceneIndex = -1;  ///< build index
    int worldIndex = -1;
    int levelIndex = -1;
    int enterIndex = -1;
    ScreenFadeMode fadeMode = ScreenFadeMode::Default;  ///< an int in data (0 NoFade, 1 Fade, 2 Default)
    LoadingMode loadingMode = LoadingMode::Default;     ///< an int in data (0 Hide, 1 Show, 2 Default)

    static void describe(ClassInfo<SceneObj>& c);

protected:
    void action() override;
};

}  // namespace tarvex
