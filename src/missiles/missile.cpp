#include "missiles/missile.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void Missile::launch() {}

}  // namespace tarvex
