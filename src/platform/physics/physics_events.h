#pragma once
// What a physics step reports: contact and trigger events per collider pair, joint breaks.
#include <cstdint>

#include "platform/physics/physics_types.h"

namespace tarvex::physics {

class HingeJoint;

/// One contact point of a pair.
struct ContactPoint {
    Vec3 point;            ///< world position on the surface of B (for a swept hit: where A struck B)
    Vec3 normal;           ///< unit normal out of B towards A
    float separation = 0;  ///< m; negative when the colliders overlap
};

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

/// A change or continuation of touching between two colliders, gathered after a step.
/// Pairs are ordered by collider creation; `flipped()` gives the view from B.
struct ContactEvent {
    static constexpr int kMaxPoints = 4;

    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;               ///< an overlap with a trigger collider (no response)
    bool swept = false;                 ///< found by the swept test of a fast body (points[0] is its hit)
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    RigidBody* bodyA = nullptr;         ///< null when A is static
    RigidBody* bodyB = nullptr;
    std::uint64_t userIdA = 0;          ///< collider user ids (a compound's child keeps its own)
    std::uint64_t userIdB = 0;
    std::uint64_t bodyUserIdA = 0;      ///< body user ids, 0 for static colliders
    std::uint64_t bodyUserIdB = 0;
    Vec3 relativeVelocity;              ///< m/s, velocity of A minus velocity of B before the step
    Vec3 velocityA;                     ///< m/s, A's velocity after the step (during the contact)
    Vec3 velocityB;
    int pointCount = 0;                 ///< 0 for Exit events
    ContactPoint points[kMaxPoints];

    /// The same event seen from B: A and B swapped, normals and relative velocity negated.
    ContactEvent flipped() const;
};

/// A hinge whose force or torque went past its break limit in the last step; the joint is now
/// broken (inactive) but still owned by the world until destroyed.
struct JointBreakEvent {
    HingeJoint* joint = nullptr;
    std::uint64_t userId = 0;
    float force = 0;   ///< N, constraint force at the break
    float torque = 0;  ///< N·m, constraint torque about the anchor at the break
};

}  // namespace tarvex::physics
