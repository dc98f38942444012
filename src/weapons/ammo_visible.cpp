#include "weapons/ammo_visible.h"

#include "platform/core/game_object.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(AmmoVisible);

namespace {
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get(); o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void AmmoVisible::onEnable() {
    if (weaponFPS && (arrayMode || ammoVisible)) updateAmmo();
}

void AmmoVisible::clearAmmo() {
    show(ammoVisible, false);
    if (arrayMode)
        for (const auto& a : ammos) show(a, inverseArrayMode);
}

void AmmoVisible::updateAmmo() {
    const WeaponFPS* w = weaponFPS.get();
    if (!w) return;
    if (clearWhileReloading && w->isReloading) {
        clearAmmo();
        return;
    }
    const int a = w->Ammo();
    if (arrayMode) {
        // the chambered round is not in the magazine, unless a closed bolt is held back on it
        const bool inChamber = w->extraBulletChamber && w->isChambered && !(w->isLocked && !w->openBolt);
        const int k = inChamber ? a - 1 : a;
        const int n = static_cast<int>(ammos.size());
        for (int j = 0; j < n; ++j) {
            // an empty weapon shows no round (the position rule alone would still show entry 0)
            const bool present = a > 0 && (a >= n || j <= k);
            show(ammos[static_cast<size_t>(j)], inverseArrayMode ? !present : present);
        }
        return;
    }
    show(ammoVisible, a > 1 || (a == 1 && (!w->isChambered || w->isLocked)));
}

}  // namespace tarvex
