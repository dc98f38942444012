#pragma once
// Gives a struck body a spin (or, with a custom pivot, a push) proportional to the striking
// projectile's momentum relative to the body's.
#include <string>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"

namespace tarvex {

class Rigidbody;

class TorqueBullet : public Component {
public:
    std::string tagString = "WepProjectile";  ///< tag of striking objects
    bool isActive = true;                     ///< reacts
    float intensityCoef = 1;                  ///< scale of the spin or push
    Ref<Rigidbody> rb;                        ///< own body (the one on this object, found at first run)
    bool autoCG = true;                       ///< pivot at the centre of mass (else the body's position)
    Ref<GameObject> customPivot;              ///< with one: a push along the shot instead of a spin

    /// The reaction to a striker of `strikerMass` kg at `strikerVel` m/s (relative to the body)
    /// meeting it at the world point `point`: an angular impulse (spin) or, with a custom pivot, an
    /// impulse at the pivot point c. Nothing without a body.
    void push(Vec3 point, Vec3 strikerVel, float strikerMass);

    void start() override;
    void onCollisionEnter(const Collision& col) override;

    static void describe(ClassInfo<TorqueBullet>& c) {
        c.field("tagString", &TorqueBullet::tagString).field("isActive", &TorqueBullet::isActive)
            .field("intensityCoef", &TorqueBullet::intensityCoef).field("rb", &TorqueBullet::rb)
            .field("autoCG", &TorqueBullet::autoCG).field("customPivot", &TorqueBullet::customPivot);
    }
};

}  // namespace tarvex
