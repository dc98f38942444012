// Body state, mass properties from colliders, forces and torques.
#include "platform/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics {

using detail::fromBt;
using detail::logWarn;
using detail::toBt;

namespace {
// The absolute value of w is used because q and -q are the same rotation. For a unit quaternion, w
// within 1e-6 of 1 leaves a turn of at most about 0.003 rad.
bool nearlyIdentity(const Pose& p) {
    return std::fabs(p.position.x) < 1e-6f && std::fabs(p.position.y) < 1e-6f && std::fabs(p.position.z) < 1e-6f &&
           std::fabs(std::fabs(p.rotation.w) - 1.0f) < 1e-6f;
}
bool isZero(Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
/// Bullet's damping per second d, with its law v *= (1-d)^dt, for an exponential decay rate.
float bulletDamping(float perSecond) { return 1.0f - std::exp(-perSecond); }
}  // namespace

// The body goes before the shapes it points to, and it must already be out of the Bullet world.
// The colliders' own shapes are not freed here: btCompoundShape does not own its children, and in
// the single-collider case shape_ is merely borrowed.
RigidBody::~RigidBody() {
    delete rb_;
    delete compound_;
    delete empty_;
}

// Bullet learns of the new layer only through rebuildShape, which takes the body out, writes
// layer_ to user index 2 and puts it back. A layer out of range leaves everything as it was.
void RigidBody::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        logWarn("RigidBody::setLayer: layer must be 0..31 (got %d)", layer);
        return;
    }
    layer_ = layer;
    for (Collider* c : children_) world_->forgetPairs(c);
    rebuildShape();
}

Pose RigidBody::comPose() const { return fromBt(rb_->getWorldTransform()); }

// Bullet's transform sits at the centre of mass, while callers work with the body's origin, so the
// offset com_ is turned into world axes and taken off. With com_ (0, 1, 0), a quarter turn about z
// and the centre at (5, 0, 0), the offset becomes (-1, 0, 0) and the origin is (6, 0, 0).
Pose RigidBody::pose() const {
    Pose c = comPose();
    return {c.position - rotate(c.rotation, com_), c.rotation};
}

Vec3 RigidBody::worldCenterOfMass() const { return fromBt(rb_->getWorldTransform().getOrigin()); }

