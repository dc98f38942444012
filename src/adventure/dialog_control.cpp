#include "adventure/dialog_control.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void DialogControl::LoadDataBase() {}

}  // namespace tarvex
