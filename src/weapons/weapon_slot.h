#pragma once
// The mount point of the held weapon on the player's camera. Enabled, it registers with the arsenal
// and asks it to re-create the held weapon; with `allowKeyboard` it handles the weapon keys: digits
// select weapons (0 puts the weapon away), Delete with keypad plus / minus shifts the digits by 9,
// Delete with F the development test mode of the held weapon.
#include "platform/core/class_registry.h"

namespace tarvex {

class WeaponFPS;

class WeaponSlot : public Component {
public:
    bool isActive = true;         ///< register with the arsenal when enabled
    bool allowKeyboard = false;   ///< handle the weapon keys

    /// The development test mode: unlimited rounds, no recoil or sway, a fast simple action.
    static void testMode(WeaponFPS& w);

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(ClassInfo<WeaponSlot>& c) {
        c.field("isActive", &WeaponSlot::isActive).field("allowKeyboard", &WeaponSlot::allowKeyboard);
    }
};

}  // namespace tarvex
