#pragma once
// Marks a scene object as a target missiles may lock on (by its target type) and reacts when a blast
// reaches it: forwards the hit to a zone and switches objects off, on, over or into another parent
// (the wreck that takes an aircraft's place), then sends a named message.
#include <string>
#include <vector>

#include "missiles/missile.h"
#include "platform/core/class_registry.h"

namespace tarvex {

class TargetHit;

class DetectExplosion : public Component {
public:
    bool isActive = true;         ///< lockable and reacting
    bool detectOnly = false;      ///< only log explosion hits
    Missile::TargetType targetType = Missile::TargetType::All;  ///< type of this target
    bool triggerRun = true;       ///< a "Trigger" message runs the reaction
    bool trigSkipSendMsg = true;  ///< a reaction run by "Trigger" sends no named message
    bool skipMsg = false;         ///< one shot: the next reaction skips the named message
    bool displayConsoleMsg = false;
    Ref<Transform> swapParents;   ///< takes this object's place in the hierarchy
    std::vector<Ref<GameObject>> disableObjs, enableObjs, toggleObjs;
    bool sendMsg = false;
    std::string stringMsg;
    float argument = 0;
    std::vector<Ref<GameObject>> sendMsgTargets;
    bool sendHit = false;         ///< forward explosion hits to targetHit
    Ref<TargetHit> targetHit;

    /// A blast reached this object.
    void hitExplosion();
    /// The named message "Trigger".
    void Trigger();
    /// The reaction: switches, parent swap, message; this object itself goes off last.
    void run();
    void runContext() { run(); }
    /// A missile of `type` may lock on this target.
    bool targetLocked(Missile::TargetType type) const { return Matches(type, targetType); }
    /// Both types set and equal, or one of them All.
    static bool Matches(Missile::TargetType a, Missile::TargetType b) {
        using T = Missile::TargetType;
        return a != T::None && b != T::None && (a == b || a == T::All || b == T::All);
    }

    static void describe(ClassInfo<DetectExplosion>& c);
};

}  // namespace tarvex
