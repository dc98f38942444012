// Ray, line and sphere casts and sphere overlaps, with layer masks and trigger filtering.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics {

using detail::fromBt;
using detail::logWarn;
using detail::toBt;

namespace detail {

namespace {
// Answers ray, line, sphere-cast and overlap queries by handing Bullet a collector object. The
// public casts check their arguments, cut the length to kMaxQueryDistance and turn origin and
// direction into two end points. Bullet then asks the collector's needsCollision for candidate
// proxies and passes what it strikes to addSingleResult, which maps the Bullet object back to a
// Collider. While a cast runs, hits hold a fraction of its length in `distance`; the public
// methods turn that into metres before returning.
bool childIndexed(const btCollisionObject* obj) { return obj->getCollisionShape()->isCompound(); }

// Sets `*out` to null and returns an empty hit when no collider stands behind the object, so
// callers test `c` before using the hit. `distance` receives the cast fraction, not metres.
RaycastHit makeHit(const WorldImpl& w, const btCollisionObject* obj, int child, float fraction, Vec3 point,
                   Vec3 normal, Collider** out) {
    RaycastHit h;
    Collider* c = w.colliderOf(obj, child);
    *out = c;
    if (!c) return h;
    h.point = point;
    h.normal = normalize(normal);
    h.distance = fraction;
    h.collider = c;
    h.body = c->body();
    h.userId = c->userId();
    return h;
}
}  // namespace

// rayFrom and rayTo are not set here; the caller fills them in before rayTest, because
// addSingleResult computes hit points from them.
RayCollector::RayCollector(const WorldImpl& w, const QueryFilter& f, bool a, std::vector<RaycastHit>* o)
    : world(w), filter(f), all(a), triggers(w.seesTriggers(f)), out(o) {
    // the default ray-versus-convex test stops about a centimetre short of exact
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

// Replaces Bullet's own group and mask test entirely: the layer is read from the object's user
// index by objectPasses.
bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!world.objectPasses(obj, filter)) return false;
    // two fast bodies crossing are Bullet's own business: a ray against where the other one
    // ended its step would not tell whether they met
    if (skipSweepers && obj->getUserIndex() == kKindBody && static_cast<const RigidBody*>(obj->getUserPointer())->sweeping_)
        return false;
    // Only a collider with its own collision object can be turned away here. A solid collider on a
    // body shares the body's object, so addSingleResult compares again once the child is known.
    return !(filter.ignoreCollider && obj->getUserIndex() == kKindCollider && obj->getUserPointer() == filter.ignoreCollider);
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    const btCollisionObject* obj = r.m_collisionObject;
    // The index names a child only for a compound shape; for a triangle mesh the same field holds
    // a triangle number, which must not be used to look up a collider.
    int child = childIndexed(obj) && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Collider* c = nullptr;
    RaycastHit h = makeHit(world, obj, child, r.m_hitFraction, {}, fromBt(n), &c);
    // Returning the fraction unchanged leaves the ray at its present length, so a skipped collider
    // does not hide what lies behind it.
    if (!c || c == filter.ignoreCollider || !c->enabled()) return m_closestHitFraction;
    // Bullet's ray against a convex shape is iterative and can be millimetres off on long rays;
    // primitives are solved exactly
    float exact;
    Vec3 exactNormal;
    // This refines a hit Bullet has already found and cannot add one it missed. When it returns
    // false, Bullet's fraction and normal stay.
    if (c->exactRayHit(fromBt(rayFrom), fromBt(rayTo), &exact, &exactNormal)) {
        h.distance = exact;
        h.normal = exactNormal;
    }
    // Computed from the final fraction so that point and distance agree: a ray from x = 0 to x =
    // 10 with fraction 0.25 gives x = 2.5.
    h.point = fromBt(rayFrom.lerp(rayTo, h.distance));
    // Collecting every hit leaves m_closestHitFraction alone; lowering it would make Bullet drop
    // the farther hits.
    if (all) {
        out->push_back(h);
        return m_closestHitFraction;
    }
    // The comparison is needed although Bullet reports only hits nearer than its limit: the exact
    // fraction may fall behind the hit already kept.
    if (!hasBest || h.distance < best.distance) {
        best = h;
        hasBest = true;
    }
    m_closestHitFraction = h.distance;
    m_collisionObject = obj;
    return h.distance;
}

