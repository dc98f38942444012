#include "adventure/verb_panel.h"

namespace tarvex {

// No instance is ever live until the verb panel is built: the operation is silent.
void VerbPanel::SetVerbSize(int) {}

}  // namespace tarvex
