#pragma once
// A spent casing or an ejected live round: a small physics body thrown out along its up axis with a
// spin when it first runs, so it lands, bounces and rolls on what it meets; destroyed after
// `lifeSpam` seconds (never when that is 0). Once it has lain still for a moment its body is held
// where it lies (small bodies creep on a floor for ever, and a held one costs nothing to simulate). At most `kMaxLive` casings are about at once: a new one
// removes the oldest still there.
//
// The templates put the casing on the casings layer, which the scene's collision matrix keeps
// apart from the player and the projectiles.
#include <array>

#include "platform/core/class_registry.h"
#include "platform/physics/scene/rigidbody.h"

namespace tarvex {

class Capsule : public Component {
public:
    /// Casings about at once, over every weapon.
    static constexpr int kMaxLive = 48;
    /// Layer of the casing templates.
    static constexpr int kLayer = 10;

    Ref<Rigidbody> bulletRB;         ///< its physics body; its own object's (made if missing) when empty
    float lifeTime = 0;              ///< seconds since it first ran
    float upVel = 10;                ///< m/s along its up axis
    float angVel = 30;               ///< rad/s scale of the spin
    float maxAngularVelocity = 50;   ///< rad/s
    float randomFactor = 1;          ///< both throws scale by 1 + uniform [0, randomFactor]
    float lifeSpam = 10;             ///< seconds; 0 keeps it
    Vec3 angularVel{-1, 0, 0};       ///< local spin axis

    void awake() override;
    void start() override;
    void update() override;

    static void describe(ClassInfo<Capsule>& c) {
        c.field("bulletRB", &Capsule::bulletRB).field("upVel", &Capsule::upVel).field("angVel", &Capsule::angVel)
         .field("maxAngularVelocity", &Capsule::maxAngularVelocity).field("randomFactor", &Capsule::randomFactor)
         .field("lifeSpam", &Capsule::lifeSpam).field("angularVel", &Capsule::angularVel);
    }

private:
    // the casings about, oldest first from `nextLive_`; a destroyed one reads as null
    static inline std::array<Ref<Capsule>, kMaxLive> live_{};
    static inline int nextLive_ = 0;
    float stillFor_ = 0;  // seconds it has lain still
};

}  // namespace tarvex
