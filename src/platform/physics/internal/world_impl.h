#pragma once
// Internal to the physics layer: the Bullet world and the bookkeeping shared by its classes.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "platform/physics/internal/body_pair_cache.h"
#include "platform/physics/physics_world.h"

namespace tarvex::physics::detail {

/// Development log line to stderr (until the engine log is in place).
void logWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose fromBt(const btTransform& t) { return {fromBt(t.getOrigin()), fromBt(t.getRotation())}; }
/// Unit quaternion, identity when `q` is degenerate or not finite.
Quat normalizedQuat(Quat q);

/// What a Bullet collision object stands for (its user index).
enum ObjectKind : int {
    kKindBody = 1,      ///< user pointer: RigidBody
    kKindCollider = 2,  ///< user pointer: Collider (static, trigger on a body, or character capsule)
};

/// Broad-phase pair filter: the layer matrix, no pairs within one body, no pairs between two
/// non-dynamic solids, none between two static colliders.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const std::uint32_t* matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const std::uint32_t* matrix_;
};

/// Bullet's world, with a way to drop the predictive contacts of the last step (they are kept
/// until the next step begins and still point at their bodies, so they go before any removal),
/// and removal of a body in constant time: its place in the list of moving bodies is kept on it.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void dropPredictiveContacts() { releasePredictiveContacts(); }
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
};

/// Contact points of one collider pair in one step.
struct PairRecord {
    std::uint64_t key = 0;  ///< serial of A << 32 | serial of B, A's serial the smaller
    std::uint32_t seq = 0;  ///< order of gathering: swept hits first
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool swept = false;
    int count = 0;
    ContactPoint points[ContactEvent::kMaxPoints];
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    BodyPairCache pairCache;  // declared before the broad phase that points at it
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    std::uint32_t matrix[32];
    PairFilter filter{matrix};  // declared before the world, which points at it
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    Vec3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    float lastDt = 0.02f;
    std::uint32_t nextSerial = 1;

    std::vector<RigidBody*> bodies;
    /// Small fast bodies out of Bullet's world: integrated and swept here (see flyFastBodies).
    std::vector<RigidBody*> flyers;
    std::vector<Collider*> colliders;
    std::vector<HingeJoint*> hinges;
    std::vector<CharacterController*> characters;

    std::vector<PairRecord> current, previous;
    std::vector<RaycastHit> sweepHits;  // scratch of the swept test
    std::uint32_t pairSeq = 0;
    std::vector<ContactEvent> contacts, triggers;
    std::vector<JointBreakEvent> breaks;

    // --- object bookkeeping ---
    /// Adds a collision object for queries and contacts with its layer as filter group.
    void addObject(btCollisionObject* obj, int layer);
    void removeObject(btCollisionObject* obj);
    void removeBody(btRigidBody* rb);
    /// Puts a body into Bullet's world, or, while it flies, only gives it the world's gravity.
    void addBody(RigidBody* b);
    /// Takes a body out of Bullet's world to be flown here, or puts it back.
    void setFlyer(RigidBody* b, bool on);
    /// Forgets a flyer without putting it back (it is being destroyed).
    void dropFlyer(RigidBody* b);
    /// The collider behind a collision object and compound child index (-1: not a compound child).
    Collider* colliderOf(const btCollisionObject* obj, int child) const;
    static RigidBody* bodyOf(const btCollisionObject* obj);
    /// Forgets every pair that involves `c` (destroyed or disabled), without events.
    void forgetPairs(const Collider* c);
    /// Wakes the bodies touching `obj`.
    void wakeTouching(const btCollisionObject* obj);
    /// Wakes the dynamic bodies whose bounds overlap those of `obj` (a collider appeared or moved).
    void wakeBodiesNearObject(const btCollisionObject* obj);
    bool seesTriggers(const QueryFilter& f) const {
        return f.triggers == QueryTriggers::UseGlobal ? queriesHitTriggers : f.triggers == QueryTriggers::Collide;
    }
    /// Whether a query with filter `f` sees collision object `obj` (layer, ignored body, triggers).
    bool objectPasses(const btCollisionObject* obj, const QueryFilter& f) const;
    std::uint32_t takeSerial() { return nextSerial++; }

    // --- step parts ---
    void preStep(float dt);
    /// A body's state before the step, and whether it is swept this step.
    void prepareBody(RigidBody* b, float dt);
    void flyFastBodies(float dt);
    void sweepFastBodies(float dt);
    void gatherContacts();
    void emitEvents();
    void checkJointBreaks();
    void addPairPoint(Collider* a, Collider* b, bool trigger, bool swept, const ContactPoint& p);
};

/// A fast body of at most this swept radius (m) is swept as a ray and flown outside Bullet's world.
inline constexpr float kRaySweepRadius = 0.02f;

/// Casts longer than this (m) are cut to it.
inline constexpr float kMaxQueryDistance = 1e5f;

/// Ray result collector shared by ray queries and the swept test: every hit, or only the nearest.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const WorldImpl& w, const QueryFilter& f, bool all, std::vector<RaycastHit>* out);
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;

    const WorldImpl& world;
    QueryFilter filter;
    bool all;
    bool triggers;
    std::vector<RaycastHit>* out;  // all hits (fraction in `distance`)
    RaycastHit best;               // nearest hit (fraction in `distance`)
    bool hasBest = false;
    btVector3 rayFrom, rayTo;
    bool skipSweepers = false;     // other bodies being swept this step are not tested
};

/// Convex sweep collector: every hit, or the nearest.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const WorldImpl& w, const QueryFilter& f, bool all, std::vector<RaycastHit>* out);
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override;

    const WorldImpl& world;
    QueryFilter filter;
    bool all;
    bool triggers;
    std::vector<RaycastHit>* out;
    RaycastHit best;
    bool hasBest = false;
    Vec3 moveDir;  ///< hits on surfaces the move leaves are ignored
};

/// Builds the Bullet shape of a collider description; null (and a log line naming the field)
/// when unusable. `dynamicBody` turns a triangle mesh into its convex hull.
btCollisionShape* buildShape(const ShapeDesc& s, bool dynamicBody, btTriangleIndexVertexArray** meshArrays,
                             float* inscribedRadius);
/// Volume of a shape description, m³ (a mesh: its bounding box).
float shapeVolume(const ShapeDesc& s);

}  // namespace tarvex::physics::detail
