// The world's life cycle, creation and destruction of its objects, layers and the fixed step.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics {
namespace detail {

// Creates and destroys bodies and colliders, decides which pairs may meet and runs the fixed step.
// A step records each body's state and picks the fast ones in preStep, lets Bullet move its world,
// flies and sweeps the fast bodies, then checks joints and gathers contacts into events. Bullet
// objects lead back to their owners through the user pointer and user indices (kind, layer, owner
// serial), which the filters and queries read. A flyer is kept in `flyers` and out of Bullet's
// world, so moving it between the two goes through setFlyer. Objects store their own list
// positions, which must be updated whenever an entry moves.
void logWarn(const char* fmt, ...) {
    std::va_list args;
    va_start(args, fmt);
    std::fputs("[physics] ", stderr);
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
    va_end(args);
}

// The negated comparison also catches NaN, and components so large that the sum overflows give an
// infinite length and end in the same fallback. A quaternion with only z = 2 has length 2 and
// becomes z = 1.
Quat normalizedQuat(Quat q) {
    float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(n > 1e-12f) || !std::isfinite(n)) return {};
    return {q.w / n, q.x / n, q.y / n, q.z / n};
}

namespace {
// Null for a static collider. Whatever is not marked as a body is cast to Collider, so the object
// must carry one of the two kinds; objectPasses checks that before calling.
RigidBody* ownerBody(const btCollisionObject* o) {
    if (o->getUserIndex() == kKindBody) return static_cast<RigidBody*>(o->getUserPointer());
    return static_cast<Collider*>(o->getUserPointer())->body();
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // queries and sweeps may test proxies of objects that are not ours
    if (!a || !b || a->getUserIndex() <= 0 || b->getUserIndex() <= 0) return true;
    // User index 2 is the layer. One lookup is enough because setLayerCollision keeps the matrix
    // symmetric: for layers 3 and 5 it reads bit 5 of row 3.
    int la = a->getUserIndex2(), lb = b->getUserIndex2();
    if (!((matrix_[la] >> lb) & 1u)) return false;
    int oa = a->getUserIndex3();
    // Static colliders carry 0 here, so the test for a positive serial keeps two of them from
    // counting as parts of one body.
    if (oa > 0 && oa == b->getUserIndex3()) return false;  // two parts of one body
    bool dynA = !a->isStaticOrKinematicObject(), dynB = !b->isStaticOrKinematicObject();
    // Among non-dynamic objects a pair passes only if at least one side is a trigger and at least
    // one is kinematic, such as a trigger on a moving body against a static wall.
    if (!dynA && !dynB) {
        if (a->hasContactResponse() && b->hasContactResponse()) return false;  // two non-dynamic solids
        if (a->isStaticObject() && b->isStaticObject()) return false;
    }
    return true;
}

WorldImpl::WorldImpl() {
    // Every layer collides with every other until setLayerCollision clears bits.
    std::fill(std::begin(matrix), std::end(matrix), 0xFFFFFFFFu);
    // The filter holds a pointer to `matrix`, so later changes to the matrix apply without
    // registering it again.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(toBt(gravity));
}

WorldImpl::~WorldImpl() = default;

void WorldImpl::addObject(btCollisionObject* obj, int layer) {
    // The layer has to be set before the object is added: adding creates its broad-phase proxy,
    // and PairFilter reads the layer when pairs form. `layer` must be 0..31.
    obj->setUserIndex2(layer);
    world.addCollisionObject(obj, static_cast<int>(1u << layer), -1);
}

void WorldImpl::removeObject(btCollisionObject* obj) {
    world.dropPredictiveContacts();
    // An object without a broad-phase handle is not in the world, so removing it again does
    // nothing.
    if (obj->getBroadphaseHandle()) world.removeCollisionObject(obj);
}

void WorldImpl::removeBody(btRigidBody* rb) {
    world.dropPredictiveContacts();
    if (rb->isInWorld()) world.removeRigidBody(rb);
}

void WorldImpl::addBody(RigidBody* b) {
    btRigidBody* rb = b->rb_;
    // Bullet hands its gravity to a dynamic body on adding; a flyer is not added, so it gets the
    // value directly.
    if (!b->flyer_) world.addRigidBody(rb, static_cast<int>(1u << b->layer_), -1);
    else if (b->useGravity_) rb->setGravity(toBt(gravity));
    // Must come after addRigidBody, which would overwrite the zero with the world's gravity.
    if (!b->useGravity_) rb->setGravity(btVector3(0, 0, 0));
}

void WorldImpl::setFlyer(RigidBody* b, bool on) {
    if (b->flyer_ == on) return;
    if (on) {
        removeBody(b->rb_);
        b->flyer_ = true;
        b->flyerIndex_ = flyers.size();
        flyers.push_back(b);
        return;
    }
    // dropFlyer clears flyer_ first; with the flag still set, addBody would only set gravity and
    // leave the body outside Bullet's world.
    dropFlyer(b);
    addBody(b);
}

// `b` must be in `flyers`. The last entry fills the gap: dropping A from [A, B, C] leaves [C, B]
// with C's index now 0. If `b` is itself the last, it is written over itself and then popped.
void WorldImpl::dropFlyer(RigidBody* b) {
    RigidBody* last = flyers.back();
    flyers[b->flyerIndex_] = last;
    last->flyerIndex_ = b->flyerIndex_;
    flyers.pop_back();
    b->flyer_ = false;
}

namespace {
RigidBody* bodyBehind(const btRigidBody* rb) {
    return rb->getUserIndex() == kKindBody ? static_cast<RigidBody*>(rb->getUserPointer()) : nullptr;
}
}  // namespace

void DynamicsWorld::addRigidBody(btRigidBody* rb, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(rb, group, mask);
    RigidBody* b = bodyBehind(rb);
    // Bullet appends only non-static bodies to this list, so finding `rb` at the end shows that it
    // was appended and where.
    if (b && m_nonStaticRigidBodies.size() > 0 && m_nonStaticRigidBodies[m_nonStaticRigidBodies.size() - 1] == rb)
        b->movingIndex_ = m_nonStaticRigidBodies.size() - 1;
}

void DynamicsWorld::removeRigidBody(btRigidBody* rb) {
    RigidBody* b = bodyBehind(rb);
    int i = b ? b->movingIndex_ : -1;
    // The stored index is used only if the list still holds `rb` there. A static body, or one
    // without a RigidBody behind it, takes Bullet's slower path.
    if (i < 0 || i >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[i] != rb) {
        btDiscreteDynamicsWorld::removeRigidBody(rb);  // searches the list
        return;
    }
    // the same swap with the last entry that Bullet's own removal makes, without the search
    int last = m_nonStaticRigidBodies.size() - 1;
    btRigidBody* moved = m_nonStaticRigidBodies[last];
    m_nonStaticRigidBodies.swap(i, last);
    m_nonStaticRigidBodies.pop_back();
    // When `rb` is the last entry, `moved` is `rb` itself and gets index i here; the next line
    // then resets it to -1, so the two must stay in this order.
    if (RigidBody* m = bodyBehind(moved)) m->movingIndex_ = i;
    b->movingIndex_ = -1;
    // Calls the collision world's version directly, because the dynamics world's
    // removeCollisionObject would send a rigid body back into removeRigidBody.
    btCollisionWorld::removeCollisionObject(rb);
}

// Looks for a lone collider first, then for the compound child. A missing or out-of-range index
// falls back to the first child, and a body with no children gives null.
Collider* WorldImpl::colliderOf(const btCollisionObject* obj, int child) const {
    if (obj->getUserIndex() == kKindCollider) return static_cast<Collider*>(obj->getUserPointer());
    if (obj->getUserIndex() != kKindBody) return nullptr;
    auto* b = static_cast<RigidBody*>(obj->getUserPointer());
    if (b->single_) return b->single_;
    if (b->compound_ && child >= 0 && static_cast<std::size_t>(child) < b->children_.size()) return b->children_[child];
    return b->children_.empty() ? nullptr : b->children_.front();
}

RigidBody* WorldImpl::bodyOf(const btCollisionObject* obj) { return ownerBody(obj); }

// Both lists hold raw Collider pointers, so this has to run before the collider is deleted.
void WorldImpl::forgetPairs(const Collider* c) {
    auto gone = [c](const PairRecord& r) { return r.a == c || r.b == c; };
    previous.erase(std::remove_if(previous.begin(), previous.end(), gone), previous.end());
    current.erase(std::remove_if(current.begin(), current.end(), gone), current.end());
}

// Walks all manifolds, including those whose objects are only near each other and have no contact
// point yet. Call it before removing `obj`: Bullet discards the object's manifolds on removal, and
// nobody would be woken.
void WorldImpl::wakeTouching(const btCollisionObject* obj) {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == obj) other = m->getBody1();
        else if (m->getBody1() == obj) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

bool WorldImpl::objectPasses(const btCollisionObject* obj, const QueryFilter& f) const {
    // Comes first because the lines below rely on it: an unmarked object has no valid layer to
    // shift by and no owner that ownerBody could read.
    if (obj->getUserIndex() <= 0) return false;
    if (!((f.layerMask >> obj->getUserIndex2()) & 1u)) return false;
    // Triggers are recognised by their missing contact response.
    if (!obj->hasContactResponse() && !seesTriggers(f)) return false;
    if (f.ignoreBody && ownerBody(obj) == f.ignoreBody) return false;
    return true;
}

// The pre-step values are recorded before the early return, so kinematic bodies have them too,
// though they are never swept.
void WorldImpl::prepareBody(RigidBody* b, float dt) {
    btRigidBody* rb = b->rb_;
    b->preVelocity_ = fromBt(rb->getLinearVelocity());
    b->preAngularVelocity_ = fromBt(rb->getAngularVelocity());
    b->preCom_ = fromBt(rb->getWorldTransform().getOrigin());
    b->sweeping_ = false;
    if (b->kinematic_) return;
    Vec3& acc = b->pendingAngularAccel_;
    if (acc.x != 0 || acc.y != 0 || acc.z != 0) {
        // Turns the pending acceleration into a speed change for this step alone: 10 rad/s² over
        // 0.02 s adds 0.2 rad/s. The angular factor removes the share about locked axes.
        rb->setAngularVelocity(rb->getAngularVelocity() + toBt(acc * dt) * rb->getAngularFactor());
        rb->activate(true);
        acc = {};
    }
    if (b->detection_ == CollisionDetection::Discrete || b->ccdRadius_ <= 0 || !rb->isActive()) return;
    // where the centre of mass would go without contacts: Bullet's own integration order
    // (v += a·dt, then damping, then x += v·dt)
    btVector3 a = rb->getTotalForce() * rb->getInvMass() + rb->getGravity();
    // Gravity is a separate term in `a` because Bullet adds it to the total force only inside
    // stepSimulation. The linear factor cancels motion along locked axes.
    btVector3 v = (rb->getLinearVelocity() + a * dt) * rb->getLinearFactor();
    b->refreshDampingStep(dt);
    v *= b->linearDampingStep_;
    Vec3 end = b->preCom_ + fromBt(v) * dt;
    Vec3 d = end - b->preCom_;
    // A sweep is worth it only when the body travels farther than its own swept radius. With a
    // radius of 0.1 m and a step of 0.02 s, 10 m/s covers 0.2 m and is swept, while 4 m/s covers
    // 0.08 m and is not.
    if (dot(d, d) > b->ccdRadius_ * b->ccdRadius_) {
        b->sweeping_ = true;
        b->sweepEnd_ = end;
    }
}

void WorldImpl::preStep(float dt) {
    current.clear();
    pairSeq = 0;
    // one pass over the bodies, each read once while it is in cache
    for (RigidBody* b : bodies) {
        prepareBody(b, dt);
        // small bodies swept as rays this step leave Bullet's world and are flown here, so they
        // never meet each other in its broad phase; the others come back
        bool flyer = b->sweeping_ && b->ccdRadius_ <= kRaySweepRadius && b->joints_ == 0;
        // The switch is made before stepSimulation, so a body that slows down, falls asleep or
        // gains a joint is back in Bullet's world in time for this step. setFlyer does not touch
        // `bodies`, which keeps this loop valid.
        if (flyer != b->flyer_) setFlyer(b, flyer);
    }
    for (HingeJoint* h : hinges) {
        if (h->broken_) continue;
        // Bullet writes feedback only for joints it solves. Without the reset, a joint between
        // sleeping bodies would still show the forces of an earlier step.
        h->feedback_->m_appliedForceBodyA.setZero();
        h->feedback_->m_appliedTorqueBodyA.setZero();
        h->feedback_->m_appliedForceBodyB.setZero();
        h->feedback_->m_appliedTorqueBodyB.setZero();
        // A spring or motor has to keep acting, but Bullet does not solve joints between sleeping
        // bodies.
        if (h->desc_.useSpring || h->desc_.useMotor) h->wakeBodies();
    }
}

}  // namespace detail

