#pragma once
// Internal to the physics layer: a broad phase that keeps small fast bodies (rounds in flight) in a
// tree of their own. They are paired with everything else, never with each other: a volley leaves
// its firing line together, so its rounds overlap one another and a single tree would pair them all.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace tarvex::physics::detail {

/// Bullet's hashed pair cache, with the pairs of each body listed on it: a body's pairs go when it
/// does without walking every pair of the world (a volley at rest on its firing line has many).
class FlyerPairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    btAlignedObjectArray<btBroadphaseProxy*> scratch_;
};

class SplitBroadphase : public btBroadphaseInterface {
public:
    SplitBroadphase();
    ~SplitBroadphase() override;

    /// Moves the proxy of `obj` (in the world) into the flyers' tree or back. `isFlyer` must say
    /// which tree it is in now and change only through here.
    void setFlyer(btCollisionObject* obj, bool flyer, btDispatcher* dispatcher);
    /// While set, ray and sweep tests do not see flyers (the step's own swept tests).
    void setSkipFlyers(bool on) { skipFlyers_ = on; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    /// Pairs among the other objects as Bullet finds them, then each flyer against the others'
    /// trees (after every bound of the step is updated), then stale flyer pairs dropped.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return main_.getOverlappingPairCache(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return main_.getOverlappingPairCache(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    /// Whether the object's proxy lives in the flyers' tree.
    static bool isFlyer(const void* clientObject);
    /// The broad-phase partners of a body's proxy, or null for any other proxy.
    static std::vector<btBroadphaseProxy*>* pairListOf(btBroadphaseProxy* proxy);

private:
    btDbvtBroadphase& ownerOf(const btBroadphaseProxy* proxy) {
        return isFlyer(proxy->m_clientObject) ? flyers_ : main_;
    }
    const btDbvtBroadphase& ownerOf(const btBroadphaseProxy* proxy) const {
        return isFlyer(proxy->m_clientObject) ? flyers_ : main_;
    }

    FlyerPairCache cache_;     // declared before the trees that point at it
    btDbvtBroadphase main_{&cache_};
    btDbvtBroadphase flyers_;  ///< shares main_'s pair cache; never collides within itself
    btAlignedObjectArray<const btDbvtNode*> stack_;  // scratch of the tree queries
    bool skipFlyers_ = false;
};

}  // namespace tarvex::physics::detail