SweepCollector::SweepCollector(const WorldImpl& w, const QueryFilter& f, bool a, std::vector<RaycastHit>* o)
    : world(w), filter(f), all(a), triggers(w.seesTriggers(f)), out(o) {}

bool SweepCollector::needsCollision(btBroadphaseProxy* proxy) const {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!world.objectPasses(obj, filter)) return false;
    return !(filter.ignoreCollider && obj->getUserIndex() == kKindCollider && obj->getUserPointer() == filter.ignoreCollider);
}

btScalar SweepCollector::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
    const btCollisionObject* obj = r.m_hitCollisionObject;
    int child = childIndexed(obj) && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A zero moveDir turns this check off. Moving down (0,-1,0) onto a floor with normal (0,1,0)
    // gives -1 and the hit is kept; a ceiling with normal (0,-1,0) gives 1 and is dropped. Sliding
    // exactly along a wall gives 0 and is dropped too.
    if (moveDir.x != 0 || moveDir.y != 0 || moveDir.z != 0) {
        if (n.dot(toBt(moveDir)) >= 0) return m_closestHitFraction;  // leaving that surface
    }
    Collider* c = nullptr;
    // Despite its name, m_hitPointLocal is in world space, so unlike the normal it needs no
    // rotation.
    RaycastHit h = makeHit(world, obj, child, r.m_hitFraction, fromBt(r.m_hitPointLocal), fromBt(n), &c);
    if (!c || c == filter.ignoreCollider || !c->enabled()) return m_closestHitFraction;
    if (all) {
        out->push_back(h);
        return m_closestHitFraction;
    }
    if (!hasBest || h.distance < best.distance) {
        best = h;
        hasBest = true;
    }
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
}

}  // namespace detail

namespace {

// Only NaN is refused as a distance; infinity passes and is cut by the caller. A distance of zero
// or less, or a direction of almost no length, returns false without a log line, so such a cast
// simply finds nothing.
bool castArgsOk(const char* what, Vec3 origin, Vec3 dir, float maxDistance) {
    if (!isFinite(origin) || !isFinite(dir) || std::isnan(maxDistance)) {
        logWarn("%s: origin, direction and distance must be finite", what);
        return false;
    }
    return maxDistance > 0 && length(dir) > 1e-12f;
}

// Hits arrive in the order Bullet visits objects, not by distance. Hits at equal distance come out
// in no particular order.
void sortByDistance(std::vector<RaycastHit>& out) {
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                const QueryFilter& filter) const {
    if (!castArgsOk("raycast", origin, direction, maxDistance)) return std::nullopt;
    float len = std::min(maxDistance, detail::kMaxQueryDistance);
    // Normalizing makes the direction's length irrelevant: (0,0,5) with maxDistance 10 ends 10 m
    // away, not 50.
    Vec3 to = origin + normalize(direction) * len;
    detail::RayCollector cb(*impl_, filter, false, nullptr);
    cb.rayFrom = toBt(origin);
    cb.rayTo = toBt(to);
    impl_->world.rayTest(cb.rayFrom, cb.rayTo, cb);
    if (!cb.hasBest) return std::nullopt;
    cb.best.distance *= len;
    return cb.best;
}

std::size_t PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& out,
                                     const QueryFilter& filter) const {
    // Cleared before the arguments are checked, so a refused call does not leave old hits in
    // `out`.
    out.clear();
    if (!castArgsOk("raycastAll", origin, direction, maxDistance)) return 0;
    float len = std::min(maxDistance, detail::kMaxQueryDistance);
    Vec3 to = origin + normalize(direction) * len;
    detail::RayCollector cb(*impl_, filter, true, &out);
    cb.rayFrom = toBt(origin);
    cb.rayTo = toBt(to);
    impl_->world.rayTest(cb.rayFrom, cb.rayTo, cb);
    for (RaycastHit& h : out) h.distance *= len;
    sortByDistance(out);
    return out.size();
}

