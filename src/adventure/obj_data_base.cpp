#include "adventure/obj_data_base.h"

namespace tarvex {

// No scene holds an object database, so none is ever live and the operation does nothing.
void ObjDataBase::UpdateDB(int) {}

}  // namespace tarvex
