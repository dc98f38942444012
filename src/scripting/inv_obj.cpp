/*
 * Changes the inventory through InventoryCalls in a fixed order: removals, additions, page, lock,
 * automatic selection.
 */
#include "scripting/inv_obj.h"

#include "scripting/pending_calls.h"

namespace tarvex {

TARVEX_COMPONENT(InvObj);

void InvObj::describe(ClassInfo<InvObj>& c) {
    c.base<TriggerActionBase>()
     .field("removeInvObjs", &InvObj::removeInvObjs)
     .field("addInvObjs", &InvObj::addInvObjs)
     .field("showSlots", &InvObj::showSlots)
     .field("flashSlots", &InvObj::flashSlots)
     .field("invAutoSelect", &InvObj::invAutoSelect)
     .field("lockIntentory", &InvObj::lockIntentory)
     .field("unLockIntentory", &InvObj::unLockIntentory);
}

void InvObj::action() {
    for (int item : removeInvObjs) InventoryCalls::RemoveItem(item);
    for (int item : addInvObjs) {
        InventoryCalls::AddItem(item);
        // Done inside the loop so that each added item gets its own page call and flash, not just
        // the last one.
        if (showSlots) {
            InventoryCalls::InvLastPage(true);
            if (flashSlots) InventoryCalls::FlashLastSlot();
        }
    }
    // Reached once per run, even when nothing was added.
    if (!showSlots) InventoryCalls::InvLastPage(false);
    if (lockIntentory)
        InventoryCalls::LockInventory(true);
    else if (unLockIntentory)
        InventoryCalls::LockInventory(false);
    // Zero means no selection. It comes last, when the removals and additions have already been
    // made.
    if (invAutoSelect != 0) InventoryCalls::InvAutoSelect(invAutoSelect);
}

}  // namespace tarvex
