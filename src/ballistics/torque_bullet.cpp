/*
 * Turns a tagged projectile's hit into one impulse on the struck body. onCollisionEnter filters
 * the contact and hands its point, velocity and mass to push, which applies a torque or, with a
 * custom pivot, a force.
 */
#include "ballistics/torque_bullet.h"

#include "platform/core/world.h"
#include "platform/physics/scene/rigidbody.h"

namespace tarvex {

TARVEX_COMPONENT(TorqueBullet);

void TorqueBullet::start() {
    if (!rb) rb = getComponent<Rigidbody>();
}

void TorqueBullet::push(Vec3 point, Vec3 strikerVel, float strikerMass) {
    Rigidbody* body = rb.get();
    // Written as a negated test so that a NaN mass is refused too; the mass divides just below.
    if (!body || !(body->mass > 0)) return;
    const Vec3 c = autoCG ? body->position() + body->rotation() * body->centerOfMass() : body->position();
    const float momentumRatio = strikerMass * strikerVel.length() / body->mass;
    if (GameObject* pivot = customPivot.get()) {
        const Vec3 r = point - pivot->transform().position();
        const float k = intensityCoef * r.length() * momentumRatio;
        // The pivot only supplies the lever length; the impulse itself acts at c.
        body->addForceAtPosition(strikerVel.normalized() * k, c, ForceMode::Impulse);
        return;
    }
    const Vec3 r = point - c;
    const float k = intensityCoef * r.length() * momentumRatio;
    const Vec3 axis = cross(r, strikerVel);
    // A shot straight through c gives no axis to normalise, and so no spin.
    if (axis.length() < 0.00001f) return;
    body->addTorque(axis.normalized() * k, ForceMode::Impulse);
}

void TorqueBullet::onCollisionEnter(const Collision& col) {
    const GameObject* other = col.gameObject.get();
    if (!isActive || !rb || !other || other->tag != tagString || col.contactCount < 1) return;
    // A striker without a Rigidbody counts as massless, which scales the impulse to zero.
    const auto* striker = dynamic_cast<const Rigidbody*>(col.rigidbody.get());
    // the contact's relative velocity is this body's against the striker's: the shot runs the other way
    push(col.contacts[0].point, -col.relativeVelocity, striker ? striker->mass : 0);
}

}  // namespace tarvex
