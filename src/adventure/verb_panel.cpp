#include "adventure/verb_panel.h"

namespace tarvex {

// No scene holds a verb panel, so none is ever live and the operation does nothing.
void VerbPanel::SetVerbSize(int) {}

}  // namespace tarvex
