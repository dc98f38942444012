#pragma once
// The common base of the scripted actions placed in scenes. It decides when its action runs (the
// receiver), how often (runTimes), after what wait (waitTime) and what happens afterwards
// (forwarding to other trigger-actions, disabling itself, deactivating its object), and what it
// stores in a save file. Derived actions override `action()` for a one-step action, or
// `runCoroutine()` for a multi-frame one (and then end with `co_await nextFrame(); endRun();`).
//
// Receivers are the message names of the `Receiver` enumeration: a message of that name, sent to
// the object, runs every trigger-action on it whose receiver is that one or All.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"
#include "save/action_enums.h"
#include "save/trigger_action_base_save_data.h"

namespace tarvex {

/// The message name of a receiver value ("Use" for Receiver::Use); empty outside the enumeration.
std::string_view receiverName(Receiver r);

class TriggerActionBase : public Component {
public:
    Receiver modeReceiver = Receiver::Trigger;  ///< what starts the action (an int in scene data)
    bool disableOnComplete = false;  ///< deactivate the object when the action has finished
    bool breakMsgs = false;          ///< clear the message console when the action starts
    bool runOnce = false;            ///< disable the component when the action has finished
    int runTimes = -1;               ///< runs left; -1 unlimited, 0 run out
    float waitTime = 0;              ///< seconds before the action
    std::string triggerTag = "Player";  ///< tag of the objects trigger volumes react to
    bool triggerOthers = false;      ///< forward to triggerActions when the action starts
    Receiver othersAction = Receiver::Script;
    std::vector<Ref<TriggerActionBase>> triggerActions;
    bool runOutTrig = false;         ///< forward to triggerActionsRunOut when triggered after the runs are used up
    Receiver runOutAction = Receiver::Script;
    std::vector<Ref<TriggerActionBase>> triggerActionsRunOut;
    bool triggerAfter = false;       ///< forward to triggerActionsAfter when the action has finished
    Receiver afterAction = Receiver::Script;
    std::vector<Ref<TriggerActionBase>> triggerActionsAfter;
    bool isRunning = false;          ///< from TriggerAction() to the end of the run

    // ---- receivers (called by name; each runs TriggerAction() for its own receiver or All)
    void Trigger() { receive(Receiver::Trigger); }
    void TriggerA() { receive(Receiver::TriggerA); }
    void TriggerB() { receive(Receiver::TriggerB); }
    void Trigger2() { receive(Receiver::Trigger2); }
    void Trigger3() { receive(Receiver::Trigger3); }
    void Trigger4() { receive(Receiver::Trigger4); }
    void Trigger5() { receive(Receiver::Trigger5); }
    void Look() { receive(Receiver::Look); }
    void Use() { receive(Receiver::Use); }
    void PickUp() { receive(Receiver::PickUp); }
    void Talk() { receive(Receiver::Talk); }
    void Okay() { receive(Receiver::Okay); }
    void Cancel() { receive(Receiver::Cancel); }
    void Up() { receive(Receiver::Up); }
    void Down() { receive(Receiver::Down); }
    void Left() { receive(Receiver::Left); }
    void Right() { receive(Receiver::Right); }
    /// Called by animation events.
    void animTrigger() { receive(Receiver::AnimTrigger); }
    /// Runs only with the receiver All.
    void All();

    /// The entry point every receiver leads to; other components call it directly. Nothing when
    /// the component is disabled or its object inactive, the receiver is None, or it is running.
    /// Otherwise it counts a run and starts the action, then forwards to triggerActions; once the
    /// runs are used up it forwards to triggerActionsRunOut instead.
    void TriggerAction();
    /// Starts the action's routine, stopping a running one first (it does not count a run).
    virtual void run();
    /// The routine behind run(): wait waitTime, action(), one frame, endRun().
    virtual Routine runCoroutine();
    /// Forwards to triggerActionsAfter with afterAction (when triggerAfter).
    void callTriggerAfter();
    /// `data` with isEnabled and runTimes of this component.
    virtual TriggerActionBaseSaveData SaveData(TriggerActionBaseSaveData data);
    /// Sets the enabled state and runTimes back from a save.
    virtual void LoadData(const TriggerActionBaseSaveData& data);

    /// Triggers each live entry in list order: with Script its TriggerAction() directly, otherwise
    /// the message named after `receiver` to every component of the entry's object.
    static void Forward(const std::vector<Ref<TriggerActionBase>>& list, Receiver receiver);

    void runContext() { run(); }
    void triggerActionContext() { TriggerAction(); }

    /// With receiver OnEnable (and the object active) the action is triggered. Also the handler of
    /// the message "OnEnable".
    void onEnable() override;
    /// The run is over as far as triggers go: a component disabled mid-action can run again later.
    void onDisable() override;
    void onTriggerEnter(Component& otherCollider) override;
    void onTriggerExit(Component& otherCollider) override;

    static void describe(ClassInfo<TriggerActionBase>& c);

protected:
    /// The action itself (the base does nothing); runs after waitTime, inside the routine.
    virtual void action() {}
    /// The common end of every run: the after-list, runOnce, disableOnComplete, isRunning := false.
    void endRun();
    /// The routine started by the last run(), for restarting it.
    RoutineId routineId_;

private:
    void receive(Receiver r) {
        if (modeReceiver == r || modeReceiver == Receiver::All) TriggerAction();
    }
    bool inTriggerAction_ = false;  ///< guards run-out chains that lead back to this component
};

}  // namespace tarvex
