/*
 * Requests a scene when the inherited trigger routine reaches action, after waitTime. The fields
 * are passed on unchecked, so a -1 reaches the loader as it stands.
 */
#include "scripting/scene_obj.h"

namespace tarvex {

TARVEX_COMPONENT(SceneObj);

void SceneObj::describe(ClassInfo<SceneObj>& c) {
    c.base<TriggerActionBase>()
     .field("sceneIndex", &SceneObj::sceneIndex)
     .field("worldIndex", &SceneObj::worldIndex)
     .field("levelIndex", &SceneObj::levelIndex)
     .field("enterIndex", &SceneObj::enterIndex)
     .field("fadeMode", &SceneObj::fadeMode)
     .field("loadingMode", &SceneObj::loadingMode);
}

void SceneObj::action() {
    SceneControl::LoadScene(sceneIndex, worldIndex, levelIndex, enterIndex, fadeMode, loadingMode);
}

}  // namespace tarvex
