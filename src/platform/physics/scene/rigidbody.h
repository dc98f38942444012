#pragma once
#include <cstdint>
// A simulated body on a game object: its transform follows the simulation.
#include "platform/core/class_registry.h"

namespace tarvex {

namespace physics {
class RigidBody;
}

/// How a force acts: spread over the step by mass (Force), ignoring mass (Acceleration), an instant
/// change of momentum (Impulse) or of velocity (VelocityChange).
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

class Rigidbody : public Component {
public:
    float mass = 1;              ///< kg
    float drag = 0;              ///< 1/s, linear
    float angularDrag = 0.05f;   ///< 1/s
    bool useGravity = true;
    bool isKinematic = false;
    int collisionDetectionMode = 0;  ///< 0 discrete, 1 continuous, 2 continuous dynamic, 3 speculative
    float maxAngularVelocity = 7;    ///< rad/s
    bool freezeRotation = false;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    Vec3 position() const;
    Quat rotation() const;
    /// Puts the body and its object there at once, kinematic or not: nothing is swept or pushed.
    void teleport(Vec3 position, Quat rotation);
    /// Kinematic: moves there during the next step, pushing what is in the way.
    void movePosition(Vec3 p);
    void moveRotation(Quat q);
    void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 f, Vec3 point, ForceMode mode = ForceMode::Force);
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    Vec3 inertiaTensor() const;
    void setInertiaTensor(Vec3 kgm2);
    void sleep();
    void wakeUp();
    bool isSleeping() const;
    /// Re-reads the public settings into the simulation (after changing them).
    void applySettings();
    void setKinematic(bool k) { isKinematic = k; applySettings(); }
    void setUseGravity(bool g) { useGravity = g; applySettings(); }
    void setMass(float m) { mass = m; applySettings(); }
    void setDrag(float d) { drag = d; applySettings(); }

    physics::RigidBody* body() const { return body_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<Rigidbody>& c);

private:
    friend class PhysicsSystem;
    physics::RigidBody* body_ = nullptr;
    std::size_t slot_ = SIZE_MAX;  ///< index in the physics system's body list (SIZE_MAX: none)
    std::size_t pendingSlot_ = SIZE_MAX;  ///< index in the physics system's list of bodies to make
    // values set before the body exists, applied when it is made
    Vec3 pendingVelocity_, pendingAngular_;
    bool hasPendingVelocity_ = false, hasPendingAngular_ = false;
    struct PendingForce {
        Vec3 value, point;
        ForceMode mode;
        int kind;  // 0 force, 1 relative force, 2 torque, 3 relative torque, 4 at position
    };
    std::vector<PendingForce> pendingForces_;
    // the pose last written from the simulation into the transform: while `synced_` holds, the
    // body is there, so the next step compares the transform with it instead of reading the body
    Vec3 syncedPosition_;
    Quat syncedRotation_;
    bool synced_ = false;
};

}  // namespace tarvex
