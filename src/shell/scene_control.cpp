#include "shell/scene_control.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void SceneControl::LoadScene(int, int, int, int, ScreenFadeMode, LoadingMode) {}
void SceneControl::Clear() {}
void SceneControl::SetOutScreen() {}

}  // namespace tarvex
