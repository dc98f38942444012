/*
 * Plays one muzzle flash per activation: onEnable calls run(), which rolls and shows the flash,
 * and a coroutine then deactivates the object, readying it for the next activation.
 */
#include "weapons/muzzle.h"

#include "platform/core/random.h"
#include "platform/core/world.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(Muzzle);

void Muzzle::onEnable() {
    if (gameObject().activeInHierarchy()) run();
}

void Muzzle::run() {
    if (createSmoke && smokePreFab && (smokeMinQual == -1 || smokeMinQual >= SettingsControl::shadowQuality))
        world().instantiate(smokePreFab, transform().position(), transform().rotation(), smokeParent.get());
    if (GameObject* f = flash.get()) {
        Vec3 e = f->transform().localEulerAngles();
        // With the defaults this adds 15 to 75 degrees, on top of the flash's current roll unless
        // fromZero is set.
        e.z = (fromZero ? 0.0f : e.z) + minRange + Random::range(-rndRange, rndRange);
        f->transform().setLocalEulerAngles(e);
        f->setActive(true);
    }
    if (routine_) stopRoutine(routine_);
    routine_ = startRoutine(flashRoutine());
}

void Muzzle::ResetMuzzle() {
    if (GameObject* f = flash.get()) f->setActive(false);
    run();
}

Routine Muzzle::flashRoutine() {
    co_await nextFrame();
    co_await wait(timeFlash);
    co_await nextFrame();
    // Emptied first, so the next run() finds no finished routine to stop.
    routine_ = {};
    gameObject().setActive(false);
}

}  // namespace tarvex
