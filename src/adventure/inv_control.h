#pragma once
// The inventory. Static operations do nothing without a live inventory.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class InvControl : public Component {
public:
    static inline InvControl* current = nullptr;
    static void InventoryReset();
    /// Closes the inspection close-up.
    static void CloseInventory();
    /// Whether the inventory bar hides itself when not pointed at.
    static void ToggleAutoHideInv(bool hide);
    /// Drops the object shown in the inspection close-up, if any.
    static void DeselectObj();
};

}  // namespace tarvex
