#pragma once
// A spent casing or an ejected live round: thrown out along its up axis with a spin when it first
// runs, destroyed after `lifeSpam` seconds (never when that is 0).
//
// Until physics bodies exist the casing carries its own velocity and falls under gravity; once a
// body is wired (`bulletRB`), the throw goes to the body instead.
#include "platform/core/class_registry.h"

namespace tarvex {

class Capsule : public Component {
public:
    float lifeTime = 0;              ///< seconds since it first ran
    float upVel = 10;                ///< m/s along its up axis
    float angVel = 30;               ///< rad/s scale of the spin
    float maxAngularVelocity = 50;   ///< rad/s
    float randomFactor = 1;          ///< both throws scale by 1 + uniform [0, randomFactor]
    float lifeSpam = 10;             ///< seconds; 0 keeps it
    Vec3 angularVel{-1, 0, 0};       ///< local spin axis
    Vec3 velocity;                   ///< m/s, world space
    Vec3 angularVelocity;            ///< rad/s, world space

    void start() override;
    void update() override;

    static void describe(ClassInfo<Capsule>& c) {
        c.field("upVel", &Capsule::upVel).field("angVel", &Capsule::angVel)
         .field("maxAngularVelocity", &Capsule::maxAngularVelocity).field("randomFactor", &Capsule::randomFactor)
         .field("lifeSpam", &Capsule::lifeSpam).field("angularVel", &Capsule::angularVel);
    }
};

}  // namespace tarvex
