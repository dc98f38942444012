/*
 * Builds a backend hinge from the component's fields and keeps it until the component is destroyed
 * or one of its bodies leaves the simulation. In the second case the physics system clears the
 * pointer, and the next enable builds a new hinge. Building needs the object's body to exist in
 * the physics world, so waiting bodies are made first. Later field changes reach the backend
 * through applySettings().
 */
#include "platform/physics/scene/hinge_joint.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"

namespace tarvex {

TARVEX_COMPONENT(HingeJoint);

void HingeJoint::describe(ClassInfo<HingeJoint>& c) {
    c.field("connectedBody", &HingeJoint::connectedBody).field("anchor", &HingeJoint::anchor)
        .field("axis", &HingeJoint::axis).field("useLimits", &HingeJoint::useLimits)
        .field("minLimit", &HingeJoint::minLimit).field("maxLimit", &HingeJoint::maxLimit)
        .field("useSpring", &HingeJoint::useSpring).field("spring", &HingeJoint::spring)
        .field("damper", &HingeJoint::damper).field("targetPosition", &HingeJoint::targetPosition)
        .field("useMotor", &HingeJoint::useMotor).field("motorTargetVelocity", &HingeJoint::motorTargetVelocity)
        .field("motorForce", &HingeJoint::motorForce).field("breakForce", &HingeJoint::breakForce)
        .field("breakTorque", &HingeJoint::breakTorque);
}

void HingeJoint::start() { build(); }

void HingeJoint::onEnable() {
    // Before start() has run, building is left to it. Afterwards a null joint means the hinge was
    // lost with a body, or was never made, so it is built now.
    if (started() && !joint_) build();
}

void HingeJoint::build() {
    // bodies are made at the first physics step after they appear
    auto& sys = world().system<PhysicsSystem>();
    // Without this, a body enabled in the same frame would still be waiting in the queue and
    // body() would be null.
    sys.realize();
    auto* body = gameObject().getComponent<Rigidbody>();
    if (!body || !body->body()) {
        Log::error("hinge on '" + gameObject().name + "' needs a body on its object");
        return;
    }
    physics::HingeDesc d;
    d.body = body->body();
    d.connectedBody = connectedBody ? connectedBody->body() : nullptr;
    d.anchor = anchor;
    d.axis = axis;
    d.useLimits = useLimits;
    d.limits = {minLimit, maxLimit};
    d.useSpring = useSpring;
    d.spring = {spring, damper, targetPosition};
    d.useMotor = useMotor;
    d.motor = {motorTargetVelocity, motorForce};
    d.breakForce = breakForce;
    d.breakTorque = breakTorque;
    d.userId = PhysicsSystem::idOf(this);
    joint_ = sys.physicsWorld().createHinge(d);
    // Being listed lets the system clear joint_ when it destroys either body; an unlisted hinge
    // would keep a dangling pointer.
    if (joint_) sys.add(*this);
}

void HingeJoint::onDestroy() {
    auto* s = world().findSystem<PhysicsSystem>();
    // Unlisting happens even without a joint, because the list entry outlives a hinge that was
    // lost with its body.
    if (s) s->remove(*this);
    if (!joint_) return;
    if (s) s->physicsWorld().destroyHinge(joint_);
    joint_ = nullptr;
}

float HingeJoint::angle() const { return joint_ ? joint_->angle() : 0; }
float HingeJoint::velocity() const { return joint_ ? joint_->velocity() : 0; }

// Anchor, axis and connected body are not among the settings passed on; they are read when the
// hinge is built.
void HingeJoint::applySettings() {
    if (!joint_) return;
    joint_->setUseLimits(useLimits);
    joint_->setLimits({minLimit, maxLimit});
    joint_->setUseSpring(useSpring);
    joint_->setSpring({spring, damper, targetPosition});
    joint_->setUseMotor(useMotor);
    joint_->setMotor({motorTargetVelocity, motorForce});
    joint_->setBreakForce(breakForce);
    joint_->setBreakTorque(breakTorque);
}

}  // namespace tarvex
