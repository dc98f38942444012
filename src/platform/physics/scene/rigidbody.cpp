/*
 * Passes forces, velocities, poses and settings from a game object's component to its simulated
 * body, and answers in that body's place until it exists. Enabling and disabling enter and
 * withdraw the component at the PhysicsSystem, which makes new bodies later, in realize(). Until
 * then velocities and most kinds of force wait in pending fields, while pose changes go straight
 * to the transform. Calls that can change the pose or the settings clear synced_, so the next step
 * does not rely on the cached pose.
 */
#include "platform/physics/scene/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/scene/physics_system.h"

namespace tarvex {

TARVEX_COMPONENT(Rigidbody);

void Rigidbody::describe(ClassInfo<Rigidbody>& c) {
    c.field("mass", &Rigidbody::mass).field("drag", &Rigidbody::drag).field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity).field("isKinematic", &Rigidbody::isKinematic)
        .field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity).field("freezeRotation", &Rigidbody::freezeRotation)
        .method("wakeUp", &Rigidbody::wakeUp).method("sleep", &Rigidbody::sleep);
}

void Rigidbody::onEnable() { world().system<PhysicsSystem>().add(*this); }
void Rigidbody::onDisable() { world().system<PhysicsSystem>().remove(*this); }
// findSystem can give null, so an object destroyed in a world without a physics system simply
// skips the removal.
void Rigidbody::onDestroy() {
    if (auto* s = world().findSystem<PhysicsSystem>()) s->remove(*this);
}

// synced_ is cleared even when there is no body; the new values then just stay in the public
// fields.
void Rigidbody::applySettings() {
    synced_ = false;
    if (!body_) return;
    body_->setMass(mass);
    body_->setLinearDrag(drag);
    body_->setAngularDrag(angularDrag);
    body_->setUseGravity(useGravity);
    body_->setKinematic(isKinematic);
    // Modes 1, 2 and 3 all become Continuous here; only 0 gives Discrete.
    body_->setCollisionDetection(collisionDetectionMode == 0 ? physics::CollisionDetection::Discrete
                                                             : physics::CollisionDetection::Continuous);
    body_->setMaxAngularVelocity(maxAngularVelocity);
    body_->setFreezeRotation(freezeRotation);
}

// Before the body exists this reads back the pending value, so a velocity set early is visible at
// once.
Vec3 Rigidbody::velocity() const { return body_ ? body_->velocity() : pendingVelocity_; }
void Rigidbody::setVelocity(Vec3 v) {
    if (body_) body_->setVelocity(v);
    else {
        pendingVelocity_ = v;
        // The flag tells a velocity set to zero from one that was never set.
        hasPendingVelocity_ = true;
    }
}
Vec3 Rigidbody::angularVelocity() const { return body_ ? body_->angularVelocity() : pendingAngular_; }
void Rigidbody::setAngularVelocity(Vec3 w) {
    if (body_) body_->setAngularVelocity(w);
    else {
        pendingAngular_ = w;
        hasPendingAngular_ = true;
    }
}
Vec3 Rigidbody::position() const { return body_ ? body_->position() : transform().position(); }
Quat Rigidbody::rotation() const { return body_ ? body_->rotation() : transform().rotation(); }

// Gives transform and body the same pose, so neither overrides the other with an old one; without
// a body the transform alone carries it.
void Rigidbody::teleport(Vec3 position, Quat rotation) {
    synced_ = false;
    transform().setPositionAndRotation(position, rotation);
    if (body_) body_->setPose({position, rotation});
}

void Rigidbody::movePosition(Vec3 p) {
    synced_ = false;
    // movePose takes a whole pose, so the body's present rotation goes along with the new
    // position.
    if (body_) body_->movePose({p, body_->rotation()});
    else transform().setPosition(p);
}
void Rigidbody::moveRotation(Quat q) {
    synced_ = false;
    if (body_) body_->movePose({body_->position(), q});
    else transform().setRotation(q);
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    // The last number is the PendingForce kind, and only kind 4 fills in the point. A torque of
    // {0, 3, 0}, for example, is queued with that value, an empty point and kind 2.
    if (body_) body_->addForce(f, backendForceMode(mode));
    else pendingForces_.push_back({f, {}, mode, 0});
}
void Rigidbody::addRelativeForce(Vec3 f, ForceMode mode) {
    if (body_) body_->addRelativeForce(f, backendForceMode(mode));
    else pendingForces_.push_back({f, {}, mode, 1});
}
void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    if (body_) body_->addTorque(t, backendForceMode(mode));
    else pendingForces_.push_back({t, {}, mode, 2});
}
void Rigidbody::addRelativeTorque(Vec3 t, ForceMode mode) {
    if (body_) body_->addRelativeTorque(t, backendForceMode(mode));
    else pendingForces_.push_back({t, {}, mode, 3});
}
void Rigidbody::addForceAtPosition(Vec3 f, Vec3 point, ForceMode mode) {
    if (body_) body_->addForceAtPosition(f, point, backendForceMode(mode));
    else pendingForces_.push_back({f, point, mode, 4});
}
void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float up, ForceMode mode) {
    if (body_) body_->addExplosionForce(force, centre, radius, up, backendForceMode(mode));
}
Vec3 Rigidbody::centerOfMass() const { return body_ ? body_->centerOfMass() : Vec3{}; }
void Rigidbody::setCenterOfMass(Vec3 local) {
    synced_ = false;
    if (body_) body_->setCenterOfMass(local);
}
// The unit tensor is a fixed answer for the time without a body, not a computed inertia.
Vec3 Rigidbody::inertiaTensor() const { return body_ ? body_->inertiaTensor() : Vec3{1, 1, 1}; }
void Rigidbody::setInertiaTensor(Vec3 kgm2) {
    synced_ = false;
    if (body_) body_->setInertiaTensor(kgm2);
}
void Rigidbody::sleep() {
    if (body_) body_->sleep();
}
void Rigidbody::wakeUp() {
    if (body_) body_->wakeUp();
}
bool Rigidbody::isSleeping() const { return body_ && body_->isSleeping(); }

}  // namespace tarvex
