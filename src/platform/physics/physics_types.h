#pragma once
// Plain value types of the physics layer: vectors, rotations, poses, modes, query filters and hits.
// Units everywhere: metres, seconds, kilograms, radians unless a name says degrees.
#include <cmath>
#include <cstdint>

namespace tarvex::physics {

class Collider;
class RigidBody;

/// A 3-vector in metres (or m/s, N, ... as the field says).
struct Vec3 {
    float x = 0, y = 0, z = 0;
};

/// A unit quaternion; identity by default.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
};

/// Position and rotation of a body or collider in world space (or relative to its owner).
struct Pose {
    Vec3 position;
    Quat rotation;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return a * s; }
inline Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vec3& operator+=(Vec3& a, Vec3 b) { return a = a + b; }
inline Vec3& operator-=(Vec3& a, Vec3 b) { return a = a - b; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
/// `a` scaled to length 1, or zero when its length is at most 1e-12.
inline Vec3 normalized(Vec3 a) {
    float l = length(a);
    return l > 1e-12f ? a / l : Vec3{};
}
inline bool isFinite(Vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }
inline bool isFinite(Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

/// Hamilton product: the rotation `b` followed by `a`.
inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}
inline Quat conjugate(Quat q) { return {q.w, -q.x, -q.y, -q.z}; }
/// `v` rotated by the unit quaternion `q`.
inline Vec3 rotate(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}
/// Rotation of `radians` about `axis` (normalised here).
inline Quat angleAxis(float radians, Vec3 axis) {
    Vec3 a = normalized(axis);
    float s = std::sin(radians * 0.5f);
    return {std::cos(radians * 0.5f), a.x * s, a.y * s, a.z * s};
}
/// Point `p` given in the frame `pose`, in the outer frame.
inline Vec3 transformPoint(const Pose& pose, Vec3 p) { return pose.position + rotate(pose.rotation, p); }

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
