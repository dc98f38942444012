#pragma once
// A simulated body: mass, drag, gravity, kinematic motion, continuous detection, forces and torques.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/physics/physics_types.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;
struct btBroadphaseProxy;

namespace tarvex::physics {

namespace detail {
struct WorldImpl;
struct RayCollector;
class BodyPairCache;
class DynamicsWorld;
}

/// Settings a body is created with; all can be changed later.
struct BodyDesc {
    Pose pose;                   ///< world pose of the body's frame (its object's origin)
    float mass = 1.0f;           ///< kg, at least 1e-7
    /// 1/s. Each step v *= exp(-linearDrag·dt): Bullet's law v *= (1-d)^dt with d = 1-exp(-drag),
    /// so any drag ≥ 0 works and doubling it doubles the decay rate.
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;   ///< 1/s, same law for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;    ///< moved only by setting its pose; pushes dynamic bodies
    CollisionDetection collisionDetection = CollisionDetection::Discrete;
    float maxAngularVelocity = 50.0f;  ///< rad/s, the spin is clamped to it after each step
    bool freezeRotation = false;       ///< forces and contacts do not turn it
    bool allowSleep = true;            ///< at rest it may sleep (wakes on any change made here)
    std::uint64_t userId = 0;
    int layer = 0;               ///< 0..31, for its solid colliders
};

/// A body owned by the PhysicsWorld. Colliders are attached by PhysicsWorld::createCollider.
class RigidBody {
public:
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    std::uint64_t userId() const { return userId_; }
    void setUserId(std::uint64_t id) { userId_ = id; }
    int layer() const { return layer_; }
    /// 0..31; out-of-range values are refused with a log line.
    void setLayer(int layer);

    /// World pose of the body's frame.
    Pose pose() const;
    /// Teleports the body (no velocity is implied, also for a kinematic body).
    void setPose(const Pose& pose);
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    Vec3 position() const { return pose().position; }
    Quat rotation() const { return pose().rotation; }
    /// Kinematic bodies: moves to `pose` during the next step, with the velocity that implies,
    /// so dynamic bodies in the way are pushed. Dynamic bodies: same as setPose.
    void movePose(const Pose& pose);

    float mass() const { return mass_; }
    /// kg, clamped to at least 1e-7; the inertia follows unless it was set by hand.
    void setMass(float kg);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    CollisionDetection collisionDetection() const { return detection_; }
    void setCollisionDetection(CollisionDetection mode);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radPerSecond);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    /// m/s of the centre of mass.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// rad/s, world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    /// m/s of the body's material at a world point.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    /// Diagonal inertia in the body's axes, kg·m² (computed from colliders and mass by default).
    Vec3 inertiaTensor() const { return inertia_; }
    /// Sets it by hand; it is then kept when colliders or mass change. Components must be ≥ 0.
    void setInertiaTensor(Vec3 kgm2);
    /// Back to computing the inertia from the colliders.
    void resetInertiaTensor();
    /// Centre of mass relative to the body's frame, m (the volume-weighted centre of the solid
    /// colliders by default).
    Vec3 centerOfMass() const { return com_; }
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    /// World position of the centre of mass.
    Vec3 worldCenterOfMass() const;

    bool isSleeping() const;
    void sleep();
    void wakeUp();
    bool allowSleep() const { return allowSleep_; }
    void setAllowSleep(bool on);

    /// Force (or acceleration, impulse, velocity change) at the centre of mass, world axes.
    void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
    /// Same, with `f` in the body's own axes.
    void addRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
    /// Torque (N·m) or its analogue by mode, world axes. Acceleration and VelocityChange ignore the inertia.
    void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    /// Force applied at a world point (gives a torque about the centre of mass). Acceleration and
    /// VelocityChange act as mass × value at that point.
    void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Explosion: push away from `centre` with `force` fading linearly to 0 at `radius` m (radius 0:
    /// full force at any distance; nothing beyond the radius). The direction runs from the centre,
    /// lowered by `upwardsModifier` m, to the centre of mass, so a positive modifier lifts the body.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// All colliders attached to the body (solid and trigger), in creation order.
    std::span<Collider* const> colliders() const { return colliders_; }

private:
    friend struct detail::WorldImpl;
    friend struct detail::RayCollector;
    friend class detail::BodyPairCache;
    friend class detail::DynamicsWorld;
    friend class PhysicsWorld;
    friend class Collider;
    friend class HingeJoint;
    RigidBody() = default;
    ~RigidBody();

    void rebuildShape();           // compound or single shape from the enabled solid colliders
    void rebuildShape(const Pose& keep);  // same, keeping the body's frame at `keep`
    void updateMassProperties();   // mass, inertia and centre of mass into Bullet
    void updateCcd();
    void updateActivation();
    void syncAttachedObjects();    // attached triggers follow the body
    Pose comPose() const;          // world pose of the centre of mass frame

    detail::WorldImpl* world_ = nullptr;
    btRigidBody* rb_ = nullptr;          ///< owned
    btCollisionShape* shape_ = nullptr;  ///< the shape in use (owned when it is compound_ or empty_)
    btCompoundShape* compound_ = nullptr;
    btCollisionShape* empty_ = nullptr;
    std::vector<Collider*> colliders_;   ///< every attached collider
    std::vector<Collider*> children_;    ///< the solid enabled ones, in compound child order
    Collider* single_ = nullptr;         ///< the one solid collider used directly (no compound)

    std::uint64_t userId_ = 0;
    int layer_ = 0;
    float mass_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    float maxAngularVelocity_ = 50;
    bool freezeRotation_ = false;
    bool allowSleep_ = true;
    bool inertiaByHand_ = false;
    bool comByHand_ = false;
    Vec3 inertia_{1, 1, 1};
    Vec3 com_;
    float ccdRadius_ = 0;           ///< m, radius of the swept sphere (0: no continuous detection)

    // per-step state
    Vec3 preVelocity_;              ///< m/s before the current step
    Vec3 preAngularVelocity_;
    Vec3 preCom_;                   ///< world centre of mass before the step
    Vec3 sweepEnd_;                 ///< where the centre of mass would be without contacts
    bool sweeping_ = false;
    bool flyer_ = false;            ///< out of Bullet's world, flown by the physics layer
    std::size_t flyerIndex_ = 0;    ///< in the world's flyer list
    int movingIndex_ = -1;          ///< in Bullet's list of moving bodies (-1: not there)
    int joints_ = 0;                ///< hinges that use it (a jointed body never flies)
    std::vector<btBroadphaseProxy*> pairs_;  ///< the broad-phase partners of its proxy
    Vec3 pendingAngularAccel_;      ///< rad/s², applied in the next step
    // damping over one step, (1 - damping)^dt as Bullet computes it, kept while damping and dt hold
    float dampingDt_ = -1, linearDampingOf_ = -1, angularDampingOf_ = -1;
    float linearDampingStep_ = 1, angularDampingStep_ = 1;
    /// The step's damping factors for `dt`, worked out again only when the damping or dt changed.
    void refreshDampingStep(float dt);
    std::size_t index_ = 0;         ///< in the world's body list
    std::uint32_t serial_ = 0;
};

}  // namespace tarvex::physics
