// The broad phase with a separate tree for small fast bodies: flyers are paired with the rest once
// per step and never with each other.
#include "platform/physics/internal/split_broadphase.h"

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics::detail {

namespace {

/// Pairs one flyer with every leaf of the other trees its bounds overlap.
struct FlyerCollider : btDbvt::ICollide {
    btOverlappingPairCache* cache = nullptr;
    btDbvtProxy* flyer = nullptr;
    // Runs again each step for pairs that are already known; the cache then returns the existing
    // pair instead of adding a second one.
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        cache->addOverlappingPair(flyer, other);
    }
};

/// Visits every leaf of the flyers' tree.
struct FlyerVisitor : btDbvt::ICollide {
    const btDbvtBroadphase* main = nullptr;
    // Traversal stack lent by the broad phase, so that its memory is reused from one flyer to the
    // next.
    btAlignedObjectArray<const btDbvtNode*>* stack = nullptr;
    FlyerCollider* collider = nullptr;
    void Process(const btDbvtNode* leaf) override {
        // The collider must know its flyer before the walk below starts, since its Process
        // receives only the other leaf.
        collider->flyer = static_cast<btDbvtProxy*>(leaf->data);
        // btDbvtBroadphase keeps moving and resting proxies in two separate trees, so both are
        // searched; either may be empty.
        for (const btDbvt& set : main->m_sets)
            if (set.m_root) set.collideTVNoStackAlloc(set.m_root, leaf->volume, *stack, *collider);
    }
};

}  // namespace

namespace {
// Swaps the last entry into the gap, so order is not kept: dropping A from [A, B, C] leaves [C,
// B]. A null list (a proxy that is not a body's) or an absent partner changes nothing.
void dropPartner(std::vector<btBroadphaseProxy*>* list, btBroadphaseProxy* partner) {
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] == partner) {
            (*list)[i] = list->back();
            list->pop_back();
            return;
        }
}
}  // namespace

// The base call returns a pair both for a new one and for one already stored, and null when
// filtering rejects it. Only a grown count marks a new pair: 5 before and 6 after adds each proxy
// to the other's list, while 5 and 5 leaves the lists alone, which keeps partners free of
// duplicates.
btBroadphasePair* FlyerPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (pair && getNumOverlappingPairs() > before) {
        if (auto* list = SplitBroadphase::pairListOf(proxy0)) list->push_back(proxy1);
        if (auto* list = SplitBroadphase::pairListOf(proxy1)) list->push_back(proxy0);
    }
    return pair;
}

// Both partner lists are updated along with the hash table, because the two proxy-wide methods
// below find a body's pairs through its list alone.
void* FlyerPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                            btDispatcher* dispatcher) {
    dropPartner(SplitBroadphase::pairListOf(proxy0), proxy1);
    dropPartner(SplitBroadphase::pairListOf(proxy1), proxy0);
    return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
}

// Goes through the body's own partners with a hash lookup for each, where the base version scans
// every pair in the world. Cleaning frees a pair's collision algorithm but keeps the pair, so the
// list can be walked directly.
void FlyerPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* list = SplitBroadphase::pairListOf(proxy);
    if (!list) {
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
        return;
    }
    for (btBroadphaseProxy* other : *list)
        if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
}

void FlyerPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* list = SplitBroadphase::pairListOf(proxy);
    if (!list) {
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
        return;
    }
    // Works on a copy because each removal edits the list through dropPartner. Walking [A, B, C]
    // itself would remove A, leaving [C, B], then go on to B and miss C. Resizing to zero keeps
    // the array's memory for the next call.
    scratch_.resize(0);
    for (btBroadphaseProxy* other : *list) scratch_.push_back(other);
    for (int i = 0; i < scratch_.size(); ++i) removeOverlappingPair(proxy, scratch_[i], dispatcher);
}

SplitBroadphase::SplitBroadphase() : flyers_(&cache_) {
    flyers_.m_deferedcollide = true;  // its own pairs are never looked for
}

SplitBroadphase::~SplitBroadphase() = default;

// The returned pointer leads into the RigidBody itself. Proxies without a client object, or whose
// object is not of the body kind, have no list and give null, so callers must check.
std::vector<btBroadphaseProxy*>* SplitBroadphase::pairListOf(btBroadphaseProxy* proxy) {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!obj || obj->getUserIndex() != kKindBody) return nullptr;
    return &static_cast<RigidBody*>(obj->getUserPointer())->pairs_;
}

// Takes the raw client pointer rather than a proxy, because createProxy has to choose the tree
// before a proxy exists.
bool SplitBroadphase::isFlyer(const void* clientObject) {
    auto* obj = static_cast<const btCollisionObject*>(clientObject);
    return obj && obj->getUserIndex() == kKindBody && static_cast<const RigidBody*>(obj->getUserPointer())->flyer_;
}

