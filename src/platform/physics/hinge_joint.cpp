// Hinges as six-degree constraints with one free angle: limits, an implicit spring, a motor,
// and break limits checked against the force and torque the solver applied.
#include "platform/physics/hinge_joint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics {

using detail::fromBt;
using detail::logWarn;
using detail::toBt;

namespace {
// Degrees to radians. The public interface works in degrees while Bullet's angles and speeds are
// in radians, so values going in are multiplied by this and values read back are divided by it.
constexpr float kDeg = 3.14159265f / 180.0f;
constexpr int kHingeDof = 5;  // angular Z of the constraint frames carries the hinge axis
// Bullet measures the free angle with the opposite sign to the right-hand turn of our body about
// the axis; every angle and speed crosses the boundary negated.
constexpr float kSign = -1.0f;

// Builds a right-handed frame whose third column is `axis`, which must be unit length or the
// projection below leaves x skewed. The helper vector switches to Y once the axis is within about
// 26° of X, where projecting X would leave almost nothing to normalise. For axis (1,0,0), x
// becomes (0,1,0) and y becomes (0,0,1).
btMatrix3x3 basisWithZ(Vec3 axis) {
    btVector3 z = toBt(axis);
    btVector3 x = std::fabs(z.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    x = (x - z * z.dot(x)).normalized();
    btVector3 y = z.cross(x);
    // The constructor takes its numbers row by row, so x, y and z end up as columns.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}
}  // namespace

// The constraint must already be out of the Bullet world here; destroyHinge and checkJointBreaks
// both take it out first.
HingeJoint::~HingeJoint() {
    delete constraint_;
    delete feedback_;
}

// Bullet caches the joint frames and angles, so they are recomputed from the current body poses
// before reading.
float HingeJoint::angle() const {
    constraint_->calculateTransforms();
    return kSign * constraint_->getAngle(2) / kDeg;
}

// Projects the relative spin of the two bodies on the hinge axis. No kSign here: the value comes
// from the bodies' own angular velocities, not from Bullet's joint angle.
float HingeJoint::velocity() const {
    constraint_->calculateTransforms();
    btVector3 axis = constraint_->getCalculatedTransformB().getBasis().getColumn(2);
    btVector3 w = desc_.body->rb_->getAngularVelocity();
    if (desc_.connectedBody) w -= desc_.connectedBody->rb_->getAngularVelocity();
    return w.dot(axis) / kDeg;
}

void HingeJoint::setUseLimits(bool on) { desc_.useLimits = on; apply(); }
void HingeJoint::setLimits(const JointLimits& l) { desc_.limits = l; apply(); }
void HingeJoint::setUseSpring(bool on) { desc_.useSpring = on; apply(); }
void HingeJoint::setSpring(const JointSpring& s) { desc_.spring = s; apply(); }
void HingeJoint::setUseMotor(bool on) { desc_.useMotor = on; apply(); }
void HingeJoint::setMotor(const JointMotor& m) { desc_.motor = m; apply(); }

void HingeJoint::setBreakForce(float n) {
    // Written as a negated test so that NaN is refused too; the previous limit stays in force.
    if (!(n > 0)) {
        logWarn("HingeJoint::setBreakForce: must be > 0 N (infinity: unbreakable), got %g", double(n));
        return;
    }
    desc_.breakForce = n;
}

void HingeJoint::setBreakTorque(float nm) {
    if (!(nm > 0)) {
        logWarn("HingeJoint::setBreakTorque: must be > 0 N·m (infinity: unbreakable), got %g", double(nm));
        return;
    }
    desc_.breakTorque = nm;
}

void HingeJoint::wakeBodies() {
    desc_.body->rb_->activate(true);
    if (desc_.connectedBody) desc_.connectedBody->rb_->activate(true);
}

// Pushes the whole description into the constraint, so a setter only has to change desc_ and call
// this. Equal lower and upper limits lock a degree of freedom: all three linear ones and angular X
// and Y stay at zero, leaving only Z to turn.
void HingeJoint::apply() {
    auto* c = constraint_;
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    if (desc_.useLimits) {
        float lo = kSign * std::clamp(desc_.limits.min, -180.0f, 180.0f) * kDeg;
        float hi = kSign * std::clamp(desc_.limits.max, -180.0f, 180.0f) * kDeg;
        // Negating reverses the order: limits of -30 and 90 become 30 and -90, swapped to -90..30.
        // Left unswapped, lower above upper would mean a free hinge.
        if (lo > hi) std::swap(lo, hi);
        c->setAngularLowerLimit(btVector3(0, 0, lo));
        c->setAngularUpperLimit(btVector3(0, 0, hi));
    } else {
        c->setAngularLowerLimit(btVector3(0, 0, 1));  // lower above upper: free
        c->setAngularUpperLimit(btVector3(0, 0, -1));
    }
    c->enableSpring(kHingeDof, desc_.useSpring);
    if (desc_.useSpring) {
        c->setStiffness(kHingeDof, std::max(desc_.spring.spring, 0.0f));
        c->setDamping(kHingeDof, std::max(desc_.spring.damper, 0.0f));
        c->setEquilibriumPoint(kHingeDof, kSign * desc_.spring.targetPosition * kDeg);
    }
    c->enableMotor(kHingeDof, desc_.useMotor);
    if (desc_.useMotor) {
        c->setTargetVelocity(kHingeDof, kSign * desc_.motor.targetVelocity * kDeg);
        c->setMaxMotorForce(kHingeDof, std::max(desc_.motor.force, 0.0f));
    }
    // A sleeping body would not react to the new settings.
    wakeBodies();
}

HingeJoint* PhysicsWorld::createHinge(const HingeDesc& d) {
    auto& w = *impl_;
    if (!d.body) {
        logWarn("createHinge: body is required");
        return nullptr;
    }
    if (d.body == d.connectedBody) {
        logWarn("createHinge: body and connectedBody must differ");
        return nullptr;
    }
    if (!isFinite(d.anchor) || !isFinite(d.axis) || length(d.axis) < 1e-6f) {
        logWarn("createHinge: anchor must be finite and axis non-zero");
        return nullptr;
    }
    auto* h = new HingeJoint();
    h->world_ = &w;
    h->desc_ = d;
    h->desc_.axis = normalize(d.axis);
    // Zero, negative or NaN limits mean unbreakable here, whereas the setters refuse them.
    if (!(h->desc_.breakForce > 0)) h->desc_.breakForce = std::numeric_limits<float>::infinity();
    if (!(h->desc_.breakTorque > 0)) h->desc_.breakTorque = std::numeric_limits<float>::infinity();
    RigidBody* b = d.body;
    // a jointed body stays in Bullet's world, where its constraint is solved
    for (RigidBody* jb : {d.body, d.connectedBody}) {
        if (!jb) continue;
        ++jb->joints_;
        w.setFlyer(jb, false);
    }
    // the hinge frame in the body's centre-of-mass frame; Bullet's "B" is our body so that the
    // angle reads as the body's turn relative to the connected body (or the world)
    btTransform frameB(basisWithZ(h->desc_.axis), toBt(d.anchor - b->com_));
    if (d.connectedBody) {
        // Places frame A exactly where frame B is in the world now, so the angle starts at zero
        // and limits count from this pose.
        btTransform frameA = d.connectedBody->rb_->getWorldTransform().inverse() * b->rb_->getWorldTransform() * frameB;
        h->constraint_ = new btGeneric6DofSpring2Constraint(*d.connectedBody->rb_, *b->rb_, frameA, frameB, RO_XYZ);
    } else {
        h->constraint_ = new btGeneric6DofSpring2Constraint(*b->rb_, frameB, RO_XYZ);
    }
    h->feedback_ = new btJointFeedback();
    h->constraint_->setJointFeedback(h->feedback_);
    h->constraint_->enableFeedback(true);
    h->apply();
    // The second argument turns off collisions between the two linked bodies.
    w.world.addConstraint(h->constraint_, true);
    h->inWorld_ = true;
    w.hinges.push_back(h);
    return h;
}

void PhysicsWorld::destroyHinge(HingeJoint* h) {
    if (!h) return;
    auto& w = *impl_;
    // A broken hinge has already left the Bullet world, but it still holds its joints_ counts,
    // which are released below either way. Both bodies must therefore outlive the hinge.
    if (h->inWorld_) {
        w.world.removeConstraint(h->constraint_);
        h->wakeBodies();
    }
    for (RigidBody* jb : {h->desc_.body, h->desc_.connectedBody})
        if (jb) --jb->joints_;
    w.hinges.erase(std::find(w.hinges.begin(), w.hinges.end(), h));
    auto& br = w.breaks;
    // Drops pending break events that would otherwise point at the deleted hinge.
    br.erase(std::remove_if(br.begin(), br.end(), [h](const JointBreakEvent& e) { return e.joint == h; }), br.end());
    delete h;
}

namespace detail {

// Reads the feedback left by the last solve, so it belongs after the step. The events last until
// the next call, and a broken hinge stays in `hinges` until destroyHinge.
void WorldImpl::checkJointBreaks() {
    breaks.clear();
    for (HingeJoint* h : hinges) {
        if (h->broken_) continue;
        if (std::isinf(h->desc_.breakForce) && std::isinf(h->desc_.breakTorque)) continue;
        const btJointFeedback& fb = *h->feedback_;
        btVector3 f = fb.m_appliedForceBodyB;
        // the solver reports torque about the centre of mass; the joint's own torque is about the anchor
        btVector3 anchor = h->constraint_->getCalculatedTransformB().getOrigin();
        btVector3 r = anchor - h->desc_.body->rb_->getCenterOfMassPosition();
        // With r = (0, 0.5, 0) m and f = (10, 0, 0) N, r × f is (0, 0, -5) N·m; that part comes
        // only from the lever arm and must not count towards breakTorque.
        btVector3 t = fb.m_appliedTorqueBodyB - r.cross(f);
        float force = f.length(), torque = t.length();
        if (force > h->desc_.breakForce || torque > h->desc_.breakTorque) {
            h->broken_ = true;
            world.removeConstraint(h->constraint_);
            h->inWorld_ = false;
            h->wakeBodies();
            breaks.push_back({h, h->desc_.userId, force, torque});
        }
    }
}

}  // namespace detail
}  // namespace tarvex::physics
