#pragma once
// What the physics layer reports to components on contacts and triggers.
#include <array>

#include "platform/math/math.h"
#include "platform/core/object.h"

namespace tarvex {

class GameObject;
class Component;

struct ContactPoint {
    Vec3 point;   ///< world position of the contact
    Vec3 normal;  ///< world normal, pointing from the other collider towards this one
    float separation = 0;
};

/// A solid contact as seen from one side.
struct Collision {
    Ref<GameObject> gameObject;  ///< the other object (the struck child collider's own object)
    Ref<Component> collider;     ///< the other collider
    Ref<Component> rigidbody;    ///< the other body, null for a static collider
    Vec3 relativeVelocity;       ///< velocity of this body relative to the other, before the impact (m/s)
    Vec3 velocity;               ///< this body's velocity during the contact (m/s)
    Vec3 impulse;                ///< total impulse of the contact (N·s)
    std::array<ContactPoint, 4> contacts{};
    int contactCount = 0;
};

}  // namespace tarvex
