/*
 * Keeps scene components and the backend physics world in step. Enabled bodies and colliders wait
 * in pending lists until realize() makes their backend objects, bodies first so that colliders can
 * attach to them. A fixed step then pushes transforms changed by code into the backend, simulates,
 * pulls the results back and tells components about contacts, triggers and broken joints. Backend
 * objects carry a 64-bit id made from the component's handle, and events and query hits find their
 * way back to the scene through it. Queries call realize() first as well.
 */
#include "platform/physics/scene/physics_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/hinge_joint.h"
#include "platform/physics/scene/rigidbody.h"

namespace tarvex {

physics::ForceMode backendForceMode(ForceMode mode) {
    switch (mode) {
        case ForceMode::Acceleration: return physics::ForceMode::Acceleration;
        case ForceMode::Impulse: return physics::ForceMode::Impulse;
        case ForceMode::VelocityChange: return physics::ForceMode::VelocityChange;
        default: return physics::ForceMode::Force;
    }
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

PhysicsSystem::PhysicsSystem(World& world) : world_(world), physics_(std::make_unique<physics::PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() {
    // components still holding backend objects forget them; the physics world frees them
    for (auto& b : bodies_)
        if (Rigidbody* r = b.get()) r->body_ = nullptr;
    for (auto& c : colliders_)
        if (Collider* k = c.get()) k->collider_ = nullptr;
    for (auto& h : hinges_)
        if (HingeJoint* j = h.get()) j->joint_ = nullptr;
}

PhysicsSystem* PhysicsSystem::of(World* world) { return world ? &world->system<PhysicsSystem>() : nullptr; }

// Packs the handle with its index in the upper 32 bits and its generation in the lower 32: index
// 3, generation 2 gives 3 * 2^32 + 2 = 12884901890. Null gives 0.
std::uint64_t PhysicsSystem::idOf(const Component* c) {
    if (!c) return 0;
    HandleId h = c->handle();
    return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
}

// Undoes idOf. The result may be null, both for id 0 and for a handle that leads to no component,
// so callers have to test it.
Component* PhysicsSystem::componentOf(std::uint64_t id) {
    if (!id) return nullptr;
    HandleId h{static_cast<std::uint32_t>(id >> 32), static_cast<std::uint32_t>(id & 0xFFFFFFFFu)};
    return dynamic_cast<Component*>(Handles::get(h));
}

Vec3 PhysicsSystem::gravity() const { return physics_->gravity(); }
void PhysicsSystem::setGravity(Vec3 g) { physics_->setGravity(g); }
void PhysicsSystem::setLayerCollision(int a, int b, bool collide) { physics_->setLayerCollision(a, b, collide); }

// ---- registration ---------------------------------------------------------------------------------

// Bodies and colliders know their index in the lists, so removal swaps the last one in; in the
// lists to make, a removed entry is only emptied (realize skips it), which keeps their order.

void PhysicsSystem::track(Rigidbody& b) {
    // The slot is taken before the append, so it equals the index the new entry gets.
    b.slot_ = bodies_.size();
    bodies_.emplace_back(&b);
}

void PhysicsSystem::untrack(Rigidbody& b) {
    // The entry must really be this body. An untracked one has slot SIZE_MAX and fails the first
    // test, so calling this twice is harmless.
    if (b.slot_ >= bodies_.size() || bodies_[b.slot_].get() != &b) return;
    std::size_t i = b.slot_;
    // With five entries, removing slot 1 copies entry 4 into slot 1, tells that body its new slot
    // and drops the tail. Removing the last entry needs no move.
    if (i + 1 != bodies_.size()) {
        bodies_[i] = bodies_.back();
        if (Rigidbody* moved = bodies_[i].get()) moved->slot_ = i;
    }
    bodies_.pop_back();
    b.slot_ = SIZE_MAX;
}

void PhysicsSystem::track(Collider& c) {
    c.slot_ = colliders_.size();
    colliders_.emplace_back(&c);
}

void PhysicsSystem::untrack(Collider& c) {
    // Same check and same swap as for bodies; the slot of the collider moved into the gap must be
    // updated or its own removal would fail later.
    if (c.slot_ >= colliders_.size() || colliders_[c.slot_].get() != &c) return;
    std::size_t i = c.slot_;
    if (i + 1 != colliders_.size()) {
        colliders_[i] = colliders_.back();
        if (Collider* moved = colliders_[i].get()) moved->slot_ = i;
    }
    colliders_.pop_back();
    c.slot_ = SIZE_MAX;
}

// Just queues the body. Its backend object is made by the next realize(), which also sees any
// settings changed in between.
void PhysicsSystem::add(Rigidbody& b) {
    b.pendingSlot_ = pendingBodies_.size();
    pendingBodies_.emplace_back(&b);
}

// Takes a body out whether it is still waiting, already made or neither. The order matters:
// colliders and hinges are released while the backend body still exists, because both loops read
// it.
void PhysicsSystem::remove(Rigidbody& b) {
    if (b.pendingSlot_ < pendingBodies_.size() && pendingBodies_[b.pendingSlot_].get() == &b)
        pendingBodies_[b.pendingSlot_].reset();
    b.pendingSlot_ = SIZE_MAX;
    untrack(b);
    if (!b.body_) return;
    // its colliders go with the body in the physics world: they are made again, static or on
    // another body, at the next realize()
    for (physics::Collider* pc : b.body_->colliders()) {
        auto* k = dynamic_cast<Collider*>(componentOf(pc->userId()));
        // Skips an id that no longer leads to a collider, or one whose component has moved on to
        // another backend object.
        if (!k || k->collider_ != pc) continue;
        // Cleared without destroyCollider, as the backend collider goes with the body. It must be
        // null before the collider is queued, since realize() passes over one that still has a
        // backend object.
        k->collider_ = nullptr;
        k->body_.reset();
        untrack(*k);
        // A disabled collider is not queued here; its own onEnable does that later.
        if (k->isActiveAndEnabled()) add(*k);
    }
    // the physics world destroys the body's hinges with it: their components forget them and make
    // them again when enabled
    for (auto& ref : hinges_)
        if (HingeJoint* h = ref.get(); h && h->joint_ && (h->joint_->body() == b.body_ || h->joint_->connectedBody() == b.body_))
            h->joint_ = nullptr;
    // Comes last, after the pointers into this body have been cleared.
    physics_->destroyBody(b.body_);
    b.body_ = nullptr;
    b.synced_ = false;
}

void PhysicsSystem::add(HingeJoint& h) {
    // Removes an earlier entry of this hinge along with dead references, so a rebuilt hinge is
    // listed once.
    std::erase_if(hinges_, [&](const Ref<HingeJoint>& r) { return r.get() == &h || !r; });
    hinges_.emplace_back(&h);
}

void PhysicsSystem::remove(HingeJoint& h) {
    std::erase_if(hinges_, [&](const Ref<HingeJoint>& r) { return r.get() == &h || !r; });
}

void PhysicsSystem::add(Collider& c) {
    c.pendingSlot_ = pendingColliders_.size();
    pendingColliders_.emplace_back(&c);
}

// Works for a collider that is waiting, made or neither, so onDisable followed by onDestroy is
// fine.
void PhysicsSystem::remove(Collider& c) {
    // The slot is checked against the entry itself, because a stale index could now belong to
    // another collider.
    if (c.pendingSlot_ < pendingColliders_.size() && pendingColliders_[c.pendingSlot_].get() == &c)
        pendingColliders_[c.pendingSlot_].reset();
    c.pendingSlot_ = SIZE_MAX;
    untrack(c);
    if (c.collider_) physics_->destroyCollider(c.collider_);
    c.collider_ = nullptr;
    c.body_.reset();
}

namespace {

physics::Pose poseOf(const Transform& t) { return {t.position(), t.rotation()}; }

// Shapes need positive sizes, so a mirrored object (negative scale) gets the same size as an
// unmirrored one.
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// Exact comparison with no tolerance: any change by code counts as a move. A quaternion and its
// negation count as different although they are the same rotation.
bool samePose(const physics::Pose& a, const physics::Pose& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z &&
           a.rotation.w == b.rotation.w && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z;
}

/// World pose of a static collider: its object's placement with the scaled centre offset.
physics::Pose staticPoseOf(const Collider& c) {
    // The sign of the scale is kept here, so mirroring moves the centre to the other side. With
    // centre (0, 1, 0), scale 2, no rotation and the object at (5, 0, 0), the collider sits at (5,
    // 2, 0).
    Vec3 centre = scale(c.center, c.transform().lossyScale());
    return {c.transform().position() + c.transform().rotation() * centre, c.transform().rotation()};
}

}  // namespace

// Makes the backend objects for everything queued, in three passes: bodies, colliders, then the
// velocities and forces that were set before the bodies existed. With nothing queued it returns at
// once, so calling it before each query costs little.
void PhysicsSystem::realize() {
    if (pendingBodies_.empty() && pendingColliders_.empty()) return;
    // The queue is moved out and cleared, as a moved-from vector has no promised content. New
    // entries then go to a fresh list and do not disturb the loop.
    auto bodies = std::move(pendingBodies_);
    pendingBodies_.clear();
    for (auto& ref : bodies)
        if (Rigidbody* b = ref.get()) b->pendingSlot_ = SIZE_MAX;
    for (auto& ref : bodies) {
        Rigidbody* b = ref.get();
        // Passes over entries emptied by remove(), bodies already made through a repeated entry,
        // and bodies switched off while they waited.
        if (!b || b->body_ || !b->isActiveAndEnabled()) continue;
        physics::BodyDesc d;
        d.pose = poseOf(b->transform());
        d.mass = b->mass;
        d.linearDrag = b->drag;
        d.angularDrag = b->angularDrag;
        d.useGravity = b->useGravity;
        d.isKinematic = b->isKinematic;
        // Mode 0 is discrete; any other value selects continuous detection.
        d.collisionDetection = b->collisionDetectionMode == 0 ? physics::CollisionDetection::Discrete
                                                              : physics::CollisionDetection::Continuous;
        d.maxAngularVelocity = b->maxAngularVelocity;
        d.freezeRotation = b->freezeRotation;
        d.userId = idOf(b);
        d.layer = b->gameObject().layer;
        b->body_ = physics_->createBody(d);
        // Nothing has been read back from the new body yet, so the first push must compare with
        // the backend pose.
        b->synced_ = false;
        track(*b);
        // colliders already made static below this body now belong to it
        scratchColliders_.clear();
        b->gameObject().getComponentsInChildren(scratchColliders_, true);
        for (Collider* k : scratchColliders_)
            if (k->collider_ && !k->body_ && k->slot_ != SIZE_MAX) {
                // Limited to colliders that are made, tracked and static; those belonging to
                // another body stay there. A collider is made again instead of reattached, because
                // its pose must now be relative to the body.
                physics_->destroyCollider(k->collider_);
                k->collider_ = nullptr;
                untrack(*k);
                add(*k);
            }
    }
    // Taken after the body pass on purpose: colliders that pass has just queued again are made in
    // this same call.
    auto colliders = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (auto& ref : colliders)
        if (Collider* c = ref.get()) c->pendingSlot_ = SIZE_MAX;
    for (auto& ref : colliders) {
        Collider* c = ref.get();
        if (!c || c->collider_ || !c->isActiveAndEnabled()) continue;
        Rigidbody* body = c->gameObject().getComponentInParent<Rigidbody>();
        // If the nearest Rigidbody has no backend body, for instance because it is disabled, the
        // collider becomes static. Should that body be made later, the body pass above takes the
        // collider over.
        if (body && !body->body_) body = nullptr;
        physics::ColliderDesc d;
        // The shape gets the absolute scale, while the centre offset below uses the signed one.
        d.shape = c->shape(absScale(c->transform().lossyScale()));
        d.isTrigger = c->isTrigger;
        d.userId = idOf(c);
        d.layer = c->gameObject().layer;
        d.friction = c->friction;
        d.bounciness = c->bounciness;
        Vec3 centre = scale(c->center, c->transform().lossyScale());
        if (body) {
            const Transform& bt = body->transform();
            Quat inv = bt.rotation().inverse();
            // Brings the world centre into the body's frame: the offset from the body, turned back
            // by its rotation. For an unrotated body at (10, 0, 0) and a collider centred at (10,
            // 2, 0) this gives (0, 2, 0).
            Vec3 local = inv * (c->transform().position() + c->transform().rotation() * centre - bt.position());
            // Normalizing removes the rounding error the quaternion product leaves in the length.
            d.pose = {local, (inv * c->transform().rotation()).normalized()};
        } else {
            d.pose = staticPoseOf(*c);
        }
        c->collider_ = physics_->createCollider(d, body ? body->body_ : nullptr);
        // A failed collider has already left the queue, so it is not tried again until something
        // adds it once more.
        if (!c->collider_) {
            Log::error("collider on '" + c->gameObject().name + "' could not be made");
            continue;
        }
        // Null marks the collider as static, which is what pushTransforms() tests to decide
        // whether it follows its own transform.
        c->body_ = body;
        track(*c);
    }
    // pending velocities and forces of bodies made just now
    for (auto& ref : bodies) {
        Rigidbody* b = ref.get();
        if (!b || !b->body_) continue;
        // Velocities go in before the forces, so that an impulse or velocity change adds to the
        // set velocity and is not overwritten by it.
        if (b->hasPendingVelocity_) b->body_->setVelocity(b->pendingVelocity_);
        if (b->hasPendingAngular_) b->body_->setAngularVelocity(b->pendingAngular_);
        b->hasPendingVelocity_ = b->hasPendingAngular_ = false;
        auto forces = std::move(b->pendingForces_);
        b->pendingForces_.clear();
        for (auto& f : forces) {
            switch (f.kind) {
                case 0: b->body_->addForce(f.value, backendForceMode(f.mode)); break;
                case 1: b->body_->addRelativeForce(f.value, backendForceMode(f.mode)); break;
                case 2: b->body_->addTorque(f.value, backendForceMode(f.mode)); break;
                case 3: b->body_->addRelativeTorque(f.value, backendForceMode(f.mode)); break;
                // Any other kind is a force at a world point, the one case that uses f.point.
                default: b->body_->addForceAtPosition(f.value, f.point, backendForceMode(f.mode)); break;
            }
        }
    }
}

// ---- stepping --------------------------------------------------------------------------------------

void PhysicsSystem::pushTransforms() {
    // A transform is sent to the backend just when it differs from what the backend has, as a
    // needless setPose would teleport a body that is merely being simulated.
    for (auto& ref : bodies_) {
        Rigidbody* b = ref.get();
        if (!b || !b->body_) continue;
        const Transform& t = b->transform();
        const Vec3 position = t.position();
        const Quat rotation = t.rotation();
        physics::Pose p{position, rotation};
        if (b->synced_) {
            // the body is where the last step left it: no need to read it back
            if (position == b->syncedPosition_ && rotation == b->syncedRotation_) continue;
        } else if (samePose(p, b->body_->pose())) {
            continue;
        }
        // The recorded pose is out of date once code has moved the body; the next pull sets it
        // again for a dynamic body.
        b->synced_ = false;
        // A kinematic body travels to the pose during the step and pushes what is in its way; a
        // dynamic one is teleported there.
        if (b->isKinematic) b->body_->movePose(p);
        else b->body_->setPose(p);
    }
    for (auto& ref : colliders_) {
        Collider* c = ref.get();
        // Colliders attached to a body move with it, so just static ones and static triggers
        // follow their own transform here.
        if (!c || !c->collider_ || c->body_) continue;
        physics::Pose p = staticPoseOf(*c);
        if (!samePose(p, c->collider_->worldPose())) c->collider_->setWorldPose(p);
    }
}

void PhysicsSystem::pullTransforms() {
    for (auto& ref : bodies_) {
        Rigidbody* b = ref.get();
        // A kinematic body is driven by its transform, so reading it back would reverse the
        // direction of control.
        if (!b || !b->body_ || b->isKinematic) continue;
        physics::Pose p = b->body_->pose();
        // The pose is remembered as well as written to the transform, so the next push can tell a
        // change made by code from the result of this step.
        b->syncedPosition_ = p.position;
        b->syncedRotation_ = p.rotation;
        b->transform().setPositionAndRotation(b->syncedPosition_, b->syncedRotation_);
        b->synced_ = true;
    }
}

// The order matters: new objects must exist before poses are pushed, the push must precede the
// step, and transforms are pulled before events go out so that handlers see the positions this
// step produced.
void PhysicsSystem::fixedStep(float dt) {
    realize();
    pushTransforms();
    physics_->step(dt);
    pullTransforms();
    dispatchContacts();
}

namespace {

// The components that hear about a collider's contacts: those on its object and, when the body
// sits on another object, those on the body's object too.
// The lists are copied into `scratch` first: a handler may add components.
template <class Fn>
void forListeners(Component* c, std::vector<Component*>& scratch, Fn fn) {
    if (!c) return;
    GameObject& g = c->gameObject();
    // Nothing on an inactive object hears the event, and the body's object is not visited either.
    if (!g.activeInHierarchy()) return;
    scratch.assign(g.components().begin(), g.components().end());
    for (Component* k : scratch) fn(*k);
    // The cast fails for a character controller, so its events stay on its own object.
    auto* col = dynamic_cast<Collider*>(c);
    Rigidbody* b = col ? col->attachedRigidbody() : nullptr;
    // When the body sits on the collider's own object, its components have already been called, so
    // this test keeps them from hearing the event twice.
    if (b && &b->gameObject() != &g && b->gameObject().activeInHierarchy()) {
        scratch.assign(b->gameObject().components().begin(), b->gameObject().components().end());
        for (Component* k : scratch) fn(*k);
    }
}

// Describes a contact as seen by one side. If the other collider no longer exists, its object,
// collider and body keep their defaults while the velocities and points are still filled in.
Collision collisionFrom(const physics::ContactEvent& e, Collider* other) {
    Collision col;
    if (other) {
        col.gameObject = &other->gameObject();
        col.collider = other;
        col.rigidbody = other->attachedRigidbody();
    }
    col.relativeVelocity = e.relativeVelocity;
    col.velocity = e.velocityA;
    col.contactCount = e.pointCount;
    // Copies at most four points, however many the event reports.
    for (int i = 0; i < e.pointCount && i < 4; ++i)
        col.contacts[static_cast<size_t>(i)] = {e.points[i].point, e.points[i].normal, e.points[i].separation};
    return col;
}

}  // namespace

void PhysicsSystem::dispatchContacts() {
    // copies: handlers may add or destroy colliders (destruction itself waits for the frame's end)
    scratchContacts_.assign(physics_->contactEvents().begin(), physics_->contactEvents().end());
    for (const auto& e : scratchContacts_) {
        // Either side may be gone by now. forListeners() ignores a null self, so the remaining
        // side is still told, for instance that the contact ended.
        auto* a = dynamic_cast<Collider*>(componentOf(e.userIdA));
        auto* b = dynamic_cast<Collider*>(componentOf(e.userIdB));
        for (int side = 0; side < 2; ++side) {
            // Each event goes out twice, once for each collider. The second time it is flipped, so
            // that the receiver is always side A of the view it gets.
            physics::ContactEvent view = side == 0 ? e : e.flipped();
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            Collision col = collisionFrom(view, other);
            forListeners(self, scratchListeners_, [&](Component& k) {
                switch (e.phase) {
                    case physics::ContactPhase::Enter: k.onCollisionEnter(col); break;
                    case physics::ContactPhase::Stay: k.onCollisionStay(col); break;
                    case physics::ContactPhase::Exit: k.onCollisionExit(col); break;
                }
            });
        }
    }
    // a character controller's capsule takes part in triggers as its controller component
    scratchTriggers_.assign(physics_->triggerEvents().begin(), physics_->triggerEvents().end());
    for (const auto& e : scratchTriggers_) {
        Component* a = componentOf(e.userIdA);
        Component* b = componentOf(e.userIdB);
        // Unlike contacts, trigger handlers receive the other component by reference, so both
        // sides must still exist.
        if (!a || !b) continue;
        for (int side = 0; side < 2; ++side) {
            Component* self = side == 0 ? a : b;
            Component* other = side == 0 ? b : a;
            forListeners(self, scratchListeners_, [&](Component& k) {
                switch (e.phase) {
                    case physics::ContactPhase::Enter: k.onTriggerEnter(*other); break;
                    case physics::ContactPhase::Stay: k.onTriggerStay(*other); break;
                    case physics::ContactPhase::Exit: k.onTriggerExit(*other); break;
                }
            });
        }
    }
    scratchBreaks_.assign(physics_->jointBreaks().begin(), physics_->jointBreaks().end());
    for (const auto& jb : scratchBreaks_) {
        auto* j = dynamic_cast<HingeJoint*>(componentOf(jb.userId));
        if (!j) continue;
        scratchListeners_.assign(j->gameObject().components().begin(), j->gameObject().components().end());
        // All components on the hinge's object are told the force before the joint component
        // itself is given up for destruction.
        for (Component* k : scratchListeners_) k->onJointBreak(jb.force);
        world_.destroy(j);
    }
}

// ---- queries ---------------------------------------------------------------------------------------

namespace {

physics::QueryFilter filterOf(std::uint32_t mask, QueryTriggerInteraction q) {
    physics::QueryFilter f;
    f.layerMask = mask;
    // Ignore and Collide map directly; the remaining case defers to the physics world's global
    // setting.
    f.triggers = q == QueryTriggerInteraction::Ignore    ? physics::QueryTriggers::Ignore
                 : q == QueryTriggerInteraction::Collide ? physics::QueryTriggers::Collide
                                                         : physics::QueryTriggers::UseGlobal;
    return f;
}

// Declared ahead because gameHit() uses it before its definition.
RaycastHit hitOf(const physics::RaycastHit& h);

/// A backend hit in game terms; nothing when it struck no collider of a scene object.
std::optional<RaycastHit> gameHit(const std::optional<physics::RaycastHit>& h) {
    if (!h) return std::nullopt;
    RaycastHit r = hitOf(*h);
    if (!r.collider) return std::nullopt;
    return r;
}

RaycastHit hitOf(const physics::RaycastHit& h) {
    RaycastHit r;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    // Stays null when the id leads to no Collider, such as a character controller's capsule; the
    // callers drop such hits.
    r.collider = dynamic_cast<Collider*>(PhysicsSystem::componentOf(h.userId));
    r.rigidbody = r.collider ? r.collider->attachedRigidbody() : nullptr;
    return r;
}

}  // namespace

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 o, Vec3 d, float maxDistance, std::uint32_t mask,
                                                 QueryTriggerInteraction q) {
    // Colliders enabled since the last step can be hit at once. Transforms are not pushed here, so
    // objects that already exist are tested at the pose the backend last received.
    realize();
    return gameHit(physics_->raycast(o, d, maxDistance, filterOf(mask, q)));
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 o, Vec3 d, float maxDistance, std::uint32_t mask,
                                                  QueryTriggerInteraction q) {
    realize();
    std::vector<physics::RaycastHit> hits;
    physics_->raycastAll(o, d, maxDistance, hits, filterOf(mask, q));
    std::vector<RaycastHit> out;
    // Keeps the order in which the backend reports the hits and leaves out those without a scene
    // collider.
    for (auto& h : hits)
        if (RaycastHit r = hitOf(h); r.collider) out.push_back(r);
    return out;
}

std::optional<RaycastHit> PhysicsSystem::linecast(Vec3 a, Vec3 b, std::uint32_t mask, QueryTriggerInteraction q) {
    realize();
    return gameHit(physics_->linecast(a, b, filterOf(mask, q)));
}

std::optional<RaycastHit> PhysicsSystem::sphereCast(Vec3 o, float radius, Vec3 d, float maxDistance,
                                                    std::uint32_t mask, QueryTriggerInteraction q) {
    realize();
    return gameHit(physics_->sphereCast(o, radius, d, maxDistance, filterOf(mask, q)));
}

std::vector<RaycastHit> PhysicsSystem::sphereCastAll(Vec3 o, float radius, Vec3 d, float maxDistance,
                                                     std::uint32_t mask, QueryTriggerInteraction q) {
    realize();
    std::vector<physics::RaycastHit> hits;
    // Same handling as raycastAll(): the backend fills a list, and hits that lead to no Collider
    // are left out.
    physics_->sphereCastAll(o, radius, d, maxDistance, hits, filterOf(mask, q));
    std::vector<RaycastHit> out;
    for (auto& h : hits)
        if (RaycastHit r = hitOf(h); r.collider) out.push_back(r);
    return out;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 c, float radius, std::uint32_t mask, QueryTriggerInteraction q) {
    realize();
    std::vector<physics::Collider*> found;
    physics_->overlapSphere(c, radius, found, filterOf(mask, q));
    std::vector<Collider*> out;
    // Goes back to the components through the ids, so the result holds scene colliders, not
    // backend ones; anything else inside the sphere is left out.
    for (physics::Collider* f : found)
        if (auto* k = dynamic_cast<Collider*>(componentOf(f->userId()))) out.push_back(k);
    return out;
}

// Static shortcut to the current world's system. With no current world it finds nothing instead of
// failing.
std::optional<RaycastHit> Physics::raycast(Vec3 o, Vec3 d, float maxDistance, std::uint32_t mask, QueryTriggerInteraction q) {
    PhysicsSystem* s = PhysicsSystem::of(World::current());
    return s ? s->raycast(o, d, maxDistance, mask, q) : std::nullopt;
}

std::optional<RaycastHit> Physics::linecast(Vec3 a, Vec3 b, std::uint32_t mask) {
    PhysicsSystem* s = PhysicsSystem::of(World::current());
    // The trigger setting is not passed, so the system method's default applies.
    return s ? s->linecast(a, b, mask) : std::nullopt;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 c, float radius, std::uint32_t mask) {
    PhysicsSystem* s = PhysicsSystem::of(World::current());
    // Without a current world the list is empty, which looks the same to the caller as a sphere
    // that touches nothing.
    return s ? s->overlapSphere(c, radius, mask) : std::vector<Collider*>{};
}

}  // namespace tarvex