using detail::fromBt;
using detail::logWarn;
using detail::toBt;

namespace {
// The bound is that of the matrix: 32 rows of 32 bits, with the layer used both as row index and
// as shift count.
bool validLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) {}

// Hinges go before the bodies they point at. destroyBody takes a body's own colliders with it, so
// the last loop is left with the static ones.
PhysicsWorld::~PhysicsWorld() {
    auto& w = *impl_;
    while (!w.characters.empty()) destroyCharacter(w.characters.back());
    while (!w.hinges.empty()) destroyHinge(w.hinges.back());
    while (!w.bodies.empty()) destroyBody(w.bodies.back());
    while (!w.colliders.empty()) destroyCollider(w.colliders.back());
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
    if (!isFinite(g)) {
        logWarn("setGravity: gravity must be finite");
        return;
    }
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));  // every body without its own gravity switch follows
    // Flyers are outside Bullet's world, so the call above does not reach them.
    for (RigidBody* b : impl_->flyers)
        if (b->useGravity_) b->rb_->setGravity(toBt(g));
    for (RigidBody* b : impl_->bodies) b->rb_->activate(true);
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::setQueriesHitTriggers(bool on) { impl_->queriesHitTriggers = on; }
float PhysicsWorld::lastStepLength() const { return impl_->lastDt; }

