#pragma once
// A one-off particle effect as a scene object: each time it is shown it emits one burst of its
// kind along its forward axis, and its object is destroyed `lifeTime` seconds after creation.
// Headless worlds draw nothing; `bursts` still counts.
#include "platform/core/class_registry.h"

namespace tarvex {

class ParticleBurst : public Component {
public:
    int kind = 3;         ///< 0 muzzle flash, 1 smoke, 2 dust, 3 sparks
    float lifeTime = 1;   ///< s until the object is destroyed; below 0 it stays
    int bursts = 0;       ///< bursts emitted so far

    void awake() override;
    void onEnable() override;

    static void describe(ClassInfo<ParticleBurst>& c) {
        c.field("kind", &ParticleBurst::kind).field("lifeTime", &ParticleBurst::lifeTime);
    }
};

}  // namespace tarvex
