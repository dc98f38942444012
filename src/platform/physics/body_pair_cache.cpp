// The pair cache that lists each body's broad-phase partners on the body.
#include "platform/physics/internal/body_pair_cache.h"

#include "platform/physics/internal/world_impl.h"

namespace tarvex::physics::detail {

namespace {
// Mirrors Bullet's hashed pair cache in a partner list on each body, so that cleaning or removing
// one body's pairs walks that list instead of the whole cache. Adding a pair enters each proxy in
// the other's list, and removal takes both entries out again. Proxies that are not bodies have no
// list and fall back to Bullet's own search. The lists are unordered, since removal fills the gap
// with the last entry.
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

std::vector<btBroadphaseProxy*>* BodyPairCache::pairListOf(btBroadphaseProxy* proxy) {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!obj || obj->getUserIndex() != kKindBody) return nullptr;
    return &static_cast<RigidBody*>(obj->getUserPointer())->pairs_;
}

btBroadphasePair* BodyPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    // Bullet returns the existing pair for a duplicate and null for a filtered one, so only a
    // grown count proves a new pair; without this test a partner could be listed twice.
    if (pair && getNumOverlappingPairs() > before) {
        if (auto* list = pairListOf(proxy0)) list->push_back(proxy1);
        if (auto* list = pairListOf(proxy1)) list->push_back(proxy0);
    }
    return pair;
}

void* BodyPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                           btDispatcher* dispatcher) {
    dropPartner(pairListOf(proxy0), proxy1);
    dropPartner(pairListOf(proxy1), proxy0);
    return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
}

void BodyPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* list = pairListOf(proxy);
    if (!list) {
        btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
        return;
    }
    // Cleaning leaves the pair in the cache, so the list does not change during this loop.
    for (btBroadphaseProxy* other : *list)
        if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
}

void BodyPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* list = pairListOf(proxy);
    if (!list) {
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
        return;
    }
    // removeOverlappingPair edits the very list being walked, so the partners are copied out
    // first.
    scratch_.resize(0);
    for (btBroadphaseProxy* other : *list) scratch_.push_back(other);
    for (int i = 0; i < scratch_.size(); ++i) removeOverlappingPair(proxy, scratch_[i], dispatcher);
}

}  // namespace tarvex::physics::detail