// Equal end points give a length of 0, which castArgsOk refuses silently, so the result is empty.
// A line longer than kMaxQueryDistance is tested only up to that length from `start`.
std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 start, Vec3 end, const QueryFilter& filter) const {
    return raycast(start, end - start, length(end - start), filter);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   const QueryFilter& filter) const {
    if (!castArgsOk("sphereCast", origin, direction, maxDistance)) return std::nullopt;
    // Written as a negation so that NaN is refused along with zero and negative radii.
    if (!(radius > 0) || !std::isfinite(radius)) {
        logWarn("sphereCast: radius must be > 0 (got %g)", double(radius));
        return std::nullopt;
    }
    float len = std::min(maxDistance, detail::kMaxQueryDistance);
    Vec3 to = origin + normalize(direction) * len;
    detail::SweepCollector cb(*impl_, filter, false, nullptr);
    btSphereShape sphere(radius);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(origin)),
                                 btTransform(btQuaternion::getIdentity(), toBt(to)), cb);
    if (!cb.hasBest) return std::nullopt;
    // This is how far the sphere's centre travels, not the distance to the struck point. A sphere
    // of radius 1 cast 20 m at a wall 10 m away stops at fraction 0.45, which gives 9 m.
    cb.best.distance *= len;
    return cb.best;
}

std::size_t PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                        std::vector<RaycastHit>& out, const QueryFilter& filter) const {
    out.clear();
    if (!castArgsOk("sphereCastAll", origin, direction, maxDistance)) return 0;
    if (!(radius > 0) || !std::isfinite(radius)) {
        logWarn("sphereCastAll: radius must be > 0 (got %g)", double(radius));
        return 0;
    }
    float len = std::min(maxDistance, detail::kMaxQueryDistance);
    Vec3 to = origin + normalize(direction) * len;
    detail::SweepCollector cb(*impl_, filter, true, &out);
    btSphereShape sphere(radius);
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(origin)),
                                 btTransform(btQuaternion::getIdentity(), toBt(to)), cb);
    for (RaycastHit& h : out) h.distance *= len;
    sortByDistance(out);
    return out.size();
}

namespace {

// Gathers distinct colliders from contactTest, which reports single contact points rather than
// objects.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const detail::WorldImpl& w, const QueryFilter& f, const btCollisionObject* p,
                     std::vector<Collider*>& o)
        : world(w), filter(f), probe(p), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != probe && world.objectPasses(obj, filter);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass the probe as either side of the contact, so the other object and its
        // child index are taken from the opposite side.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = firstIsProbe ? index1 : index0;
        Collider* c = world.colliderOf(other, other->getCollisionShape()->isCompound() ? index : -1);
        // Several contact points can belong to one collider, hence the search before adding. It is
        // linear in the colliders found so far.
        if (c && c != filter.ignoreCollider && c->enabled() && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
        return 0;
    }
    const detail::WorldImpl& world;
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;
};

}  // namespace

std::size_t PhysicsWorld::overlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                                        const QueryFilter& filter) const {
    out.clear();
    if (!isFinite(centre) || !(radius > 0) || !std::isfinite(radius)) {
        logWarn("overlapSphere: centre must be finite and radius > 0");
        return 0;
    }
    btSphereShape sphere(radius);
    // The probe stays on the stack and is never added to the world; contactTest needs only its
    // shape and transform.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCollector cb(*impl_, filter, &probe, out);
    impl_->world.contactTest(&probe, cb);
    return out.size();
}

}  // namespace tarvex::physics
