#pragma once
// Plain value types of the physics layer: poses, modes, query filters and hits.
// Units everywhere: metres, seconds, kilograms, radians unless a name says degrees.
#include <cstdint>

#include "platform/math/math.h"

namespace tarvex::physics {

class Collider;
class RigidBody;

/// Position and rotation of a body or collider in world space (or relative to its owner).
struct Pose {
    Vec3 position;
    Quat rotation;
};

/// Point `p` given in the frame `pose`, in the outer frame.
inline Vec3 transformPoint(const Pose& pose, Vec3 p) { return pose.position + pose.rotation * p; }

/// How a force or torque acts (the usual game-engine modes).
enum class ForceMode : std::uint8_t {
    Force,           ///< N (or N·m): spread over the next step, divided by mass (inertia)
    Acceleration,    ///< m/s² (rad/s²): spread over the next step, mass (inertia) ignored
    Impulse,         ///< N·s (N·m·s): instant change of momentum
    VelocityChange,  ///< m/s (rad/s): instant change of velocity, mass ignored
};

/// Collision detection of a body.
enum class CollisionDetection : std::uint8_t {
    Discrete,               ///< contacts found at the end of each step only
    Continuous,             ///< swept: a fast body cannot pass through thin colliders
    ContinuousDynamic,      ///< same as Continuous here
    ContinuousSpeculative,  ///< same as Continuous here
};

/// Whether a query sees trigger colliders.
enum class QueryTriggers : std::uint8_t { UseGlobal, Ignore, Collide };

/// Sides touched by a character controller's move (bit set).
enum CollisionFlags : std::uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

/// Which colliders a query considers.
struct QueryFilter {
    std::uint32_t layerMask = 0xFFFFFFFFu;           ///< bit n = layer n is seen
    QueryTriggers triggers = QueryTriggers::UseGlobal;
    const RigidBody* ignoreBody = nullptr;           ///< its colliders are not seen
    const Collider* ignoreCollider = nullptr;        ///< not seen
};

/// One hit of a ray, line or sphere cast.
struct RaycastHit {
    Vec3 point;                  ///< where the surface was struck (world)
    Vec3 normal;                 ///< surface normal there, pointing out of the struck collider
    float distance = 0;          ///< m along the cast direction from its origin
    Collider* collider = nullptr;
    RigidBody* body = nullptr;   ///< null for a static collider
    std::uint64_t userId = 0;    ///< the struck collider's user id
};

}  // namespace tarvex::physics
