#pragma once
// Internal to the physics layer: Bullet's hashed pair cache, with the pairs of each body listed on
// the body, so that a body's pairs go with it without walking every pair of the world.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace tarvex::physics::detail {

class BodyPairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    /// The broad-phase partners of a body's proxy, or null for any other proxy.
    static std::vector<btBroadphaseProxy*>* pairListOf(btBroadphaseProxy* proxy);

private:
    btAlignedObjectArray<btBroadphaseProxy*> scratch_;
};

}  // namespace tarvex::physics::detail