void PhysicsWorld::step(float dt) {
    // The negated comparison refuses NaN as well. A skipped step leaves lastDt and the events of
    // the step before untouched.
    if (!(dt > 0) || !std::isfinite(dt)) {
        logWarn("step: the step length must be > 0 s and finite (got %g); step skipped", static_cast<double>(dt));
        return;
    }
    auto& w = *impl_;
    w.lastDt = dt;
    w.preStep(dt);
    // one fixed step, no sub-steps, no interpolation
    w.world.stepSimulation(dt, 0, dt);
    // Bullet has just moved the bodies in its world, but the flyers still stand where the step
    // began. They have to move before attached objects are synced and contacts gathered.
    w.flyFastBodies(dt);
    w.sweepFastBodies(dt);
    for (RigidBody* b : w.bodies) {
        if (!b->kinematic_) {
            btVector3 av = b->rb_->getAngularVelocity();
            float max = b->maxAngularVelocity_;
            // Scales the whole vector, so the axis is kept: (0, 60, 0) with a limit of 50 becomes
            // (0, 50, 0).
            if (av.length2() > max * max) b->rb_->setAngularVelocity(av * (max / av.length()));
        }
        b->syncAttachedObjects();
    }
    w.checkJointBreaks();
    w.gatherContacts();
    w.emitEvents();
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) {
        logWarn("setLayerCollision: layers must be 0..31 (got %d, %d)", a, b);
        return;
    }
    auto& w = *impl_;
    // Both rows are written to keep the matrix symmetric. For layers 2 and 5 that is bit 5 of row
    // 2 and bit 2 of row 5.
    if (collide) {
        w.matrix[a] |= 1u << b;
        w.matrix[b] |= 1u << a;
    } else {
        w.matrix[a] &= ~(1u << b);
        w.matrix[b] &= ~(1u << a);
    }
    // existing broad-phase pairs were admitted under the old matrix: re-admit every object
    btOverlappingPairCache* cache = w.world.getPairCache();
    btCollisionObjectArray& objs = w.world.getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i) {
        if (objs[i]->getBroadphaseHandle()) cache->cleanProxyFromPairs(objs[i]->getBroadphaseHandle(), &w.dispatcher);
        objs[i]->activate(true);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) return false;
    return (impl_->matrix[a] >> b) & 1u;
}

