#pragma once
// A hinge between the object's body and the world or another body: limits, spring, motor, breaking.
#include <limits>

#include "platform/core/class_registry.h"

namespace tarvex {

namespace physics {
class HingeJoint;
}

class Rigidbody;

class HingeJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;  ///< null: fixed to the world
    Vec3 anchor;                   ///< m, in the object's frame
    Vec3 axis{1, 0, 0};            ///< in the object's frame
    bool useLimits = false;
    float minLimit = -90, maxLimit = 90;  ///< degrees
    bool useSpring = false;
    float spring = 0, damper = 0, targetPosition = 0;  ///< N·m/rad, N·m·s/rad, degrees
    bool useMotor = false;
    float motorTargetVelocity = 0, motorForce = 0;  ///< degrees/s, N·m
    float breakForce = std::numeric_limits<float>::infinity();   ///< N
    float breakTorque = std::numeric_limits<float>::infinity();  ///< N·m

    /// Degrees from the pose at creation.
    float angle() const;
    float velocity() const;
    /// Re-reads limits, spring, motor and break limits.
    void applySettings();
    physics::HingeJoint* backend() const { return joint_; }

    void start() override;
    /// A hinge whose body left the simulation (its object was deactivated) is made again, from
    /// the pose the body comes back in.
    void onEnable() override;
    void onDestroy() override;
    static void describe(ClassInfo<HingeJoint>& c);

private:
    friend class PhysicsSystem;
    void build();
    physics::HingeJoint* joint_ = nullptr;
};

}  // namespace tarvex
