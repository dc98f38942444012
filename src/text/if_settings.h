#pragma once
// Runs scene actions once when enabled, depending on the platform and the shadow level: objects
// shown, toggled, hidden or removed, and named messages sent. A scene uses it to drop detail on
// phones or at low quality.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class IfSettings : public Component {
public:
    /// Postpones the check once by `invokeTime` seconds.
    bool invokeMode = false;
    float invokeTime = 1;

    // The conditions: any chosen one that holds runs the actions.
    bool runIfAndroid = false;
    bool runIfNotAndroid = false;
    bool runIfMoreQuality = false;  ///< the current shadow level is at most `shadowQuality` (as good or better)
    bool runIfLessQuality = false;  ///< the current shadow level is at least `shadowQuality`
    int shadowQuality = 0;

    /// When the component or its object is not active at the check, the object is removed.
    bool destroyIfNotActive = false;

    std::vector<Ref<GameObject>> enableObjs, toggleObjs, disableObjs, destroyObjs;
    /// Keeps this object when it is listed in `destroyObjs`.
    bool dontDestroyThis = false;
    /// Sends "Trigger_Verb" with "Trigger" to each of `triggerTargets`.
    bool sendTrigger = false;
    std::vector<Ref<GameObject>> triggerTargets;
    /// Sends the message `runObjCustom` with `argument` to each of `sendMsgCustom`.
    bool sendObjCustom = false;
    std::string runObjCustom;
    std::string argument;
    std::vector<Ref<GameObject>> sendMsgCustom;
    /// Deactivates this object after running (once: the flag clears).
    bool disableOnComplete = false;

    /// Whether any chosen condition holds now.
    bool conditionsHold() const;
    /// The check: runs the actions when a condition holds (see destroyIfNotActive).
    void check();
    /// The actions, whatever the conditions.
    void run();

    void onEnable() override;
    static void describe(ClassInfo<IfSettings>& c);
};

}  // namespace tarvex
