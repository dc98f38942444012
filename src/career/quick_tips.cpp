#include "career/quick_tips.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
bool QuickTips::EscClose() { return false; }

}  // namespace tarvex
