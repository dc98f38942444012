#pragma once
#include <cstdint>
// Colliders on game objects: part of the nearest body among the object and its parents (a compound
// keeps each child's own object and tag), or static, or a trigger volume.
#include <memory>

#include "platform/core/class_registry.h"

namespace tarvex {

namespace physics {
class Collider;
struct TriangleMesh;
struct ShapeDesc;
}  // namespace physics

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;               ///< m, in the object's frame
    float friction = 0.6f;
    float bounciness = 0;

    /// The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The point of the collider nearest to `point` (the point itself when inside).
    Vec3 closestPoint(Vec3 point) const;
    physics::Collider* backend() const { return collider_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<Collider>& c);
    /// The shape in the object's frame, scaled by its world scale.
    virtual physics::ShapeDesc shape(Vec3 scale) const = 0;

private:
    friend class PhysicsSystem;
    physics::Collider* collider_ = nullptr;
    Ref<Rigidbody> body_;
    std::size_t slot_ = SIZE_MAX;  ///< index in the physics system's collider list (SIZE_MAX: none)
    std::size_t pendingSlot_ = SIZE_MAX;  ///< index in the physics system's list of colliders to make
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  ///< m, full edge lengths
    physics::ShapeDesc shape(Vec3 scale) const override;
    static void describe(ClassInfo<BoxCollider>& c);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  ///< m
    physics::ShapeDesc shape(Vec3 scale) const override;
    static void describe(ClassInfo<SphereCollider>& c);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  ///< m
    float height = 2;     ///< m, along the object's up axis, caps included
    physics::ShapeDesc shape(Vec3 scale) const override;
    static void describe(ClassInfo<CapsuleCollider>& c);
};

/// Triangles set by code (meshes are built from primitives); convex on a moving body.
class MeshCollider : public Collider {
public:
    bool convex = false;
    std::shared_ptr<const physics::TriangleMesh> mesh;
    physics::ShapeDesc shape(Vec3 scale) const override;
    static void describe(ClassInfo<MeshCollider>& c);
};

}  // namespace tarvex
