#pragma once
// Puts a set of physics bodies back where they stood (knocked-over bottles, pins, loose plates)
// when a lane is reset or when this component is disabled: each body is stopped and, by `resetTo`,
// moved to its recorded pose, to the origin, or left where it is. The poses are authored with the
// scene (getInitialValues); nothing records them at run time.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class Rigidbody;

class ResetRb : public Component {
public:
    enum class resetMode : int { Initial = 0, Zero = 1, None = 2 };

    bool resetOnDisable = false;    ///< reset the bodies when this component is disabled
    resetMode resetTo = resetMode::None;  ///< Initial: recorded pose; Zero: origin; None: only stop them
    bool globalPos = false;         ///< positions are world positions (else local to the parent)
    bool globalRot = false;         ///< rotations are world rotations (else local)
    bool resetRB = true;            ///< master switch
    std::vector<Ref<Rigidbody>> rb; ///< the bodies
    std::vector<Vec3> initPos;      ///< recorded positions, one per body
    std::vector<Quat> initRot;      ///< recorded rotations, one per body
    bool skipDisableCheck = false;  ///< one shot: the next reset ignores resetOnDisable

    /// Resets the bodies now, whatever resetOnDisable says (the counter's reset calls it).
    void resetAll();
    void ResetAllContext() { resetAll(); }
    /// Authoring: rb := every active body in the descendants.
    void getRBInChildren();
    void GetRBInChildrenContext() { getRBInChildren(); }
    /// Authoring: records initPos and initRot of every body, world or local as globalPos/globalRot say.
    void getInitialValues();
    void GetInitialValuesContext() { getInitialValues(); }

    void onDisable() override;
    static void describe(ClassInfo<ResetRb>& c);

private:
    void resetBodies();
};

}  // namespace tarvex
