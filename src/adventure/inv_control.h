#pragma once
// The inventory: the item numbers the player holds, in the order they were added (an item may be
// held more than once). Weapons the player owns are items too, so the weapon shop reads ownership
// here. The list is static so that it outlives scene loads; a live controller serves the scripting
// calls (add, remove). Static operations on the list work without a controller.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

struct SaveData;

class InvControl : public Component {
public:
    static inline InvControl* current = nullptr;
    static inline std::vector<int> Inventory;  ///< item numbers held, oldest first

    bool autoHideInv = false;  ///< the player's option: keep the inventory bar hidden

    static bool Contains(int item);
    /// Appends `item` (0 and negative numbers are no items).
    static void AddItem(int item);
    /// Removes the first entry of `item`; nothing when it is not held.
    static void RemoveItem(int item);
    /// Empties the inventory (a new game).
    static void InventoryReset();
    /// Closes the inspection close-up.
    static void CloseInventory();
    /// Whether the inventory bar hides itself when not pointed at.
    static void ToggleAutoHideInv(bool hide);
    /// Drops the object shown in the inspection close-up, if any.
    static void DeselectObj();

    void addItem(int item) { AddItem(item); }
    void removeItem(int item) { RemoveItem(item); }
    /// The player's option to hide the inventory bar.
    void toggleAutoHideInv(bool hide) { autoHideInv = hide; }

    /// Copies the list into a save record, and back from one (a record without a list empties it).
    static void SaveData(tarvex::SaveData& data);
    static void LoadData(const tarvex::SaveData& data);

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<InvControl>& c) {
        c.field("autoHideInv", &InvControl::autoHideInv).method("addItem", &InvControl::addItem)
            .method("removeItem", &InvControl::removeItem).method("toggleAutoHideInv", &InvControl::toggleAutoHideInv);
    }
};

}  // namespace tarvex
