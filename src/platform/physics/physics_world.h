#pragma once
// The physics world: owns bodies, colliders, hinges and character controllers, steps them, gathers
// contact events and answers queries. One header for the game: include this one.
//
// Index: settings and stepping · layers · creation and destruction · events · queries.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_events.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"

namespace tarvex::physics {

namespace detail {
struct WorldImpl;
}

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- settings and stepping ---
    /// m/s², default (0, -9.81, 0).
    Vec3 gravity() const;
    void setGravity(Vec3 g);
    /// Whether queries with QueryTriggers::UseGlobal see triggers (default true).
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool on);
    /// Advances one fixed step of `dt` seconds (the engine uses 0.02): one Bullet step, then the
    /// swept test of fast continuous bodies, then contact gathering. dt must be > 0 and finite.
    void step(float dt);
    /// Length of the last step, s (0.02 before the first).
    float lastStepLength() const;

    // --- layers: 32 layers, a symmetric collision matrix, all pairs collide by default ---
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    /// Bit n set when `layer` collides with layer n.
    std::uint32_t layerCollisionMask(int layer) const;

    // --- creation and destruction (pointers stay valid until destroyed or the world dies) ---
    RigidBody* createBody(const BodyDesc& desc);
    /// Destroys the body with its colliders and the hinges that use it. Null is ignored.
    void destroyBody(RigidBody* body);
    /// A collider on `body`, or a static one when `body` is null. Null when the shape is unusable
    /// (logged with the field at fault).
    Collider* createCollider(const ColliderDesc& desc, RigidBody* body = nullptr);
    void destroyCollider(Collider* collider);
    /// Null when the description is unusable (no body, zero axis; logged).
    HingeJoint* createHinge(const HingeDesc& desc);
    void destroyHinge(HingeJoint* joint);
    CharacterController* createCharacter(const CharacterDesc& desc);
    void destroyCharacter(CharacterController* controller);

    // --- events of the last step (valid until the next step or destruction) ---
    /// Solid contacts: Enter, Stay, Exit per collider pair. Pairs involving a destroyed or
    /// disabled collider are dropped without an Exit.
    std::span<const ContactEvent> contactEvents() const;
    /// Trigger overlaps: Enter, Stay, Exit per collider pair.
    std::span<const ContactEvent> triggerEvents() const;
    std::span<const JointBreakEvent> jointBreaks() const;

    // --- queries ---
    /// First hit of the ray from `origin` along `direction` (normalised here) within `maxDistance` m.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      const QueryFilter& filter = {}) const;
    /// Every hit along the ray, nearest first, into `out` (cleared first). Returns the count.
    std::size_t raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& out,
                           const QueryFilter& filter = {}) const;
    /// First hit on the segment from `start` to `end`.
    std::optional<RaycastHit> linecast(Vec3 start, Vec3 end, const QueryFilter& filter = {}) const;
    /// First collider struck by a sphere of `radius` m swept from `origin` along `direction`.
    /// `distance` is how far the sphere's centre travelled; colliders it starts inside are skipped.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                         const QueryFilter& filter = {}) const;
    std::size_t sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              std::vector<RaycastHit>& out, const QueryFilter& filter = {}) const;
    /// Colliders overlapping the sphere, into `out` (cleared first), each once. Returns the count.
    std::size_t overlapSphere(Vec3 centre, float radius, std::vector<Collider*>& out,
                              const QueryFilter& filter = {}) const;
    /// Every dynamic body within `radius` m of `centre` is woken (e.g. after a support was removed).
    void wakeBodiesNear(Vec3 centre, float radius);

    /// Number of bodies, colliders (including the controllers' capsules), hinges.
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::size_t hingeCount() const;

private:
    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace tarvex::physics
