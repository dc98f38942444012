#pragma once
// Creates a particle effect where a projectile strikes this object, facing out of the surface.
#include <string>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"

namespace tarvex {

class HitParticles : public Component {
public:
    std::string tagString = "WepProjectile";  ///< tag of striking objects
    Template particlePreFab;                  ///< the effect
    Ref<Transform> parentTo;                  ///< parent when not parentToHit (none: top level)
    bool parentToHit = true;                  ///< parent the effect to the striking object

    void onCollisionEnter(const Collision& col) override;

    static void describe(ClassInfo<HitParticles>& c) {
        c.field("tagString", &HitParticles::tagString).field("particlePreFab", &HitParticles::particlePreFab)
            .field("parentTo", &HitParticles::parentTo).field("parentToHit", &HitParticles::parentToHit);
    }
};

}  // namespace tarvex
