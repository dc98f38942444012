#include "adventure/inv_control.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void InvControl::InventoryReset() {}
void InvControl::CloseInventory() {}
void InvControl::ToggleAutoHideInv(bool) {}
void InvControl::DeselectObj() {}

}  // namespace tarvex
