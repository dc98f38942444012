// After each step: the swept test of fast bodies, gathering of contact points per collider pair,
// and the Enter / Stay / Exit events from comparing with the previous step.
#include <algorithm>

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics {

ContactEvent ContactEvent::flipped() const {
    ContactEvent e = *this;
    std::swap(e.colliderA, e.colliderB);
    std::swap(e.bodyA, e.bodyB);
    std::swap(e.userIdA, e.userIdB);
    std::swap(e.bodyUserIdA, e.bodyUserIdB);
    std::swap(e.velocityA, e.velocityB);
    e.relativeVelocity = -relativeVelocity;
    for (int i = 0; i < pointCount; ++i) {
        // the point on A's surface, seen as the new B
        e.points[i].point = points[i].point + points[i].normal * points[i].separation;
        e.points[i].normal = -points[i].normal;
    }
    return e;
}

namespace detail {

namespace {
/// Solid contacts count from this separation on (m): Bullet keeps points a little apart too.
constexpr float kContactOffset = 0.01f;
}  // namespace

void WorldImpl::wakeBodiesNearObject(const btCollisionObject* obj) {
    btVector3 lo, hi;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
    for (RigidBody* b : bodies) {
        if (b->kinematic_ || b->rb_->isActive()) continue;
        btVector3 blo, bhi;
        b->rb_->getAabb(blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->rb_->activate(true);
    }
}

void WorldImpl::addPairPoint(Collider* a, Collider* b, bool trigger, bool swept, const ContactPoint& p) {
    ContactPoint q = p;
    if (a->serial_ > b->serial_) {
        std::swap(a, b);
        q.point = p.point + p.normal * p.separation;
        q.normal = -p.normal;
    }
    std::uint64_t key = (static_cast<std::uint64_t>(a->serial_) << 32) | b->serial_;
    if (current.empty() || current.back().key != key || current.back().swept != swept) {
        PairRecord r;
        r.key = key;
        r.seq = pairSeq++;
        r.a = a;
        r.b = b;
        r.trigger = trigger;
        r.swept = swept;
        current.push_back(r);
    }
    PairRecord& r = current.back();
    if (r.count < ContactEvent::kMaxPoints) r.points[r.count++] = q;
}

void WorldImpl::flyFastBodies(float dt) {
    // what Bullet's step does to a body that meets nothing: damping, then the forces of the step
    // (gravity among them) added to the velocities, then the move
    for (RigidBody* b : flyers) {
        btRigidBody* rb = b->rb_;
        rb->applyGravity();
        // btRigidBody::applyDamping (our bodies have no additional damping), its powers kept
        b->refreshDampingStep(dt);
        rb->setLinearVelocity(rb->getLinearVelocity() * b->linearDampingStep_);
        rb->setAngularVelocity(rb->getAngularVelocity() * b->angularDampingStep_);
        btVector3 w = rb->getAngularVelocity() + rb->getInvInertiaTensorWorld() * rb->getTotalTorque() * dt;
        if ((rb->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) && !rb->getAngularVelocity().fuzzyZero())
            w += rb->computeGyroscopicImpulseImplicit_Body(dt);  // nothing for a body that does not spin
        rb->setLinearVelocity(rb->getLinearVelocity() + rb->getTotalForce() * (rb->getInvMass() * dt));
        rb->setAngularVelocity(w);
        btTransform next;
        rb->predictIntegratedTransform(dt, next);
        rb->proceedToTransform(next);
        rb->setInterpolationWorldTransform(next);
        rb->clearForces();
        rb->updateDeactivation(dt);
        b->sweepEnd_ = fromBt(next.getOrigin());
    }
}

void WorldImpl::sweepFastBodies(float dt) {
    (void)dt;
    for (RigidBody* b : bodies) {
        if (!b->sweeping_) continue;
        Collider* self = b->single_ ? b->single_ : (b->children_.empty() ? nullptr : b->children_.front());
        if (!self) continue;
        Vec3 p0 = b->preCom_, p1 = b->sweepEnd_;
        Vec3 path = p1 - p0;
        float len = length(path);
        if (!(len > 0)) continue;
        QueryFilter f;
        f.layerMask = matrix[b->layer_];
        f.triggers = QueryTriggers::Collide;
        f.ignoreBody = b;
        sweepHits.clear();
        // a small body is swept as a ray from its centre; a large one as its swept sphere
        bool asRay = b->ccdRadius_ <= kRaySweepRadius;
        if (asRay) {
            RayCollector cb(*this, f, true, &sweepHits);
            cb.rayFrom = toBt(p0);
            cb.rayTo = toBt(p1);
            cb.skipSweepers = true;
            world.rayTest(cb.rayFrom, cb.rayTo, cb);
        } else {
            SweepCollector cb(*this, f, true, &sweepHits);
            cb.moveDir = path / len;
            btSphereShape sphere(b->ccdRadius_);
            btTransform from(btQuaternion::getIdentity(), toBt(p0)), to(btQuaternion::getIdentity(), toBt(p1));
            world.convexSweepTest(&sphere, from, to, cb);
        }
        if (sweepHits.empty()) continue;
        std::sort(sweepHits.begin(), sweepHits.end(),
                  [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        const RaycastHit* solid = nullptr;
        for (const RaycastHit& h : sweepHits) {
            if (!h.collider->isTrigger()) {
                solid = &h;
                break;
            }
        }
        for (const RaycastHit& h : sweepHits) {
            if (solid && h.distance > solid->distance) break;
            if (h.collider->isTrigger()) addPairPoint(self, h.collider, true, true, {h.point, h.normal, 0});
        }
        if (!solid) continue;
        // the struck collider is B: normal out of B towards the body, point on B's surface
        addPairPoint(self, solid->collider, false, true, {solid->point, solid->normal, 0});

        // Bullet's continuous detection stops a fast body in front of the surface, but may leave
        // it moving into a thin one, which it then passes in the next step. The swept hit decides:
        // the body stays on the struck side and keeps no velocity into the surface; that momentum
        // goes to the struck body.
        btRigidBody* rb = b->rb_;
        Vec3 n = solid->normal;
        float r = self->inscribedRadius_;
        Vec3 now = fromBt(rb->getWorldTransform().getOrigin());
        if (dot(now - solid->point, n) < -r) {
            Vec3 at = asRay ? solid->point + n * r : p0 + path * solid->distance + n * 0.001f;
            btTransform t = rb->getWorldTransform();
            t.setOrigin(toBt(at));
            rb->setWorldTransform(t);
            rb->setInterpolationWorldTransform(t);
        }
        Vec3 v = fromBt(rb->getLinearVelocity());
        float vn = dot(v, n);
        if (vn < 0) {
            rb->setLinearVelocity(toBt(v - n * vn));
            RigidBody* struck = solid->body;
            if (struck && !struck->kinematic_) {
                btRigidBody* srb = struck->rb_;
                srb->activate(true);
                srb->applyImpulse(toBt(n * (vn * b->mass_)), toBt(solid->point) - srb->getCenterOfMassPosition());
            }
        }
    }
}

void WorldImpl::gatherContacts() {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() <= 0 || o1->getUserIndex() <= 0) continue;
        bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        float limit = trigger ? 0.0f : kContactOffset;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > limit) continue;
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            addPairPoint(c0, c1, trigger, false,
                         {fromBt(pt.getPositionWorldOnB()), fromBt(pt.m_normalWorldOnB), pt.getDistance()});
        }
    }
}

void WorldImpl::emitEvents() {
    contacts.clear();
    triggers.clear();
    // one record per pair: swept points first (they were gathered first), then the rest
    std::sort(current.begin(), current.end(), [](const PairRecord& x, const PairRecord& y) {
        return x.key != y.key ? x.key < y.key : x.seq < y.seq;
    });
    std::size_t out = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (out > 0 && current[out - 1].key == current[i].key) {
            PairRecord& r = current[out - 1];
            const PairRecord& s = current[i];
            r.swept = r.swept || s.swept;
            r.trigger = r.trigger || s.trigger;
            for (int k = 0; k < s.count && r.count < ContactEvent::kMaxPoints; ++k) r.points[r.count++] = s.points[k];
        } else {
            current[out++] = current[i];
        }
    }
    current.resize(out);

    auto preVelocityOf = [](const RigidBody* b) { return b ? b->preVelocity_ : Vec3{}; };
    auto emit = [this, preVelocityOf](const PairRecord& r, ContactPhase phase) {
        ContactEvent e;
        e.phase = phase;
        e.trigger = r.trigger;
        e.swept = r.swept && phase != ContactPhase::Exit;
        e.colliderA = r.a;
        e.colliderB = r.b;
        e.bodyA = r.a->body_;
        e.bodyB = r.b->body_;
        e.userIdA = r.a->userId();
        e.userIdB = r.b->userId();
        e.bodyUserIdA = e.bodyA ? e.bodyA->userId_ : 0;
        e.bodyUserIdB = e.bodyB ? e.bodyB->userId_ : 0;
        e.relativeVelocity = preVelocityOf(e.bodyA) - preVelocityOf(e.bodyB);
        e.velocityA = e.bodyA ? e.bodyA->velocity() : Vec3{};
        e.velocityB = e.bodyB ? e.bodyB->velocity() : Vec3{};
        if (phase != ContactPhase::Exit) {
            e.pointCount = r.count;
            std::copy(r.points, r.points + r.count, e.points);
        }
        (r.trigger ? triggers : contacts).push_back(e);
    };
    std::size_t i = 0, j = 0;
    while (i < current.size() || j < previous.size()) {
        if (j == previous.size() || (i < current.size() && current[i].key < previous[j].key)) {
            emit(current[i++], ContactPhase::Enter);
        } else if (i == current.size() || previous[j].key < current[i].key) {
            emit(previous[j++], ContactPhase::Exit);
        } else {
            emit(current[i++], ContactPhase::Stay);
            ++j;
        }
    }
    std::swap(previous, current);
}

}  // namespace detail
}  // namespace tarvex::physics