// An invalid layer gives 0 without a log line, the same answer as for a layer that collides with
// nothing.
std::uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
    return validLayer(layer) ? impl_->matrix[layer] : 0u;
}

RigidBody* PhysicsWorld::createBody(const BodyDesc& d) {
    auto& w = *impl_;
    auto* b = new RigidBody();
    b->world_ = &w;
    // Serials start at 1, which leaves 0 free to mean "no owner" in the pair filter.
    b->serial_ = w.takeSerial();
    b->userId_ = d.userId;
    b->layer_ = validLayer(d.layer) ? d.layer : 0;
    if (!validLayer(d.layer)) logWarn("createBody: layer must be 0..31 (got %d); using 0", d.layer);
    // Bullet treats a mass of 0 as a static body, so zero and negative masses are raised to a tiny
    // positive one. NaN and infinity become 1 kg.
    b->mass_ = std::isfinite(d.mass) ? std::max(d.mass, 1e-7f) : 1.0f;
    b->linearDrag_ = std::isfinite(d.linearDrag) ? std::max(d.linearDrag, 0.0f) : 0.0f;
    b->angularDrag_ = std::isfinite(d.angularDrag) ? std::max(d.angularDrag, 0.0f) : 0.0f;
    b->useGravity_ = d.useGravity;
    b->kinematic_ = d.isKinematic;
    b->detection_ = d.collisionDetection;
    // Zero, negative and NaN limits fall back to 50 rad/s; infinity is accepted and means no
    // limit.
    b->maxAngularVelocity_ = d.maxAngularVelocity > 0 ? d.maxAngularVelocity : 50.0f;
    b->freezeRotation_ = d.freezeRotation;
    b->allowSleep_ = d.allowSleep;
    // A body starts without colliders, yet Bullet does not add a rigid body that has no shape, so
    // an empty one takes the place.
    b->empty_ = new btEmptyShape();
    b->shape_ = b->empty_;
    btRigidBody::btRigidBodyConstructionInfo ci(b->mass_, nullptr, b->shape_, btVector3(1, 1, 1));
    b->rb_ = new btRigidBody(ci);
    b->rb_->setUserPointer(b);
    b->rb_->setUserIndex(detail::kKindBody);
    b->rb_->setSleepingThresholds(0.05f, 0.05f);
    Pose p = d.pose;
    if (!isFinite(p.position)) p.position = {};
    p.rotation = detail::normalizedQuat(p.rotation);
    b->rb_->setWorldTransform(toBt(p));
    // Bullet derives a kinematic body's velocity from the gap between this transform and the
    // current one. Left at the origin, it would turn the first step into a huge jump.
    b->rb_->setInterpolationWorldTransform(toBt(p));
    b->index_ = w.bodies.size();
    w.bodies.push_back(b);
    b->rebuildShape();
    return b;
}