// Places the body at once, with no motion implied. A dynamic body keeps its velocities; a
// kinematic one has them cleared.
void RigidBody::setPose(const Pose& p) {
    if (!isFinite(p.position) || !isFinite(p.rotation)) {
        logWarn("RigidBody::setPose: pose must be finite");
        return;
    }
    Quat q = detail::normalizedQuat(p.rotation);
    btTransform t(toBt(q), toBt(p.position + rotate(q, com_)));
    // a sphere turned in place keeps its bounds: the broad phase needs no update (a round turned
    // to its flight direction each step)
    bool sameBounds = shape_->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                      rb_->getWorldTransform().getOrigin() == t.getOrigin() &&
                      rb_->getInterpolationWorldTransform().getOrigin() == t.getOrigin();
    // Both transforms must agree: the gap between them is what Bullet reads as the motion of a
    // kinematic body, so a stale interpolation transform would turn this jump into a huge
    // velocity.
    rb_->setWorldTransform(t);
    rb_->setInterpolationWorldTransform(t);
    if (kinematic_) {
        rb_->setLinearVelocity(btVector3(0, 0, 0));
        rb_->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (rb_->isInWorld() && !sameBounds) world_->world.updateSingleAabb(rb_);
    rb_->activate(true);
    syncAttachedObjects();
}

void RigidBody::setPosition(Vec3 p) { setPose({p, rotation()}); }
void RigidBody::setRotation(Quat q) { setPose({position(), q}); }

void RigidBody::movePose(const Pose& p) {
    if (!kinematic_) {
        setPose(p);
        return;
    }
    if (!isFinite(p.position) || !isFinite(p.rotation)) {
        logWarn("RigidBody::movePose: pose must be finite");
        return;
    }
    // Bullet derives a kinematic body's velocity from the interpolation transform to this one
    Quat q = detail::normalizedQuat(p.rotation);
    // The interpolation transform is left behind on purpose, so the gap becomes velocity that
    // contacts can feel: 0.1 m moved before a 0.02 s step reads as 5 m/s.
    rb_->setWorldTransform(btTransform(toBt(q), toBt(p.position + rotate(q, com_))));
    rb_->activate(true);
    syncAttachedObjects();
}

void RigidBody::setMass(float kg) {
    if (!std::isfinite(kg)) {
        logWarn("RigidBody::setMass: mass must be finite");
        return;
    }
    // Mass never reaches zero, because Bullet treats a zero mass as an immovable body.
    mass_ = std::max(kg, 1e-7f);
    updateMassProperties();
    rb_->activate(true);
}

void RigidBody::setLinearDrag(float d) {
    // A NaN or infinite drag keeps the previous value and a negative one becomes 0. Drag 1 gives
    // Bullet damping of about 0.632, which slows the body by exp(-0.02), about 2 %, in a 0.02 s
    // step.
    linearDrag_ = std::isfinite(d) ? std::max(d, 0.0f) : linearDrag_;
    rb_->setDamping(bulletDamping(linearDrag_), bulletDamping(angularDrag_));
}

void RigidBody::setAngularDrag(float d) {
    angularDrag_ = std::isfinite(d) ? std::max(d, 0.0f) : angularDrag_;
    rb_->setDamping(bulletDamping(linearDrag_), bulletDamping(angularDrag_));
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    if (on) {
        rb_->setFlags(rb_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb_->setGravity(toBt(world_->gravity));
    } else {
        // The flag stops Bullet from handing the world's gravity to this body again, but does not
        // remove what it already has, hence the explicit zero below.
        rb_->setFlags(rb_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb_->setGravity(btVector3(0, 0, 0));
    }
    rb_->activate(true);
}

// A real change rebuilds the body, since collision flags, mass, swept test and sleeping all depend
// on kinematic_. mass_ is kept meanwhile and applies again once the body is dynamic.
void RigidBody::setKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    // a body let go starts at rest, as it was held by its pose alone
    rb_->setLinearVelocity(btVector3(0, 0, 0));
    rb_->setAngularVelocity(btVector3(0, 0, 0));
    rebuildShape();
}

void RigidBody::setCollisionDetection(CollisionDetection mode) {
    detection_ = mode;
    updateCcd();
}

void RigidBody::setMaxAngularVelocity(float w) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(w > 0)) {
        logWarn("RigidBody::setMaxAngularVelocity: must be > 0 rad/s (got %g)", double(w));
        return;
    }
    maxAngularVelocity_ = w;
}

void RigidBody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    rb_->setAngularFactor(on ? 0.0f : 1.0f);
    // The angular factor only scales later changes, so spin the body already has must be cleared
    // by hand.
    if (on) rb_->setAngularVelocity(btVector3(0, 0, 0));
}

Vec3 RigidBody::velocity() const { return fromBt(rb_->getLinearVelocity()); }
Vec3 RigidBody::angularVelocity() const { return fromBt(rb_->getAngularVelocity()); }

void RigidBody::setVelocity(Vec3 v) {
    if (!isFinite(v)) {
        logWarn("RigidBody::setVelocity: velocity must be finite");
        return;
    }
    rb_->setLinearVelocity(toBt(v));
    rb_->activate(true);
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (!isFinite(w)) {
        logWarn("RigidBody::setAngularVelocity: angular velocity must be finite");
        return;
    }
    // The factor is 0 while rotation is frozen, so a frozen body cannot be given spin this way.
    rb_->setAngularVelocity(toBt(w) * rb_->getAngularFactor());
    rb_->activate(true);
}

// Takes a world point and returns v + w × r, with r measured from the centre of mass. A body at
// rest spinning at (0, 2, 0) moves a point 3 m along x at (0, 0, -6).
Vec3 RigidBody::pointVelocity(Vec3 p) const {
    return fromBt(rb_->getVelocityInLocalPoint(toBt(p) - rb_->getCenterOfMassPosition()));
}

// The given values survive later mass and collider changes until resetInertiaTensor. A component
// of 0 gives Bullet a zero inverse inertia, so torque cannot turn the body about that axis.
void RigidBody::setInertiaTensor(Vec3 i) {
    if (!isFinite(i) || i.x < 0 || i.y < 0 || i.z < 0) {
        logWarn("RigidBody::setInertiaTensor: components must be >= 0 and finite");
        return;
    }
    inertiaByHand_ = true;
    inertia_ = i;
    updateMassProperties();
}

