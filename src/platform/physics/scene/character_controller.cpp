/*
 * Drives a walking capsule in the physics world from a scene object. create() copies the
 * component's settings into a backend character, which is then kept through disabling and enabling
 * until onDestroy. The object's transform decides where the capsule starts: before a step and
 * before each move the capsule is put at the transform if the two differ, and after a move the
 * transform takes the capsule's position. The hits of a move are handed on last, so handlers see
 * the object where it ended up.
 */
#include "platform/physics/scene/character_controller.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"

namespace tarvex {

TARVEX_COMPONENT(CharacterController);

void CharacterController::describe(ClassInfo<CharacterController>& c) {
    c.field("height", &CharacterController::height).field("radius", &CharacterController::radius)
        .field("center", &CharacterController::center).field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit).field("skinWidth", &CharacterController::skinWidth);
}

void CharacterController::create() {
    // Enabling again reuses the existing character, so one component never holds two.
    if (controller_) return;
    physics::CharacterDesc d;
    d.position = transform().position();
    d.center = center;
    d.height = height;
    d.radius = radius;
    d.stepOffset = stepOffset;
    d.slopeLimit = slopeLimit;
    d.skinWidth = skinWidth;
    d.userId = PhysicsSystem::idOf(this);
    d.layer = gameObject().layer;
    controller_ = world().system<PhysicsSystem>().physicsWorld().createCharacter(d);
}

void CharacterController::onEnable() {
    create();
    if (controller_) {
        // A character kept from an earlier enable still has its old position, so it is put at the
        // object before it takes part again.
        controller_->setPosition(transform().position());
        controller_->setEnabled(true);
    }
}

void CharacterController::fixedUpdate() {
    if (!controller_) return;
    const Vec3 here = transform().position();
    const Vec3 cp = controller_->position();
    // The comparison is exact, so an object that has not moved causes no call and any difference,
    // however small, counts as a teleport.
    if (cp.x != here.x || cp.y != here.y || cp.z != here.z) controller_->setPosition(here);
}

void CharacterController::onDisable() {
    if (controller_) controller_->setEnabled(false);
}

void CharacterController::onDestroy() {
    if (!controller_) return;
    // The character is destroyed through the system that made it; if that system is already gone,
    // just the pointer is dropped.
    if (auto* s = world().findSystem<PhysicsSystem>()) s->physicsWorld().destroyCharacter(controller_);
    controller_ = nullptr;
}

int CharacterController::move(Vec3 displacement) {
    // A disabled or not yet created controller does not move and reports no contact.
    if (!controller_ || !isActiveAndEnabled()) return None;
    // the object may have been placed by code since the last move
    Vec3 here = transform().position();
    Vec3 cp = controller_->position();
    if (cp.x != here.x || cp.y != here.y || cp.z != here.z) controller_->setPosition(here);
    std::uint8_t flags = controller_->move(displacement);
    transform().setPosition(controller_->position());
    if (onControllerColliderHit) {
        for (const auto& h : controller_->hits()) {
            ControllerColliderHit hit;
            // The struck id may belong to something that is not a Collider, or to nothing at all;
            // the handler then gets a null collider and a null object.
            hit.collider = dynamic_cast<Collider*>(PhysicsSystem::componentOf(h.userId));
            hit.gameObject = hit.collider ? &hit.collider->gameObject() : nullptr;
            hit.point = h.point;
            hit.normal = h.normal;
            hit.moveDirection = h.moveDirection;
            hit.moveLength = h.moveLength;
            onControllerColliderHit(hit);
        }
    }
    return flags;
}

bool CharacterController::isGrounded() const { return controller_ && controller_->isGrounded(); }
int CharacterController::collisionFlags() const { return controller_ ? static_cast<int>(controller_->collisionFlags()) : 0; }
Vec3 CharacterController::velocity() const { return controller_ ? controller_->velocity() : Vec3{}; }

void CharacterController::setSize(float newHeight, float newRadius) {
    height = newHeight;
    radius = newRadius;
    if (controller_) controller_->setSize(newHeight, newRadius);
}

}  // namespace tarvex