void PhysicsWorld::destroyBody(RigidBody* b) {
    if (!b) return;
    auto& w = *impl_;
    // Runs backwards because destroyHinge shrinks the list; counting down, no unvisited hinge is
    // skipped.
    for (std::size_t i = w.hinges.size(); i-- > 0;) {
        HingeJoint* h = w.hinges[i];
        if (h->desc_.body == b || h->desc_.connectedBody == b) destroyHinge(h);
    }
    if (b->flyer_) w.dropFlyer(b);  // out of Bullet's world: nothing touches it there
    else w.wakeTouching(b->rb_);
    // The list is emptied, and body_ cleared below, so that destroyCollider neither searches this
    // body's list nor rebuilds its shape once per collider.
    std::vector<Collider*> own = std::move(b->colliders_);
    b->colliders_.clear();
    b->children_.clear();
    b->single_ = nullptr;
    // For a former flyer this removes nothing, since it is not in Bullet's world.
    w.removeBody(b->rb_);
    for (Collider* c : own) {
        c->body_ = nullptr;
        destroyCollider(c);
    }
    // swap-remove keeps the list dense without searching
    RigidBody* last = w.bodies.back();
    w.bodies[b->index_] = last;
    last->index_ = b->index_;
    w.bodies.pop_back();
    delete b;
}

