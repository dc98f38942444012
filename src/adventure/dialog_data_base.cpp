#include "adventure/dialog_data_base.h"

namespace tarvex {

// No instance is ever live until the dialogs are built: the operation is silent.
void DialogDataBase::UpdateDB(int) {}

}  // namespace tarvex
