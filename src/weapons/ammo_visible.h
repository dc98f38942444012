#pragma once
// The modelled cartridges of a magazine or belt, shown or hidden to match the weapon's count: either
// one object (a magazine) shown as a whole, or a list with one object per round position.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class WeaponFPS;

class AmmoVisible : public Component {
public:
    Ref<WeaponFPS> weaponFPS;          ///< the weapon whose `Ammo` is shown
    Ref<GameObject> ammoVisible;       ///< the single object of single-object mode
    bool arrayMode = false;            ///< use `ammos` instead of the single object
    bool inverseArrayMode = false;     ///< list entries stand for missing rounds
    std::vector<Ref<GameObject>> ammos;  ///< one object per round position, the first fired last
    bool clearWhileReloading = true;   ///< hide the rounds while the weapon reloads

    /// Applies the display rules to the weapon's current count.
    void updateAmmo();
    /// Hides the single object; every list entry is set to `inverseArrayMode`.
    void clearAmmo();

    void onEnable() override;

    static void describe(ClassInfo<AmmoVisible>& c) {
        c.field("weaponFPS", &AmmoVisible::weaponFPS).field("ammoVisible", &AmmoVisible::ammoVisible)
         .field("arrayMode", &AmmoVisible::arrayMode).field("inverseArrayMode", &AmmoVisible::inverseArrayMode)
         .field("ammos", &AmmoVisible::ammos).field("clearWhileReloading", &AmmoVisible::clearWhileReloading)
         .method("updateAmmo", &AmmoVisible::updateAmmo).method("clearAmmo", &AmmoVisible::clearAmmo);
    }
};

}  // namespace tarvex
