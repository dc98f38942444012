/*
 * Turns two sets of flags, one for enabling and one for disabling, into calls on the cursor, the
 * crosshair and the inventory. Both hooks go through apply(), and both do nothing unless isActive
 * and their own run flag are set. No earlier state is remembered: disabling applies its own flags
 * and does not undo what enabling did.
 */
#include "scripting/cursor_lock.h"

#include "scripting/pending_calls.h"
#include "shell/gui_control.h"
#include "shell/main_control.h"

namespace tarvex {

TARVEX_COMPONENT(CursorLock);

void CursorLock::describe(ClassInfo<CursorLock>& c) {
    c.field("isActive", &CursorLock::isActive)
     .field("runOnEnable", &CursorLock::runOnEnable)
     .field("lockOnEnable", &CursorLock::lockOnEnable)
     .field("unlockOnEnable", &CursorLock::unlockOnEnable)
     .field("showCrossHairOnEnable", &CursorLock::showCrossHairOnEnable)
     .field("hideCrossHairOnEnable", &CursorLock::hideCrossHairOnEnable)
     .field("lockInvOnEnable", &CursorLock::lockInvOnEnable)
     .field("unlockInvOnEnable", &CursorLock::unlockInvOnEnable)
     .field("runOnDisable", &CursorLock::runOnDisable)
     .field("lockOnDisable", &CursorLock::lockOnDisable)
     .field("unlockOnDisable", &CursorLock::unlockOnDisable)
     .field("showCrossHairOnDisable", &CursorLock::showCrossHairOnDisable)
     .field("hideCrossHairOnDisable", &CursorLock::hideCrossHairOnDisable)
     .field("lockInvOnDisable", &CursorLock::lockInvOnDisable)
     .field("unlockInvOnDisable", &CursorLock::unlockInvOnDisable);
}

// Each pair is a three-way choice: the first flag wins, the second counts only when the first is
// off, and with neither the setting is left alone. For example, lock and unlock both true with
// only hideCH besides locks the cursor, hides the crosshair and leaves the inventory untouched.
void CursorLock::apply(bool lock, bool unlock, bool showCH, bool hideCH, bool lockInv, bool unlockInv) {
    if (lock)
        MainControl::LockCursor(true);
    else if (unlock)
        MainControl::LockCursor(false);
    if (showCH)
        GuiControl::ShowCrossHair();
    else if (hideCH)
        GuiControl::HideCrossHair();
    if (lockInv)
        InventoryCalls::LockInventory(true);
    else if (unlockInv)
        InventoryCalls::LockInventory(false);
}

void CursorLock::onEnable() {
    if (isActive && runOnEnable && isActiveAndEnabled())
        apply(lockOnEnable, unlockOnEnable, showCrossHairOnEnable, hideCrossHairOnEnable, lockInvOnEnable,
              unlockInvOnEnable);
}

void CursorLock::onDisable() {
    // Unlike onEnable(), this does not ask isActiveAndEnabled(), since a component being disabled
    // may no longer count as active.
    if (isActive && runOnDisable)
        apply(lockOnDisable, unlockOnDisable, showCrossHairOnDisable, hideCrossHairOnDisable, lockInvOnDisable,
              unlockInvOnDisable);
}

}  // namespace tarvex
