#pragma once
// A knock-down target (steel plate, popper, paddle) on a hinge with a spring: it stands up, falls
// when a projectile strikes it, and comes up again by itself after a delay, optionally at random and
// one plate of a group at a time. Scoring is the hit zone's business: the plate only switches its
// zones off when it falls and resets them when it comes up.
//
// Timeline of a plate: raise (spring on towards springPosOn, "settling") → after disableSpringDelay
// the spring lets go (ready, resting on its hinge limit) → a hit (spring off, it falls; with
// springOnHit the spring drives it to springPosOff) → with autoReset, down, then raised again after
// the enable delay. Every public operation is also a named message ("initPlate", "disablePlate"...).
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class HingeJoint;
class TargetHit;

class TargetPlate : public Component {
public:
    /// The plate that last came up through the group rule; a weak handle, so it reads as none once
    /// that plate's scene is gone.
    static inline Ref<TargetPlate> lastResetPlate;

    Ref<HingeJoint> jointHinge;       ///< the plate's hinge (the one on this object when unset)
    Ref<TargetHit> targetHit;         ///< the plate's scoring zone (the one on this object when unset)
    Ref<TargetHit> hostageHit;        ///< a second (hostage) zone, optional
    std::string tagString = "WepProjectile";  ///< tag of the objects that knock the plate down
    bool isActive = true;             ///< up and can be hit
    bool clearHits = true;            ///< raising clears the impact marks on the plate
    bool autoReset = true;            ///< raise again after a hit or an automatic drop
    bool springOnHit = false;         ///< after a hit, drive the plate down with the spring
    bool springOnReset = true;        ///< raise the plate with the spring
    bool springOnDisable = true;      ///< drive the plate down with the spring when dropped
    float springPosOn = 5;            ///< degrees, spring target of the raised plate
    float springPosOff = -90;         ///< degrees, spring target of the lowered plate
    float disableSpringDelay = 0.5f;  ///< s the raising spring stays on; negative keeps it on
    bool randomEnable = false;        ///< the counter's raise waits for the enable delay
    float enableDelay = 0;            ///< s before the plate comes up again
    float enableDelayRandom = 1;      ///< s; > 0 adds a uniform term in [-it, +it] to enableDelay
    bool avoidOther = false;          ///< come up only while no other plate of the group is up
    std::vector<Ref<TargetPlate>> avoidPlates;  ///< the plates of the same group
    bool autoDisable = false;         ///< drop by itself after disableDelay
    float disableDelay = 5;           ///< s a raised plate stays up with autoDisable
    float disableDelayRandom = 0;     ///< s; > 0 adds a uniform term in [-it, +it] to disableDelay
    bool forceWaitReady = false;      ///< ignore hits until the plate is ready
    bool isReady = true;              ///< the raising spring has let go
    bool disableTargetHit = true;     ///< a hit switches the zones off
    bool breakStopDrill = false;      ///< the joint breaking ends the current drill
    Vec3 initPos;                     ///< local position at creation
    Quat initRot;                     ///< local rotation at creation

    /// The counter's and lane triggers' raise: resetPlateRandom() with randomEnable, else resetPlate().
    void initPlate();
    /// Raises the plate now.
    void resetPlate();
    /// Drops the plate now and raises it after the enable delay.
    void resetPlateRandom();
    /// Raises the plate under the group rule, or tries again after a fresh delay.
    void resetVerify();
    /// Drops the plate.
    void disablePlate();
    /// The automatic drop; raises again with autoReset.
    void autoDisablePlate();
    /// Knocks the plate down; ignored ("Hit Block!" in the log) while it is down, or not yet ready
    /// with forceWaitReady.
    void hit();
    /// Lets the raising spring go: the plate is ready.
    void cancelSpring();
    /// Spring control: target 1 = springPosOn, 0 = springPosOff, -1 leaves the target; then the
    /// spring on or off. Nothing without a hinge.
    void setSpring(bool active, int target);
    /// Tells the impact marks on the plate to return to the pool ("disableHitHole").
    void clearTargetHits();
    /// Authoring: avoidPlates := every active plate under the plate's grandparent.
    void GetAvoidTargetPlatesContext();
    void contextResetPlate() { resetPlate(); }
    void contextDisablePlate() { disablePlate(); }

    /// The enable delay as drawn now: enableDelay plus the random term.
    float drawEnableDelay() const;

    void awake() override;
    void start() override;
    void onDisable() override;
    void onCollisionEnter(const Collision& col) override;
    void onJointBreak(float breakForce) override;
    static void describe(ClassInfo<TargetPlate>& c);

private:
    void cancelTimedCalls();
    void scheduleRaise();  // after the enable delay: resetVerify with avoidOther, else resetPlate
    HingeJoint* hinge() const;
};

}  // namespace tarvex
