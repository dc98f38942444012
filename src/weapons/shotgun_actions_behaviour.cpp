/*
 * Looks up the weapon on entry, and again on exit if none is set yet, so readyBolt() is skipped
 * only when neither finds one.
 */
#include "weapons/shotgun_actions_behaviour.h"

#include "platform/core/game_object.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(Shotgun_ActionsBehaviour);

void Shotgun_ActionsBehaviour::find() {
    if (!weapon && getComponent) weapon = gameObject().getComponent<WeaponFPS>();
}

void Shotgun_ActionsBehaviour::onStateEnter() { find(); }

void Shotgun_ActionsBehaviour::onStateExit() {
    find();
    if (WeaponFPS* w = weapon.get()) w->readyBolt();
}

}  // namespace tarvex
