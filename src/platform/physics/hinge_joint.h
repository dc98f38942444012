#pragma once
// A hinge between a body and the world (or a second body), with limits, spring, motor and break limits.
#include <cstdint>
#include <limits>

#include "platform/physics/physics_types.h"

class btGeneric6DofSpring2Constraint;
struct btJointFeedback;

namespace tarvex::physics {

namespace detail {
struct WorldImpl;
}

/// Angle limits in degrees about the hinge axis, measured from the pose at creation.
struct JointLimits {
    float min = -90;  ///< degrees
    float max = 90;   ///< degrees
};

/// A spring pulling the hinge towards `targetPosition`.
struct JointSpring {
    float spring = 0;          ///< N·m per radian of error
    float damper = 0;          ///< N·m per rad/s of relative spin
    float targetPosition = 0;  ///< degrees
};

/// A motor driving the hinge at `targetVelocity` with at most `force`.
struct JointMotor {
    float targetVelocity = 0;  ///< degrees per second
    float force = 0;           ///< N·m, the most torque it may use
};

struct HingeDesc {
    RigidBody* body = nullptr;           ///< required, dynamic or kinematic
    RigidBody* connectedBody = nullptr;  ///< null: fixed to the world
    Vec3 anchor;                         ///< m, in the body's frame
    Vec3 axis{1, 0, 0};                  ///< in the body's frame (normalised here)
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;
    JointMotor motor;
    float breakForce = std::numeric_limits<float>::infinity();   ///< N
    float breakTorque = std::numeric_limits<float>::infinity();  ///< N·m about the anchor
    std::uint64_t userId = 0;
};

/// A hinge owned by the PhysicsWorld. Once broken it no longer acts; the world reports the break
/// once through PhysicsWorld::jointBreaks().
class HingeJoint {
public:
    HingeJoint(const HingeJoint&) = delete;
    HingeJoint& operator=(const HingeJoint&) = delete;

    std::uint64_t userId() const { return desc_.userId; }
    void setUserId(std::uint64_t id) { desc_.userId = id; }
    RigidBody* body() const { return desc_.body; }
    RigidBody* connectedBody() const { return desc_.connectedBody; }
    /// Degrees from the creation pose, positive by the right hand about the axis.
    float angle() const;
    /// Degrees per second of the body relative to the connected body (or world) about the axis.
    float velocity() const;

    bool useLimits() const { return desc_.useLimits; }
    void setUseLimits(bool on);
    const JointLimits& limits() const { return desc_.limits; }
    void setLimits(const JointLimits& l);
    bool useSpring() const { return desc_.useSpring; }
    void setUseSpring(bool on);
    const JointSpring& spring() const { return desc_.spring; }
    void setSpring(const JointSpring& s);
    bool useMotor() const { return desc_.useMotor; }
    void setUseMotor(bool on);
    const JointMotor& motor() const { return desc_.motor; }
    void setMotor(const JointMotor& m);
    float breakForce() const { return desc_.breakForce; }
    void setBreakForce(float newtons);
    float breakTorque() const { return desc_.breakTorque; }
    void setBreakTorque(float newtonMetres);
    bool isBroken() const { return broken_; }

private:
    friend struct detail::WorldImpl;
    friend class PhysicsWorld;
    HingeJoint() = default;
    ~HingeJoint();
    void apply();       // limits, spring and motor into the constraint
    void wakeBodies();

    detail::WorldImpl* world_ = nullptr;
    HingeDesc desc_;
    btGeneric6DofSpring2Constraint* constraint_ = nullptr;  ///< owned
    btJointFeedback* feedback_ = nullptr;                   ///< owned
    Vec3 anchorOnBody_;   ///< anchor relative to the body's centre of mass, body axes
    bool broken_ = false;
    bool inWorld_ = false;
};

}  // namespace tarvex::physics
