#pragma once
// A scripted action that hands the player a weapon: by arsenal index, or from a weapon template
// created at the player's head when the arsenal cannot create it by name; then it adjusts the
// inventory (removes and adds item ids, shows and flashes the last slot, selects an item).
//
// Until the trigger-action base exists this is a plain component: `run()` starts the action, a
// running one is restarted, and `finished` is set one frame after the action ends.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class WeaponObj : public Component {
public:
    float waitTime = 0;             ///< seconds before the action (the base's wait)
    int wepIndex = -1;              ///< arsenal weapon index; negative: use weaponPreFab
    Template weaponPreFab;          ///< a WeaponFPS template
    Ref<GameObject> head;           ///< where a template weapon is mounted; default the player's
    std::vector<int> removeInvObjs;  ///< inventory ids taken away
    std::vector<int> addInvObjs;     ///< inventory ids given
    bool showSlots = true;           ///< the inventory shows its last page after adding
    bool flashSlots = true;          ///< and flashes its last slot
    int invAutoSelect = 0;           ///< inventory id selected afterwards; 0 none
    bool finished = false;           ///< the last run has ended

    /// Starts the action (restarting a running one).
    void run();
    /// The action itself: wait, give the weapon, adjust the inventory, finish a frame later.
    Routine action();

    static void describe(ClassInfo<WeaponObj>& c) {
        c.field("waitTime", &WeaponObj::waitTime).field("wepIndex", &WeaponObj::wepIndex)
         .field("weaponPreFab", &WeaponObj::weaponPreFab).field("head", &WeaponObj::head)
         .field("removeInvObjs", &WeaponObj::removeInvObjs).field("addInvObjs", &WeaponObj::addInvObjs)
         .field("showSlots", &WeaponObj::showSlots).field("flashSlots", &WeaponObj::flashSlots)
         .field("invAutoSelect", &WeaponObj::invAutoSelect)
         .method("run", &WeaponObj::run).method("action", &WeaponObj::action);
    }

private:
    void giveWeapon();
    RoutineId running_;
};

}  // namespace tarvex
