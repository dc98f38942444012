#include "missiles/missile_launcher.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.


}  // namespace tarvex