void RigidBody::resetInertiaTensor() {
    inertiaByHand_ = false;
    updateMassProperties();
}

void RigidBody::setCenterOfMass(Vec3 local) {
    if (!isFinite(local)) {
        logWarn("RigidBody::setCenterOfMass: must be finite");
        return;
    }
    // Read before com_ changes, because pose() depends on com_. Taken afterwards, the body's
    // origin would shift by the difference between the two centres.
    Pose keep = pose();
    comByHand_ = true;
    com_ = local;
    rebuildShape(keep);
}

void RigidBody::resetCenterOfMass() {
    comByHand_ = false;
    rebuildShape();
}

bool RigidBody::isSleeping() const { return rb_->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::sleep() {
    // A kinematic body has to stay in DISABLE_DEACTIVATION, as set by updateActivation.
    if (kinematic_) return;
    rb_->setLinearVelocity(btVector3(0, 0, 0));
    rb_->setAngularVelocity(btVector3(0, 0, 0));
    rb_->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() { rb_->activate(true); }

void RigidBody::setAllowSleep(bool on) {
    allowSleep_ = on;
    updateActivation();
}

// --- forces ---

void RigidBody::addForce(Vec3 f, ForceMode mode) {
    if (!isFinite(f)) {
        logWarn("RigidBody::addForce: force must be finite");
        return;
    }
    if (kinematic_) return;
    rb_->activate(true);
    btVector3 v = toBt(f);
    switch (mode) {
    case ForceMode::Force: rb_->applyCentralForce(v); break;
    case ForceMode::Acceleration: rb_->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: rb_->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange:
        rb_->setLinearVelocity(rb_->getLinearVelocity() + v * rb_->getLinearFactor());
        break;
    }
}

void RigidBody::addRelativeForce(Vec3 f, ForceMode mode) { addForce(rotate(rotation(), f), mode); }

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
    if (!isFinite(t)) {
        logWarn("RigidBody::addTorque: torque must be finite");
        return;
    }
    if (kinematic_) return;
    rb_->activate(true);
    btVector3 v = toBt(t);
    switch (mode) {
    case ForceMode::Force: rb_->applyTorque(v); break;
    // The torque for a wanted angular acceleration depends on the inertia tensor and orientation,
    // not on one mass, so the request is only summed here and no torque is applied yet.
    case ForceMode::Acceleration: pendingAngularAccel_ += t; break;
    case ForceMode::Impulse: rb_->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange:
        rb_->setAngularVelocity(rb_->getAngularVelocity() + v * rb_->getAngularFactor());
        break;
    }
}

void RigidBody::addRelativeTorque(Vec3 t, ForceMode mode) { addTorque(rotate(rotation(), t), mode); }

// The point is in world space. Its offset from the centre of mass gives the lever arm, so a force
// through that centre causes no spin.
void RigidBody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    if (!isFinite(f) || !isFinite(p)) {
        logWarn("RigidBody::addForceAtPosition: force and position must be finite");
        return;
    }
    if (kinematic_) return;
    rb_->activate(true);
    btVector3 rel = toBt(p) - rb_->getCenterOfMassPosition();
    btVector3 v = toBt(f);
    switch (mode) {
    case ForceMode::Force: rb_->applyForce(v, rel); break;
    case ForceMode::Acceleration: rb_->applyForce(v * mass_, rel); break;
    case ForceMode::Impulse: rb_->applyImpulse(v, rel); break;
    // Sent as an impulse of v times mass: the centre gains exactly v, and the lever arm adds spin
    // according to the inertia.
    case ForceMode::VelocityChange: rb_->applyImpulse(v * mass_, rel); break;
    }
}

void RigidBody::addExplosionForce(float force, Vec3 centre, float radius, float up, ForceMode mode) {
    if (!std::isfinite(force) || !isFinite(centre) || !std::isfinite(radius) || !std::isfinite(up)) {
        logWarn("RigidBody::addExplosionForce: arguments must be finite");
        return;
    }
    Vec3 com = worldCenterOfMass();
    float dist = length(com - centre);
    // A radius of 0 or less means no limit and no fall-off. Otherwise the push fades linearly:
    // force 100 at 4 m of a 10 m radius gives 60.
    if (radius > 0 && dist > radius) return;
    float scale = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // Lowering the apparent source tilts the push upwards without changing the fall-off, which
    // uses the real centre. A body 4 m to the side with `up` 3 is pushed along (0.8, 0.6).
    Vec3 from = centre - Vec3{0, up, 0};
    Vec3 dir = normalize(com - from);
    // The centre of mass lies right on the lowered source, so there is no direction to take;
    // straight up is used.
    if (isZero(dir)) dir = {0, 1, 0};
    addForce(dir * (force * scale), mode);
}

