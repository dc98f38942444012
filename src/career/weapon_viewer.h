#pragma once
// The inspection screen of a weapon slot: buy the weapon, buy a pack of its ammunition, or carry
// it into the drills. Leaving the screen after a purchase or selection quick-saves when the career
// saves automatically.
#include "platform/core/class_registry.h"

namespace tarvex {

class Wep_Inspect : public Component {
public:
    static inline Wep_Inspect* current = nullptr;
    Ref<GameObject> buyButton, selectButton, buyAmmoButton;
    bool saveOnDisable = false;  ///< something was bought or selected since the screen opened

    void buyWep();
    void buyAmmo();
    void selectWep();
    /// The buttons that fit the current slot: buy for a weapon not owned, select and (unless its
    /// rounds are unlimited) buy-ammunition for an owned one.
    void refresh();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<Wep_Inspect>& c);
};

}  // namespace tarvex
