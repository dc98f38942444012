/*
 * Keeps the list of held item numbers and connects adding and removing to the scripting slots in
 * InventoryCalls. A controller that wakes while no other is current claims that place and fills
 * the slots, which it empties again when destroyed. Saving copies the list whole, while loading
 * rebuilds it entry by entry.
 */
#include "adventure/inv_control.h"

#include <algorithm>

#include "platform/core/world.h"
#include "save/save_data.h"
#include "scripting/pending_calls.h"  // header only: the call slots are inline

namespace tarvex {

TARVEX_COMPONENT(InvControl);

bool InvControl::Contains(int item) { return std::find(Inventory.begin(), Inventory.end(), item) != Inventory.end(); }

void InvControl::AddItem(int item) {
    if (item > 0) Inventory.push_back(item);
}

void InvControl::RemoveItem(int item) {
    auto it = std::find(Inventory.begin(), Inventory.end(), item);
    if (it != Inventory.end()) Inventory.erase(it);
}

void InvControl::InventoryReset() { Inventory.clear(); }

// the close-up comes with the inspection of items; until then there is nothing to close
void InvControl::CloseInventory() {}
void InvControl::ToggleAutoHideInv(bool hide) {
    if (current) current->toggleAutoHideInv(hide);
}
void InvControl::DeselectObj() {}

void InvControl::SaveData(tarvex::SaveData& data) { data.inventory = Inventory; }

void InvControl::LoadData(const tarvex::SaveData& data) {
    Inventory.clear();
    // Going through AddItem drops numbers of 0 or below: a saved 101, 0, 215 loads as 101, 215.
    if (data.inventory)
        for (int item : *data.inventory) AddItem(item);
}

void InvControl::awake() {
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    world().dontDestroyOnLoad(&gameObject());
    InventoryCalls::addItem = &InvControl::AddItem;
    InventoryCalls::removeItem = &InvControl::RemoveItem;
}

void InvControl::onDestroy() {
    // A duplicate turned away in awake stops here, so the live controller keeps its slots.
    if (current != this) return;
    current = nullptr;
    InventoryCalls::addItem = nullptr;
    InventoryCalls::removeItem = nullptr;
}

}  // namespace tarvex