// --- structure ---

void RigidBody::rebuildShape() { rebuildShape(pose()); }

// Rebuilds the Bullet side from the colliders while holding the body's origin at `keep`, which
// must be read before com_ changes. The body is out of the world throughout, so shape, mass and
// flags change together and are complete when it returns.
void RigidBody::rebuildShape(const Pose& keep) {
    auto& w = *world_;
    w.removeBody(rb_);

    children_.clear();
    for (Collider* c : colliders_) {
        // Only enabled solid colliders shape the body and its mass. Triggers and disabled ones
        // stay in colliders_ alone, and syncAttachedObjects relies on that difference in size.
        if (!c->desc_.isTrigger && c->enabled_) children_.push_back(c);
    }
    if (!comByHand_) {
        // uniform density: the volume-weighted centre of the solid colliders
        Vec3 sum;
        float vol = 0;
        for (Collider* c : children_) {
            float v = detail::shapeVolume(c->desc_.shape);
            sum += c->desc_.pose.position * v;
            vol += v;
        }
        // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3. With no solid volume it falls
        // back to the body's origin.
        com_ = vol > 0 ? sum / vol : Vec3{};
    }
    single_ = nullptr;
    btCompoundShape* old = compound_;
    compound_ = nullptr;
    if (children_.empty()) {
        shape_ = empty_;
    } else if (children_.size() == 1 && nearlyIdentity(children_[0]->desc_.pose) && length(com_) < 1e-6f) {
        // One collider at the origin can serve as the body's shape directly, without a compound
        // around it. Index -1 marks it as not being a compound child.
        single_ = children_[0];
        single_->childIndex_ = -1;
        shape_ = single_->shape_;
    } else {
        compound_ = new btCompoundShape(true, static_cast<int>(children_.size()));
        for (std::size_t i = 0; i < children_.size(); ++i) {
            const Pose& lp = children_[i]->desc_.pose;
            // Children are placed relative to the centre of mass, because that is the origin of
            // Bullet's body frame.
            btTransform t(toBt(lp.rotation), toBt(lp.position - com_));
            compound_->addChildShape(t, children_[i]->shape_);
            children_[i]->childIndex_ = static_cast<int>(i);
        }
        shape_ = compound_;
    }
    rb_->setCollisionShape(shape_);
    // Freed only after the body points at its new shape, so it never holds a deleted one.
    delete old;
    if (!children_.empty()) {
        // Bullet keeps one friction and one restitution per object, so the first solid collider in
        // colliders_ order decides for the whole body.
        rb_->setFriction(children_[0]->desc_.friction);
        rb_->setRestitution(children_[0]->desc_.bounciness);
    }
    // Uses the new com_, so the origin stays at `keep` even though the centre of mass may have
    // moved.
    btTransform t(toBt(keep.rotation), toBt(keep.position + rotate(keep.rotation, com_)));
    rb_->setWorldTransform(t);
    rb_->setInterpolationWorldTransform(t);

    updateMassProperties();
    rb_->setDamping(bulletDamping(linearDrag_), bulletDamping(angularDrag_));
    rb_->setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
    if (useGravity_) rb_->setFlags(rb_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else rb_->setFlags(rb_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    updateCcd();
    rb_->setUserIndex2(layer_);
    rb_->setUserIndex3(static_cast<int>(serial_));  // the owner, for the pair filter
    w.addBody(this);
    updateActivation();
    rb_->activate(true);
    syncAttachedObjects();
}

void RigidBody::updateMassProperties() {
    int flags = rb_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic_) {
        // Zero mass makes Bullet mark the body static; the next line replaces that flag with the
        // kinematic one. mass_ and inertia_ are left untouched.
        rb_->setMassProps(0, btVector3(0, 0, 0));
        rb_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        return;
    }
    if (!inertiaByHand_) {
        if (children_.empty()) {
            // Without solid colliders the body gets the inertia of a solid cube with 1 m sides,
            // m/6 about each axis.
            inertia_ = Vec3{1, 1, 1} * (mass_ / 6.0f);
        } else {
            // each child's inertia turned into body axes and moved to the centre of mass
            // (parallel axes); the off-diagonal terms are dropped
            float vol = 0;
            for (Collider* c : children_) vol += detail::shapeVolume(c->desc_.shape);
            btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (Collider* c : children_) {
                float v = detail::shapeVolume(c->desc_.shape);
                // Mass is shared by volume, or equally if there is none. With 8 kg and volumes 1
                // and 3 the shares are 2 and 6 kg; at 3 m and 1 m from the centre along x, the
                // shift adds 2·9 + 6·1 = 24 about y and z.
                float m = vol > 0 ? mass_ * v / vol : mass_ / static_cast<float>(children_.size());
                btVector3 li;
                c->shape_->calculateLocalInertia(m, li);
                btMatrix3x3 r(toBt(c->desc_.pose.rotation));
                btMatrix3x3 local = r.scaled(li) * r.transpose();
                btVector3 d = toBt(c->desc_.pose.position - com_);
                btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                                  -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),
                                  -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
                for (int i = 0; i < 3; ++i) sum[i] += local[i] + shift[i] * m;
            }
            inertia_ = {sum[0][0], sum[1][1], sum[2][2]};
        }
    }
    rb_->setMassProps(mass_, toBt(inertia_));
    rb_->setCollisionFlags(flags);
    // The world-space inverse inertia is derived from the local one and the orientation, so it has
    // to be refreshed after either changes; rebuildShape therefore sets the transform first.
    rb_->updateInertiaTensor();
}

