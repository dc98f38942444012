#pragma once
// A scripted action that hands the player a weapon: by arsenal index, or from a weapon template
// created at the player's head when the arsenal cannot create it by name; then it adjusts the
// inventory (removes and adds item ids, shows and flashes the last slot, selects an item).
#include <vector>

#include "scripting/trigger_action_base.h"

namespace tarvex {

class WeaponObj : public TriggerActionBase {
public:
    int wepIndex = -1;              ///< arsenal weapon index; negative: use weaponPreFab
    Template weaponPreFab;          ///< a WeaponFPS template
    Ref<GameObject> head;           ///< where a template weapon is mounted; default the player's
    std::vector<int> removeInvObjs;  ///< inventory ids taken away
    std::vector<int> addInvObjs;     ///< inventory ids given
    bool showSlots = true;           ///< the inventory shows its last page after adding
    bool flashSlots = true;          ///< and flashes its last slot
    int invAutoSelect = 0;           ///< inventory id selected afterwards; 0 none

    static void describe(ClassInfo<WeaponObj>& c) {
        c.base<TriggerActionBase>().field("wepIndex", &WeaponObj::wepIndex)
         .field("weaponPreFab", &WeaponObj::weaponPreFab).field("head", &WeaponObj::head)
         .field("removeInvObjs", &WeaponObj::removeInvObjs).field("addInvObjs", &WeaponObj::addInvObjs)
         .field("showSlots", &WeaponObj::showSlots).field("flashSlots", &WeaponObj::flashSlots)
         .field("invAutoSelect", &WeaponObj::invAutoSelect);
    }

protected:
    /// Gives the weapon; the inventory steps (remove, add, show and flash slots, select) act on the
    /// inventory's item list, which comes with the inventory.
    void action() override { giveWeapon(); }

private:
    void giveWeapon();
};

}  // namespace tarvex
