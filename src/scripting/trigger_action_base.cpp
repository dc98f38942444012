/*
 * Runs an action when a message, a collider or enabling matches modeReceiver, and chains to other
 * actions. TriggerAction checks and counts the trigger, run starts the coroutine, and endRun
 * forwards the after-list and closes the run. isRunning spans that whole path and blocks new
 * triggers meanwhile. Derived classes supply action, or replace runCoroutine and then must call
 * endRun themselves, or isRunning stays set.
 */
#include "scripting/trigger_action_base.h"

#include "platform/core/game_object.h"
#include "text/console_msg.h"

namespace tarvex {

TARVEX_COMPONENT(TriggerActionBase);

std::string_view receiverName(Receiver r) {
    // A value outside the table gives an empty name, for which Forward sends nothing. A negative
    // one turns into a huge size_t and fails the same test.
    const auto i = static_cast<std::size_t>(r);
    return i < kReceiverNames.size() ? kReceiverNames[i] : std::string_view{};
}

void TriggerActionBase::describe(ClassInfo<TriggerActionBase>& c) {
    c.field("modeReceiver", &TriggerActionBase::modeReceiver)
     .field("disableOnComplete", &TriggerActionBase::disableOnComplete)
     .field("breakMsgs", &TriggerActionBase::breakMsgs)
     .field("runOnce", &TriggerActionBase::runOnce)
     .field("runTimes", &TriggerActionBase::runTimes)
     .field("waitTime", &TriggerActionBase::waitTime)
     .field("triggerTag", &TriggerActionBase::triggerTag)
     .field("triggerOthers", &TriggerActionBase::triggerOthers)
     .field("othersAction", &TriggerActionBase::othersAction)
     .field("triggerActions", &TriggerActionBase::triggerActions)
     .field("runOutTrig", &TriggerActionBase::runOutTrig)
     .field("runOutAction", &TriggerActionBase::runOutAction)
     .field("triggerActionsRunOut", &TriggerActionBase::triggerActionsRunOut)
     .field("triggerAfter", &TriggerActionBase::triggerAfter)
     .field("afterAction", &TriggerActionBase::afterAction)
     .field("triggerActionsAfter", &TriggerActionBase::triggerActionsAfter)
     .field("isRunning", &TriggerActionBase::isRunning);
    c.method("Trigger", &TriggerActionBase::Trigger)
     .method("TriggerA", &TriggerActionBase::TriggerA)
     .method("TriggerB", &TriggerActionBase::TriggerB)
     .method("Trigger2", &TriggerActionBase::Trigger2)
     .method("Trigger3", &TriggerActionBase::Trigger3)
     .method("Trigger4", &TriggerActionBase::Trigger4)
     .method("Trigger5", &TriggerActionBase::Trigger5)
     .method("Look", &TriggerActionBase::Look)
     .method("Use", &TriggerActionBase::Use)
     .method("PickUp", &TriggerActionBase::PickUp)
     .method("Talk", &TriggerActionBase::Talk)
     .method("Okay", &TriggerActionBase::Okay)
     .method("Cancel", &TriggerActionBase::Cancel)
     .method("Up", &TriggerActionBase::Up)
     .method("Down", &TriggerActionBase::Down)
     .method("Left", &TriggerActionBase::Left)
     .method("Right", &TriggerActionBase::Right)
     .method("animTrigger", &TriggerActionBase::animTrigger)
     .method("All", &TriggerActionBase::All)
     .method("OnEnable", &TriggerActionBase::onEnable)
     .method("TriggerAction", &TriggerActionBase::TriggerAction)
     .method("run", &TriggerActionBase::run)
     .method("callTriggerAfter", &TriggerActionBase::callTriggerAfter)
     .method("runContext", &TriggerActionBase::runContext)
     .method("triggerActionContext", &TriggerActionBase::triggerActionContext);
}

void TriggerActionBase::All() {
    if (modeReceiver == Receiver::All) TriggerAction();
}

// The common entry for all receivers. A trigger is ignored while the component is off, set to None
// or still running, and an ignored trigger does not use up runTimes.
void TriggerActionBase::TriggerAction() {
    if (!isActiveAndEnabled() || modeReceiver == Receiver::None || isRunning) return;
    // A run-out list may lead back here (directly or round a cycle) while this component is not
    // running; without the guard such a chain would recurse without end.
    if (inTriggerAction_) return;
    inTriggerAction_ = true;
    // Negative runTimes means no limit. With 2, two triggers run and leave 1, then 0; the third
    // takes the run-out branch, which neither runs the action nor sets isRunning.
    if (runTimes != 0) {
        if (runTimes > 0) --runTimes;
        isRunning = true;
        if (breakMsgs) ConsoleMsg::ShowMsg();
        run();
        // Forwarded as soon as the run has been started, without waiting for endRun;
        // triggerActionsAfter is the list that waits for the end.
        if (triggerOthers && !triggerActions.empty()) Forward(triggerActions, othersAction);
    } else if (runOutTrig && !triggerActionsRunOut.empty()) {
        Forward(triggerActionsRunOut, runOutAction);
    }
    inTriggerAction_ = false;
}

// Called directly by its registered name, this skips the receiver, runTimes and isRunning checks
// of TriggerAction.
void TriggerActionBase::run() {
    if (!gameObject().activeInHierarchy()) return;  // a routine cannot run on an inactive object
    // Stops the earlier routine first, so a restart does not leave two runs of this component side
    // by side.
    if (routineId_) stopRoutine(routineId_);
    routineId_ = startRoutine(runCoroutine());
}

Routine TriggerActionBase::runCoroutine() {
    if (waitTime > 0) co_await wait(waitTime);
    action();
    // Keeps a triggered run open for a frame after the action, so further triggers in that frame
    // are ignored.
    co_await nextFrame();
    endRun();
}

// The order matters. The after-list goes first, while isRunning is still set and the object has
// not yet been switched off: a chain leading back here is refused, and entries on this same object
// can still respond.
void TriggerActionBase::endRun() {
    callTriggerAfter();
    // SaveData stores the enabled state, so an action used up this way stays off after a load.
    if (runOnce) setEnabled(false);
    if (disableOnComplete) gameObject().setActive(false);
    isRunning = false;
}

void TriggerActionBase::callTriggerAfter() {
    if (triggerAfter && !triggerActionsAfter.empty()) Forward(triggerActionsAfter, afterAction);
}

// Receiver::Script triggers the listed component itself, whatever message it listens for, though
// its own checks in TriggerAction still apply. Any other receiver is sent as a message to the
// entry's game object, where modeReceiver decides who reacts. Empty references are skipped.
void TriggerActionBase::Forward(const std::vector<Ref<TriggerActionBase>>& list, Receiver receiver) {
    const std::string_view name = receiverName(receiver);
    // a copy: a forwarded action may change the list it was reached through
    const std::vector<Ref<TriggerActionBase>> entries = list;
    for (const Ref<TriggerActionBase>& ref : entries) {
        TriggerActionBase* t = ref.get();
        if (!t) continue;
        if (receiver == Receiver::Script)
            t->TriggerAction();
        else if (!name.empty())
            t->gameObject().sendMessage(name);
    }
}

// Takes the record by value and fills in two fields, so whatever else the caller put in it is
// kept. A run in progress is not recorded.
TriggerActionBaseSaveData TriggerActionBase::SaveData(TriggerActionBaseSaveData data) {
    data.isEnabled = enabled();
    data.runTimes = runTimes;
    return data;
}

void TriggerActionBase::LoadData(const TriggerActionBaseSaveData& data) {
    setEnabled(data.isEnabled);
    runTimes = data.runTimes;
}

// Also registered as the message "OnEnable", so it can be called without the component having just
// been enabled; hence the test of the active state.
void TriggerActionBase::onEnable() {
    if (modeReceiver == Receiver::OnEnable && isActiveAndEnabled()) TriggerAction();
}

// A run cut off before endRun would otherwise leave isRunning set, and TriggerAction would refuse
// every later trigger.
void TriggerActionBase::onDisable() { isRunning = false; }

// The tag is read from the collider's own game object, not from a parent.
void TriggerActionBase::onTriggerEnter(Component& otherCollider) {
    if (modeReceiver == Receiver::EnterTrigger && otherCollider.gameObject().compareTag(triggerTag)) TriggerAction();
}

void TriggerActionBase::onTriggerExit(Component& otherCollider) {
    if (modeReceiver == Receiver::ExitTrigger && otherCollider.gameObject().compareTag(triggerTag)) TriggerAction();
}

}  // namespace tarvex
