#pragma once
// Locks or unlocks the cursor.
#include "scripting/trigger_action_base.h"

namespace tarvex {

class CursorMode : public TriggerActionBase {
public:
    bool lockCursor = false;
    bool unLockCursor = false;  ///< used when lockCursor is off

    static void describe(ClassInfo<CursorMode>& c);

protected:
    void action() override;
};

}  // namespace tarvex
