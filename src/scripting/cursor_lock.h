#pragma once
// Sets the cursor lock, the crosshair and the inventory lock when enabled and when disabled.
#include "platform/core/class_registry.h"

namespace tarvex {

class CursorLock : public Component {
public:
    bool isActive = true;
    bool runOnEnable = false;
    bool lockOnEnable = false, unlockOnEnable = false;  ///< lock wins over unlock
    bool showCrossHairOnEnable = false, hideCrossHairOnEnable = false;
    bool lockInvOnEnable = false, unlockInvOnEnable = false;
    bool runOnDisable = false;
    bool lockOnDisable = false, unlockOnDisable = false;
    bool showCrossHairOnDisable = false, hideCrossHairOnDisable = false;
    bool lockInvOnDisable = false, unlockInvOnDisable = false;

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassInfo<CursorLock>& c);

private:
    static void apply(bool lock, bool unlock, bool showCH, bool hideCH, bool lockInv, bool unlockInv);
};

}  // namespace tarvex
