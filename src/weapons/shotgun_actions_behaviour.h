#pragma once
// Ends a bolt or pump action's cycle when an animation state is left: a controller names
// "onStateEnter" / "onStateExit" as enter and exit hooks of the cycling state, and the animator on
// the weapon's object delivers them here.
#include "platform/core/class_registry.h"

namespace tarvex {

class WeaponFPS;

class Shotgun_ActionsBehaviour : public Component {
public:
    bool getComponent = true;  ///< find the weapon on the animated object when none is set
    Ref<WeaponFPS> weapon;

    void onStateEnter();
    /// Calls the weapon's readyBolt().
    void onStateExit();

    static void describe(ClassInfo<Shotgun_ActionsBehaviour>& c) {
        c.field("getComponent", &Shotgun_ActionsBehaviour::getComponent).field("weapon", &Shotgun_ActionsBehaviour::weapon)
         .method("onStateEnter", &Shotgun_ActionsBehaviour::onStateEnter)
         .method("onStateExit", &Shotgun_ActionsBehaviour::onStateExit);
    }

private:
    void find();
};

}  // namespace tarvex
