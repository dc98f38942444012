#pragma once
// Switches objects on and off, destroys them, and sends triggers and named messages.
#include <string>
#include <vector>

#include "scripting/trigger_action_base.h"

namespace tarvex {

class ActionObj : public TriggerActionBase {
public:
    std::vector<Ref<GameObject>> disableObjs;  ///< deactivated (its own object: at the end of the run)
    std::vector<Ref<GameObject>> enableObjs;   ///< activated
    std::vector<Ref<GameObject>> toggleObjs;   ///< active state flipped
    std::vector<Ref<GameObject>> destroyObjs;  ///< destroyed (its own object: after the run)
    bool dontDisableThis = false;  ///< its own object in disableObjs stays active
    bool dontDestroyThis = false;  ///< its own object in destroyObjs is kept
    bool sendTrigger = false;      ///< send "Trigger" to triggerTargets
    std::vector<Ref<GameObject>> triggerTargets;
    bool sendMsg = false;          ///< send stringMsg (argument: the text `argument`) to sendMsgTargets
    std::string stringMsg;
    std::string argument;
    std::vector<Ref<GameObject>> sendMsgTargets;

    Routine runCoroutine() override;

    static void describe(ClassInfo<ActionObj>& c);

protected:
    void action() override;

private:
    bool destroyThis_ = false;
};

}  // namespace tarvex
