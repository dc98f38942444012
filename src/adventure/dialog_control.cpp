#include "adventure/dialog_control.h"

namespace tarvex {

// No scene holds a dialog controller, so none is ever live and the operation does nothing.
void DialogControl::LoadDataBase() {}

}  // namespace tarvex
