/*
 * Passes its fields unchanged to the scene loader when the base routine reaches action.
 */
#include "scripting/scene_load.h"

namespace tarvex {

TARVEX_COMPONENT(SceneLoad);

void SceneLoad::action() {
    SceneControl::LoadScene(sceneIndex, worldIndex, levelIndex, enterIndex, fadeMode, loadingMode);
}

}  // namespace tarvex
