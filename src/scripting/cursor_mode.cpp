/*
 * Sets the cursor lock when the trigger action runs; locking wins if both flags are set, and with
 * neither the cursor is left alone.
 */
#include "scripting/cursor_mode.h"

#include "shell/main_control.h"

namespace tarvex {

TARVEX_COMPONENT(CursorMode);

void CursorMode::describe(ClassInfo<CursorMode>& c) {
    c.base<TriggerActionBase>()
     .field("lockCursor", &CursorMode::lockCursor)
     .field("unLockCursor", &CursorMode::unLockCursor);
}

void CursorMode::action() {
    if (lockCursor)
        MainControl::LockCursor(true);
    else if (unLockCursor)
        MainControl::LockCursor(false);
}

}  // namespace tarvex
