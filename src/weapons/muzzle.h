#pragma once
// The muzzle flash: each time the weapon activates the muzzle's object, the flash shows for
// `timeFlash` seconds at a random roll (and smoke is created when the shadow quality allows), then
// the muzzle object switches itself off again. A shot while the flash is still on gives no new flash.
#include "platform/core/class_registry.h"

namespace tarvex {

class Muzzle : public Component {
public:
    Ref<GameObject> flash;      ///< the flash mesh or sprite
    float timeFlash = 0.05f;    ///< seconds the flash stays
    float rndRange = 30;        ///< degrees of random roll either way
    float minRange = 45;        ///< degrees of roll added to every flash
    bool fromZero = false;      ///< the roll starts from 0 instead of the flash's current roll
    bool createSmoke = false;
    Template smokePreFab;
    Ref<Transform> smokeParent;
    int smokeMinQual = 3;       ///< smoke only when the shadow quality level is at most this; -1 always

    void onEnable() override;
    /// Shows the flash (and smoke) and restarts the flash routine.
    void run();
    /// Hides the flash, then run().
    void ResetMuzzle();

    static void describe(ClassInfo<Muzzle>& c) {
        c.field("flash", &Muzzle::flash).field("timeFlash", &Muzzle::timeFlash).field("rndRange", &Muzzle::rndRange)
         .field("minRange", &Muzzle::minRange).field("fromZero", &Muzzle::fromZero)
         .field("createSmoke", &Muzzle::createSmoke).field("smokePreFab", &Muzzle::smokePreFab)
         .field("smokeParent", &Muzzle::smokeParent).field("smokeMinQual", &Muzzle::smokeMinQual)
         .method("run", &Muzzle::run).method("ResetMuzzle", &Muzzle::ResetMuzzle);
    }

private:
    Routine flashRoutine();
    RoutineId routine_;
};

}  // namespace tarvex
