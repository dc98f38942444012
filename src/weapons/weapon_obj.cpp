/*
 * Asks the arsenal for the weapon first; when that fails for a template, creates a copy under a
 * mount transform and equips it there.
 */
#include "weapons/weapon_obj.h"

#include "platform/core/world.h"
#include "player/player_fps.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(WeaponObj);

void WeaponObj::giveWeapon() {
    if (wepIndex >= 0) {
        WeaponControl::CreateWeapon(wepIndex, false);
        return;
    }
    if (!weaponPreFab || WeaponControl::CreateWeapon(weaponPreFab)) return;
    // Mount order: the set head, then the selected player, then this object, so h is never null
    // below.
    Transform* h = head ? &head->transform() : nullptr;
    if (!h && PlayerFPS::selectedPlayer) h = &PlayerFPS::selectedPlayer->transform();
    if (!h) h = &transform();
    Vec3 offset;
    if (auto tw = weaponPreFab.read<WeaponFPS>()) {
        const ClassInfoBase* info = tw->classInfo();
        if (const FieldInfo* f = info ? info->findField("inactiveOffSet") : nullptr; f && f->type->kind == FieldKind::Vec3)
            offset = *static_cast<Vec3*>(f->address(tw.get()));
    }
    // The offset is turned by the mount's rotation, so it counts along the mount's own axes.
    GameObject* g = world().instantiate(weaponPreFab, h->position() + h->rotation() * offset, h->rotation(), h);
    if (WeaponFPS* w = g ? g->getComponent<WeaponFPS>() : nullptr) w->equip(true, true);
}

}  // namespace tarvex
