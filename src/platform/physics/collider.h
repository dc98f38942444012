#pragma once
// Collision shapes and the colliders made from them: on a body (a compound child keeps its own
// user id), static (no body) or trigger (overlap events, no response).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_types.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;

namespace tarvex::physics {

namespace detail {
struct WorldImpl;
struct RayCollector;
}

/// Triangles for a mesh collider; shared, never changed once built.
struct TriangleMesh {
    std::vector<Vec3> vertices;          ///< m, in the collider's frame
    std::vector<std::uint32_t> indices;  ///< three per triangle
};

enum class ShapeType : std::uint8_t { Box, Sphere, Capsule, Mesh };

/// The geometry of a collider, in its own frame.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vec3 size{1, 1, 1};   ///< Box: full edge lengths, m
    float radius = 0.5f;  ///< Sphere, Capsule: m
    float height = 2.0f;  ///< Capsule: total height along local Y including both caps, m (≥ 2·radius)
    std::shared_ptr<const TriangleMesh> mesh;  ///< Mesh
    /// Mesh: use the convex hull of the vertices. Forced on for a mesh on a dynamic body
    /// (a triangle mesh is static or kinematic only).
    bool convex = false;

    static ShapeDesc box(Vec3 size) { ShapeDesc s; s.type = ShapeType::Box; s.size = size; return s; }
    static ShapeDesc sphere(float radius) { ShapeDesc s; s.type = ShapeType::Sphere; s.radius = radius; return s; }
    static ShapeDesc capsule(float radius, float height) {
        ShapeDesc s; s.type = ShapeType::Capsule; s.radius = radius; s.height = height; return s;
    }
    static ShapeDesc triangleMesh(std::shared_ptr<const TriangleMesh> m, bool convex = false) {
        ShapeDesc s; s.type = ShapeType::Mesh; s.mesh = std::move(m); s.convex = convex; return s;
    }
};

/// Everything a collider is made from. For a collider on a body, `pose` is relative to the
/// body's frame (the object's origin, not the centre of mass); for a static one it is the world pose.
struct ColliderDesc {
    ShapeDesc shape;
    Pose pose;
    bool isTrigger = false;
    std::uint64_t userId = 0;  ///< the wrapper's id; reported in contacts, hits and overlaps
    int layer = 0;             ///< 0..31; a solid collider on a body uses the body's layer instead
    float friction = 0.6f;     ///< Coulomb coefficient, combined by multiplying the two
    float bounciness = 0.0f;   ///< restitution 0..1, combined by multiplying the two
};

/// A collider owned by the PhysicsWorld; created and destroyed through it.
class Collider {
public:
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    std::uint64_t userId() const { return desc_.userId; }
    void setUserId(std::uint64_t id) { desc_.userId = id; }
    const ShapeDesc& shape() const { return desc_.shape; }
    /// The body it belongs to, or null for a static collider.
    RigidBody* body() const { return body_; }
    bool isTrigger() const { return desc_.isTrigger; }
    /// Layer 0..31 (a solid collider on a body reports the body's layer).
    int layer() const;
    /// Sets the layer of a static or trigger collider; for a solid collider on a body use
    /// RigidBody::setLayer (refused here with a log line).
    void setLayer(int layer);
    /// Pose relative to the body (static: world pose).
    const Pose& localPose() const { return desc_.pose; }
    /// Current world pose.
    Pose worldPose() const;
    /// Moves a static collider (teleport). Refused for colliders on a body: move the body.
    void setWorldPose(const Pose& pose);
    /// A disabled collider takes no part in contacts or queries.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    float friction() const { return desc_.friction; }
    void setFriction(float f);
    float bounciness() const { return desc_.bounciness; }
    void setBounciness(float b);
    /// The point of this collider nearest to `point` (world); `point` itself when it is inside
    /// a box, sphere, capsule or convex hull. A triangle mesh gives the nearest surface point.
    Vec3 closestPoint(Vec3 point) const;

private:
    friend struct detail::WorldImpl;
    friend struct detail::RayCollector;
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class CharacterController;
    Collider() = default;
    ~Collider();
    /// Exact entry of the segment from→to into a box, sphere or capsule: fraction along it and
    /// the world normal there. False for meshes, a miss, or a start inside.
    bool exactRayHit(Vec3 from, Vec3 to, float* fraction, Vec3* normal) const;

    detail::WorldImpl* world_ = nullptr;
    ColliderDesc desc_;
    RigidBody* body_ = nullptr;
    btCollisionShape* shape_ = nullptr;            ///< owned
    btTriangleIndexVertexArray* meshArrays_ = nullptr;  ///< owned, for a triangle mesh
    btCollisionObject* object_ = nullptr;          ///< owned: static, trigger or character object
    int childIndex_ = -1;                          ///< index in the body's compound, or -1
    std::uint32_t serial_ = 0;                     ///< creation order; orders contact pairs
    std::size_t index_ = 0;                        ///< in the world's collider list
    bool enabled_ = true;
    bool inWorld_ = false;
    float inscribedRadius_ = 0;                    ///< m, radius of the largest sphere inside
};

}  // namespace tarvex::physics
