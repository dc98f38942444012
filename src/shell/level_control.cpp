#include "shell/level_control.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void LevelNavPanel::clear(bool) {}
void LevelNavPanel::refresh() {}

}  // namespace tarvex
