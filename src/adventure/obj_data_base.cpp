#include "adventure/obj_data_base.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void ObjDataBase::UpdateDB(int) {}

}  // namespace tarvex
