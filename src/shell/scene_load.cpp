/*
 * Waits, then asks SceneControl for a scene, with isRunning turning away repeated triggers until
 * the routine has finished.
 */
#include "shell/scene_load.h"

#include "platform/core/game_object.h"

namespace tarvex {

TARVEX_COMPONENT(SceneLoad);

void SceneLoad::TriggerAction() {
    if (!isActiveAndEnabled() || isRunning) return;
    isRunning = true;
    run();
}

void SceneLoad::run() {
    // run() can be called past the isRunning check, so an earlier wait is stopped first.
    if (routine_) stopRoutine(routine_);
    routine_ = startRoutine(runCoroutine());
}

Routine SceneLoad::runCoroutine() {
    if (waitTime > 0) co_await wait(waitTime);
    SceneControl::LoadScene(sceneIndex, worldIndex, levelIndex, enterIndex, fadeMode, loadingMode);
    co_await nextFrame();
    if (runOnce) setEnabled(false);
    if (disableOnComplete) gameObject().setActive(false);
    isRunning = false;
}

}  // namespace tarvex
