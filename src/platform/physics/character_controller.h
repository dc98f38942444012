#pragma once
// A capsule moved by sweeps: walks on ground, stops at walls and slides along them, climbs small
// steps, refuses slopes steeper than its limit. It is kinematic: it pushes nothing by itself.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/physics_types.h"

class btConvexShape;

namespace tarvex::physics {

namespace detail {
struct WorldImpl;
}

struct CharacterDesc {
    Vec3 position;               ///< the controller's origin in the world
    Vec3 center;                 ///< capsule centre relative to the origin, m
    float height = 2.0f;         ///< capsule total height, m (≥ 2·radius)
    float radius = 0.5f;         ///< m
    float stepOffset = 0.3f;     ///< m, the highest step it walks up
    float slopeLimit = 45.0f;    ///< degrees, the steepest ground it walks on
    float skinWidth = 0.01f;     ///< m kept between the capsule and what it touches
    float minMoveDistance = 0.0f;  ///< m, shorter moves are ignored
    std::uint64_t userId = 0;    ///< of its capsule collider (seen by triggers and queries)
    int layer = 0;
};

/// What a move touched.
struct ControllerHit {
    Collider* collider = nullptr;
    RigidBody* body = nullptr;   ///< null for static colliders
    std::uint64_t userId = 0;
    Vec3 point;                  ///< world
    Vec3 normal;                 ///< out of the struck surface
    Vec3 moveDirection;          ///< unit direction of the move part that touched
    float moveLength = 0;        ///< m, length of that move part
};

/// A character controller owned by the PhysicsWorld.
class CharacterController {
public:
    CharacterController(const CharacterController&) = delete;
    CharacterController& operator=(const CharacterController&) = delete;

    /// Moves by `displacement` (m, world) with sliding and step climbing; returns the touched sides.
    /// A disabled controller does not move and returns CollisionNone.
    std::uint8_t move(Vec3 displacement);
    /// Touched the ground (below) during the last move.
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    std::uint8_t collisionFlags() const { return flags_; }
    /// What the last move touched, in order.
    std::span<const ControllerHit> hits() const { return hits_; }
    /// m/s: the last move's real displacement divided by the world's last step length.
    Vec3 velocity() const;

    Vec3 position() const { return position_; }
    /// Teleports the controller (no sweep).
    void setPosition(Vec3 p);
    bool enabled() const { return enabled_; }
    /// A disabled controller is out of the world: no contacts, triggers or query hits.
    void setEnabled(bool on);
    const CharacterDesc& desc() const { return desc_; }
    float height() const { return desc_.height; }
    float radius() const { return desc_.radius; }
    /// Changes the capsule size (e.g. crouching); the bottom stays where it was.
    void setSize(float height, float radius);
    void setStepOffset(float m) { desc_.stepOffset = m < 0 ? 0 : m; }
    void setSlopeLimit(float degrees) { desc_.slopeLimit = degrees; }
    /// Its capsule collider (user id, layer; reported to triggers).
    Collider* collider() const { return collider_; }

private:
    friend struct detail::WorldImpl;
    friend class PhysicsWorld;
    CharacterController() = default;
    ~CharacterController();

    struct Sweep {
        bool hit = false;
        float distance = 0;  // m travelled before touching
        Vec3 point, normal;
        Collider* collider = nullptr;
    };
    Sweep sweep(Vec3 from, Vec3 delta) const;
    void recover();
    void place();
    void record(const Sweep& s, Vec3 dir, float len);
    bool walkable(Vec3 normal) const;
    bool edgeOfGround(const Sweep& s, float maxHeight) const;
    void rebuildShape();

    detail::WorldImpl* world_ = nullptr;
    CharacterDesc desc_;
    Collider* collider_ = nullptr;     ///< owned through the world
    btConvexShape* sweepShape_ = nullptr;  ///< = the collider's shape
    Vec3 position_;
    Vec3 lastDisplacement_;
    std::uint8_t flags_ = CollisionNone;
    bool enabled_ = true;
    std::vector<ControllerHit> hits_;
};

}  // namespace tarvex::physics
