/*
 * Ties a camera mount to the arsenal and turns key presses into arsenal calls. Enabling registers
 * the slot before asking for an update, and disabling withdraws it. The per-frame key handling
 * keeps no state here: the digit offset lives in the current arsenal.
 */
#include "weapons/weapon_slot.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "player/inputs.h"
#include "shell/snd_control.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(WeaponSlot);

void WeaponSlot::onEnable() {
    if (!isActive) return;
    WeaponControl::SetSlot(this);
    WeaponControl::UpdateWeapon();
}

void WeaponSlot::onDisable() { WeaponControl::ClearSlot(this); }

void WeaponSlot::testMode(WeaponFPS& w) {
    w.ammo = 99999;
    // The arsenal keeps its own round count, so it is raised together with the weapon's.
    if (WeaponControl* wc = WeaponControl::current; wc && w.useControl) wc->setAmmoAt(wc->currentIndex, 99999);
    w.recoilMin = w.recoilMax = w.recoilRotMin = w.recoilRotMax = Vec3{};
    w.boltMode = w.doubleAction = w.allowDA = false;
    w.singleAction = w.singleShot = w.autoShot = true;
    w.aim = w.freqAim = w.amplitude = w.freq = 0;
    w.isChambered = true;
    w.isShot = false;
    w.isHammer = true;
    w.isLocked = false;
    w.rpmFire = 1000;
    // Each use flips the fire mode: 3 becomes 1, and any other value becomes 3.
    w.selectedFireMode = w.selectedFireMode == 3 ? 1 : 3;
    SndControl::PlaySndGui(0, 1);
}

void WeaponSlot::update() {
    if (!allowKeyboard) return;
    const Input& in = input();
    const bool del = in.getKey(KeyCode::Delete);
    // F must go down this frame while Delete is already held; End held as well picks the other
    // branch.
    if (in.getKeyDown(Inputs::F) && del) {
        if (!in.getKey(KeyCode::End)) {
            if (WeaponControl* wc = WeaponControl::current)
                if (WeaponFPS* w = wc->currentWeapon.get()) testMode(*w);
        } else {
            // the narrow field of view belongs to the camera control
            Log::info("WeaponSlot: field of view 6 requested");
        }
    }
    if (in.getKeyDown(KeyCode::Alpha0)) WeaponControl::CreateWeapon(0, false);
    for (int d = 1; d <= 9; ++d) {
        if (!in.getKeyDown(static_cast<int>(KeyCode::Alpha0) + d)) continue;
        // With an offset of 9, digit 3 asks for weapon 12; without an arsenal the offset counts as
        // 0.
        const int offset = WeaponControl::current ? WeaponControl::current->offSetKey : 0;
        WeaponControl::CreateWeapon(offset + d, false);
    }
    if (del && WeaponControl::current) {
        int& off = WeaponControl::current->offSetKey;
        if (in.getKeyDown(KeyCode::KeypadPlus)) {
            off += 9;
            SndControl::PlaySndGui(0, 1);
        }
        if (in.getKeyDown(KeyCode::KeypadMinus)) {
            // Stops at 0, so digits 1 to 9 never map to an index below 1.
            off = std::max(0, off - 9);
            SndControl::PlaySndGui(0, 1);
        }
    }
}

}  // namespace tarvex