void SplitBroadphase::setFlyer(btCollisionObject* obj, bool flyer, btDispatcher* dispatcher) {
    RigidBody* body = obj->getUserIndex() == kKindBody ? static_cast<RigidBody*>(obj->getUserPointer()) : nullptr;
    if (!body || body->flyer_ == flyer) return;
    btBroadphaseProxy* old = obj->getBroadphaseHandle();
    // Not in the broad phase yet: the flag is enough, as createProxy reads it later.
    if (!old) {
        body->flyer_ = flyer;
        return;
    }
    // Bounds and filter are copied first, since destroying the proxy frees the memory they are
    // read from.
    btVector3 lo = old->m_aabbMin, hi = old->m_aabbMax;
    int group = old->m_collisionFilterGroup, mask = old->m_collisionFilterMask;
    ownerOf(old).destroyProxy(old, dispatcher);
    // The flag must change before createProxy runs, because that is what picks the tree; the
    // object then needs the new handle, as the old one is gone.
    body->flyer_ = flyer;
    obj->setBroadphaseHandle(
        createProxy(lo, hi, obj->getCollisionShape()->getShapeType(), obj, group, mask, dispatcher));
}

btBroadphaseProxy* SplitBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int group, int mask, btDispatcher* dispatcher) {
    if (!isFlyer(userPtr)) return main_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    btBroadphaseProxy* p = flyers_.createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    // the pair cache tells proxies apart by id: one counter for both trees
    p->m_uniqueId = ++main_.m_gid;
    return p;
}

void SplitBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // The tree also has its pair cache drop the pairs of this proxy, which clears it from its
    // partners' lists.
    ownerOf(proxy).destroyProxy(proxy, dispatcher);
}

void SplitBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    ownerOf(proxy).setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void SplitBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    ownerOf(proxy).getAabb(proxy, aabbMin, aabbMax);
}

void SplitBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    main_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
    // Testing the first set is enough: proxies start there and move to the second only in a tree's
    // own pair search, which is not run for flyers_.
    if (!skipFlyers_ && flyers_.m_sets[0].m_root) flyers_.rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void SplitBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    main_.aabbTest(aabbMin, aabbMax, callback);
    if (flyers_.m_sets[0].m_root) flyers_.aabbTest(aabbMin, aabbMax, callback);
}

// Updates the main trees first, then matches each flyer's bounds against them, and finally prunes
// flyer pairs that have separated.
void SplitBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    main_.calculateOverlappingPairs(dispatcher);
    btOverlappingPairCache* cache = main_.getOverlappingPairCache();
    // Without flyers there are no flyer pairs to prune either, since destroying a proxy removes
    // its pairs.
    if (!flyers_.m_sets[0].m_root) return;
    FlyerCollider collider;
    collider.cache = cache;
    FlyerVisitor visitor;
    visitor.main = &main_;
    visitor.stack = &stack_;
    visitor.collider = &collider;
    btDbvt::enumLeaves(flyers_.m_sets[0].m_root, visitor);
    // pairs of a flyer whose bounds no longer meet: removal swaps the last pair in, which was seen
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // With 5 pairs, removing index 2 moves pair 4 into its place; pair 4 was already checked, and
    // the loop goes on to 1.
    for (int i = pairs.size(); i-- > 0;) {
        if (i >= pairs.size()) continue;
        auto* a = static_cast<btDbvtProxy*>(pairs[i].m_pProxy0);
        auto* b = static_cast<btDbvtProxy*>(pairs[i].m_pProxy1);
        // Pairs with no flyer in them are left to the main broad phase.
        if (!isFlyer(a->m_clientObject) && !isFlyer(b->m_clientObject)) continue;
        // Compares the volumes stored in the trees, the same ones the search above used, so a pair
        // just found is not dropped here.
        if (!Intersect(a->leaf->volume, b->leaf->volume)) cache->removeOverlappingPair(a, b, dispatcher);
    }
}

void SplitBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    main_.getBroadphaseAabb(aabbMin, aabbMax);
    // An empty tree reports a zero-size box at the origin. Merging that would stretch a world
    // spanning 10 to 20 on an axis to 0 to 20.
    if (!flyers_.m_sets[0].m_root) return;
    btVector3 lo, hi;
    flyers_.getBroadphaseAabb(lo, hi);
    aabbMin.setMin(lo);
    aabbMax.setMax(hi);
}

void SplitBroadphase::resetPool(btDispatcher* dispatcher) {
    main_.resetPool(dispatcher);
    flyers_.resetPool(dispatcher);
}

}  // namespace tarvex::physics::detail
