/*
 * Connects collider components to the physics system and turns their fields into backend shapes.
 * Enabling queues a collider there, and the system calls shape() with the object's absolute world
 * scale when it builds the backend object. Disabling or destroying takes it out again. The system
 * also fills in the backend pointer and the owning body that the queries here read.
 */
#include "platform/physics/scene/collider.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"

namespace tarvex {

TARVEX_COMPONENT(BoxCollider);
TARVEX_COMPONENT(SphereCollider);
TARVEX_COMPONENT(CapsuleCollider);
TARVEX_COMPONENT(MeshCollider);

void Collider::describe(ClassInfo<Collider>& c) {
    c.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center).field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
}
void BoxCollider::describe(ClassInfo<BoxCollider>& c) { c.base<Collider>().field("size", &BoxCollider::size); }
void SphereCollider::describe(ClassInfo<SphereCollider>& c) { c.base<Collider>().field("radius", &SphereCollider::radius); }
void CapsuleCollider::describe(ClassInfo<CapsuleCollider>& c) {
    c.base<Collider>().field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}
void MeshCollider::describe(ClassInfo<MeshCollider>& c) { c.base<Collider>().field("convex", &MeshCollider::convex); }

void Collider::onEnable() { world().system<PhysicsSystem>().add(*this); }
void Collider::onDisable() { world().system<PhysicsSystem>().remove(*this); }
void Collider::onDestroy() {
    // The system may be gone before the component, so it is looked up and tested; removing a
    // collider that onDisable already removed does nothing more.
    if (auto* s = world().findSystem<PhysicsSystem>()) s->remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return body_.get(); }

Vec3 Collider::closestPoint(Vec3 point) const {
    // Before the backend collider exists there is no surface to measure against, so the point
    // comes back unchanged.
    if (!collider_) return point;
    return collider_->closestPoint(point);
}

physics::ShapeDesc BoxCollider::shape(Vec3 s) const { return physics::ShapeDesc::box(scale(size, s)); }

physics::ShapeDesc SphereCollider::shape(Vec3 s) const {
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives
    // 1.5.
    return physics::ShapeDesc::sphere(radius * std::max({s.x, s.y, s.z}));
}

physics::ShapeDesc CapsuleCollider::shape(Vec3 s) const {
    float r = radius * std::max(s.x, s.z);
    // The height covers both caps, so it cannot be less than two radii: radius 0.5 and height 2 at
    // scale (1, 0.25, 1) give max(0.5, 1) = 1, a plain sphere.
    float h = std::max(height * s.y, 2 * r);
    return physics::ShapeDesc::capsule(r, h);
}

physics::ShapeDesc MeshCollider::shape(Vec3 s) const {
    // With no mesh set, a 1 cm box stands in so that the collider still has a valid shape.
    if (!mesh) return physics::ShapeDesc::box({0.01f, 0.01f, 0.01f});
    if (s.x == 1 && s.y == 1 && s.z == 1) return physics::ShapeDesc::triangleMesh(mesh, convex);
    // The mesh is shared and const, so scaling works on a copy; at scale 1 the original is used
    // and no copy is made.
    auto scaled = std::make_shared<physics::TriangleMesh>(*mesh);
    for (auto& v : scaled->vertices) v = {v.x * s.x, v.y * s.y, v.z * s.z};
    return physics::ShapeDesc::triangleMesh(scaled, convex);
}

}  // namespace tarvex