Collider* PhysicsWorld::createCollider(const ColliderDesc& d, RigidBody* body) {
    auto& w = *impl_;
    // Unlike createBody, which falls back to layer 0, a bad layer here means no collider at all.
    if (!validLayer(d.layer)) {
        logWarn("createCollider: layer must be 0..31 (got %d)", d.layer);
        return nullptr;
    }
    if (!isFinite(d.pose.position) || !isFinite(d.pose.rotation)) {
        logWarn("createCollider: pose must be finite");
        return nullptr;
    }
    auto* c = new Collider();
    c->world_ = &w;
    c->desc_ = d;
    c->desc_.pose.rotation = detail::normalizedQuat(d.pose.rotation);
    // Out-of-range values are clamped, so a bounciness of 1.4 becomes 1; values that are not
    // finite get the defaults 0.6 and 0.
    c->desc_.friction = std::isfinite(d.friction) ? std::max(d.friction, 0.0f) : 0.6f;
    c->desc_.bounciness = std::isfinite(d.bounciness) ? std::clamp(d.bounciness, 0.0f, 1.0f) : 0.0f;
    c->body_ = body;
    c->serial_ = w.takeSerial();
    // Any owning body counts as dynamic here, even a kinematic one, so a triangle mesh on it
    // becomes a convex hull.
    c->shape_ = detail::buildShape(d.shape, body != nullptr, &c->meshArrays_, &c->inscribedRadius_);
    // The collider is not yet in any list, so deleting it is all the cleanup needed; only a serial
    // is used up.
    if (!c->shape_) {
        delete c;
        return nullptr;
    }
    c->index_ = w.colliders.size();
    w.colliders.push_back(c);
    // Static colliders and triggers get a collision object of their own. A solid collider on a
    // body has none and becomes part of the body's shape through rebuildShape.
    if (!body || d.isTrigger) {
        c->object_ = new btCollisionObject();
        c->object_->setCollisionShape(c->shape_);
        c->object_->setUserPointer(c);
        c->object_->setUserIndex(detail::kKindCollider);
        c->object_->setFriction(c->desc_.friction);
        c->object_->setRestitution(c->desc_.bounciness);
        int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (d.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c->object_->setCollisionFlags(flags);
        c->object_->setUserIndex3(body ? static_cast<int>(body->serial_) : 0);  // the owner, for the pair filter
        if (body) {
            // Bullet skips a pair when both objects are inactive. Keeping the trigger active means
            // it still registers a body sleeping inside it.
            c->object_->setActivationState(DISABLE_DEACTIVATION);
            body->colliders_.push_back(c);
        } else {
            c->object_->setActivationState(ISLAND_SLEEPING);
        }
        // Set before adding, because Bullet computes the broad-phase box from the transform at
        // that moment.
        c->object_->setWorldTransform(toBt(c->worldPose()));
        w.addObject(c->object_, d.layer);
        c->inWorld_ = true;
        if (!body) w.wakeBodiesNearObject(c->object_);
    } else {
        body->colliders_.push_back(c);
        body->rebuildShape();
    }
    return c;
}

void PhysicsWorld::destroyCollider(Collider* c) {
    if (!c) return;
    auto& w = *impl_;
    w.forgetPairs(c);
    if (c->object_) {
        if (c->inWorld_) {
            // Waking comes first, while the manifolds that name the touching bodies still exist.
            w.wakeTouching(c->object_);
            w.removeObject(c->object_);
        }
        delete c->object_;
        c->object_ = nullptr;
    }
    if (RigidBody* b = c->body_) {
        // A collider with body_ set must be in that body's list, since erasing a failed search
        // would be undefined. destroyBody clears body_ before calling here for this reason.
        b->colliders_.erase(std::find(b->colliders_.begin(), b->colliders_.end(), c));
        // A trigger is not part of the body's shape, so only a solid collider calls for a rebuild.
        if (!c->desc_.isTrigger) b->rebuildShape();
    }
    // swap-remove, as for bodies
    Collider* last = w.colliders.back();
    w.colliders[c->index_] = last;
    last->index_ = c->index_;
    w.colliders.pop_back();
    delete c;
}

// A view of the world's own vector, not a copy; read it before the next step.
std::span<const ContactEvent> PhysicsWorld::contactEvents() const { return impl_->contacts; }
std::span<const ContactEvent> PhysicsWorld::triggerEvents() const { return impl_->triggers; }
std::span<const JointBreakEvent> PhysicsWorld::jointBreaks() const { return impl_->breaks; }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::hingeCount() const { return impl_->hinges.size(); }

void PhysicsWorld::wakeBodiesNear(Vec3 centre, float radius) {
    for (RigidBody* b : impl_->bodies) {
        if (b->kinematic_) continue;
        btVector3 lo, hi;
        b->rb_->getAabb(lo, hi);
        btVector3 c = toBt(centre);
        // Clamping the centre to the box gives the box's nearest point. For a box from 0 to 1 on
        // each axis and a centre at (3, 0.5, 0.5) that is (1, 0.5, 0.5), 2 m away, so a radius of
        // 2 wakes the body. A centre inside the box is at distance 0.
        btVector3 nearest(std::clamp(c.x(), lo.x(), hi.x()), std::clamp(c.y(), lo.y(), hi.y()),
                          std::clamp(c.z(), lo.z(), hi.z()));
        if ((nearest - c).length2() <= radius * radius) b->rb_->activate(true);
    }
}

}  // namespace tarvex::physics