// The smallest positive inscribed radius governs, so the thinnest collider sets the limit. A
// threshold of 0 turns Bullet's own swept test off.
void RigidBody::updateCcd() {
    float inscribed = 0;
    for (Collider* c : children_) {
        float r = c->inscribedRadius_;
        if (r > 0 && (inscribed == 0 || r < inscribed)) inscribed = r;
    }
    if (detection_ == CollisionDetection::Discrete || kinematic_ || inscribed <= 0) {
        ccdRadius_ = 0;
        rb_->setCcdMotionThreshold(0);
        rb_->setCcdSweptSphereRadius(0);
        return;
    }
    // The swept sphere stays inside the thinnest collider, and the test starts once a step moves
    // the body more than half that radius. For 0.1 m this gives a 0.09 m sphere and a 0.05 m
    // threshold, or 2.5 m/s at 0.02 s steps.
    ccdRadius_ = 0.9f * inscribed;
    rb_->setCcdMotionThreshold(0.5f * inscribed);
    rb_->setCcdSweptSphereRadius(ccdRadius_);
}

void RigidBody::updateActivation() {
    if (kinematic_ || !allowSleep_) {
        // Forcing is needed because Bullet's ordinary setter refuses to leave
        // DISABLE_DEACTIVATION. The second branch acts only on that state, so a body already
        // asleep is not woken here.
        rb_->forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb_->getActivationState() == DISABLE_DEACTIVATION) {
        rb_->forceActivationState(ACTIVE_TAG);
    }
}

// Keeps the per-step factors (1-d)^dt so that the two powers are recomputed only when the step
// length or a damping value changes.
void RigidBody::refreshDampingStep(float dt) {
    const float lin = rb_->getLinearDamping(), ang = rb_->getAngularDamping();
    if (dt == dampingDt_ && lin == linearDampingOf_ && ang == angularDampingOf_) return;
    dampingDt_ = dt;
    linearDampingOf_ = lin;
    angularDampingOf_ = ang;
    linearDampingStep_ = btPow(btScalar(1) - lin, dt);
    angularDampingStep_ = btPow(btScalar(1) - ang, dt);
}

// Moves the separate collision objects along with the body. Must run after every change of
// transform made here, or triggers would stay at the old place.
void RigidBody::syncAttachedObjects() {
    if (colliders_.size() == children_.size()) return;  // no trigger or disabled collider to move
    Pose p = pose();
    for (Collider* c : colliders_) {
        if (!c->object_ || !c->inWorld_) continue;
        // Collider poses are relative to the body's origin, hence pose() rather than comPose().
        c->object_->setWorldTransform(toBt(Pose{transformPoint(p, c->desc_.pose.position), p.rotation * c->desc_.pose.rotation}));
    }
}

}  // namespace tarvex::physics
