#pragma once
// The world's physics: owns the physics world, keeps bodies and colliders in step with their
// objects, steps it on the engine's fixed step and reports contacts, triggers and joint breaks to
// the objects' components. Queries answer with game objects.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/physics_events.h"

namespace tarvex {

namespace physics {
class PhysicsWorld;
class Collider;
class RigidBody;
}  // namespace physics

class Rigidbody;
class Collider;
class HingeJoint;
enum class ForceMode;

/// The physics layer's force mode for a rigidbody's one.
physics::ForceMode backendForceMode(ForceMode mode);

/// A cast's hit, in game terms.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject() const;
    Transform* transform() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class PhysicsSystem : public WorldSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    /// The physics of the live world (created on first use), or null without a world.
    static PhysicsSystem* of(World* world);
    physics::PhysicsWorld& physicsWorld() { return *physics_; }
    World& world() { return world_; }

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    void setLayerCollision(int a, int b, bool collide);

    // queries (colliders created this frame are included)
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                      std::uint32_t layerMask = 0xFFFFFFFFu,
                                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                       std::uint32_t layerMask = 0xFFFFFFFFu,
                                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::optional<RaycastHit> linecast(Vec3 start, Vec3 end, std::uint32_t layerMask = 0xFFFFFFFFu,
                                       QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = 1e6f,
                                         std::uint32_t layerMask = 0xFFFFFFFFu,
                                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = 1e6f,
                                          std::uint32_t layerMask = 0xFFFFFFFFu,
                                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = 0xFFFFFFFFu,
                                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // called by the components
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    void add(Collider& c);
    void remove(Collider& c);
    /// Hinges are tracked so that a body leaving the simulation takes its hinges' backends along.
    void add(HingeJoint& h);
    void remove(HingeJoint& h);
    /// Creates what was added since the last step (bodies first, then their colliders).
    void realize();

    void fixedStep(float dt) override;
    void objectDestroyed(GameObject&) override {}

    /// Component id carried as a physics user id.
    static std::uint64_t idOf(const Component* c);
    static Component* componentOf(std::uint64_t id);

private:
    void pushTransforms();
    void pullTransforms();
    void dispatchContacts();
    void track(Rigidbody& b);
    void untrack(Rigidbody& b);
    void track(Collider& c);
    void untrack(Collider& c);

    World& world_;
    std::unique_ptr<physics::PhysicsWorld> physics_;
    std::vector<Ref<Rigidbody>> bodies_, pendingBodies_;
    std::vector<Ref<Collider>> colliders_, pendingColliders_;
    std::vector<Ref<HingeJoint>> hinges_;
    std::vector<Collider*> scratchColliders_;
    // copies of the step's events and of each listener list, kept between steps so that
    // dispatching allocates nothing once they have grown (handlers may add or destroy objects)
    std::vector<physics::ContactEvent> scratchContacts_, scratchTriggers_;
    std::vector<physics::JointBreakEvent> scratchBreaks_;
    std::vector<Component*> scratchListeners_;
};

/// The live world's physics queries (nothing found without a world).
class Physics {
public:
    static std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                             std::uint32_t layerMask = 0xFFFFFFFFu,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> linecast(Vec3 start, Vec3 end, std::uint32_t layerMask = 0xFFFFFFFFu);
    static std::vector<Collider*> overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = 0xFFFFFFFFu);
};

}  // namespace tarvex
