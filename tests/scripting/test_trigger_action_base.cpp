// Receivers, waits, run limits, forwarding and saving of the trigger-action base.
#include <gtest/gtest.h>

#include "platform/physics/scene/character_controller.h"
#include "platform/physics/scene/collider.h"
#include "script_fixture.h"

namespace tarvex::test {
TARVEX_COMPONENT(ProbeAction);
}

using namespace tarvex;
using namespace tarvex::test;

namespace {
using Strings = std::vector<std::string>;
}

// Puts four probes on one object per message: the matching receiver, All, a different receiver and
// Script. Only the first two may run, which shows that a message is filtered by receiver and that
// Script is not reached by these messages.
TEST_F(ScriptTest, EachMessageRunsItsOwnReceiverAndAllOnly) {
    struct Case {
        const char* message;
        Receiver receiver;
    };
    const Case cases[] = {
        {"Trigger", Receiver::Trigger},   {"TriggerA", Receiver::TriggerA}, {"TriggerB", Receiver::TriggerB},
        {"Trigger2", Receiver::Trigger2}, {"Trigger3", Receiver::Trigger3}, {"Trigger4", Receiver::Trigger4},
        {"Trigger5", Receiver::Trigger5}, {"Look", Receiver::Look},         {"Use", Receiver::Use},
        {"PickUp", Receiver::PickUp},     {"Talk", Receiver::Talk},         {"Okay", Receiver::Okay},
        {"Cancel", Receiver::Cancel},     {"Up", Receiver::Up},             {"Down", Receiver::Down},
        {"Left", Receiver::Left},         {"Right", Receiver::Right},       {"animTrigger", Receiver::AnimTrigger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GameObject* g = w.createObject(c.message);
        ProbeAction* own = probe("own", c.receiver, g);
        ProbeAction* all = probe("all", Receiver::All, g);
        // The contrasting receiver must differ from the one under test, so the Trigger case uses
        // TriggerA and the rest use Trigger.
        ProbeAction* other = probe("other", c.receiver == Receiver::Trigger ? Receiver::TriggerA : Receiver::Trigger, g);
        ProbeAction* script = probe("script", Receiver::Script, g);
        g->sendMessage(c.message);
        EXPECT_EQ(own->runs, 1);
        EXPECT_EQ(all->runs, 1);
        EXPECT_EQ(other->runs, 0);
        EXPECT_EQ(script->runs, 0);
        // Lets the started runs finish before their object is destroyed.
        run(2);
        w.destroy(g);
    }
}

// "All" as a message is not a broadcast: it matches the All receiver, and a Trigger probe on the
// same object stays idle.
TEST_F(ScriptTest, TheAllMessageRunsOnlyTheAllReceiver) {
    GameObject* g = w.createObject("g");
    ProbeAction* all = probe("all", Receiver::All, g);
    ProbeAction* trig = probe("trig", Receiver::Trigger, g);
    g->sendMessage("All");
    EXPECT_EQ(all->runs, 1);
    EXPECT_EQ(trig->runs, 0);
}

// TriggerAction() bypasses the match between message and receiver, so even Use or EnterTrigger
// actions run when called directly. None is the exception and acts as an off switch.
TEST_F(ScriptTest, DirectCallRunsAnyReceiverButNone) {
    for (Receiver r : {Receiver::Script, Receiver::Trigger, Receiver::Use, Receiver::EnterTrigger, Receiver::None}) {
        ProbeAction* p = probe("p", r);
        p->TriggerAction();
        EXPECT_EQ(p->runs, r == Receiver::None ? 0 : 1) << receiverName(r);
        p->gameObject().sendMessage("None");
        EXPECT_LE(p->runs, 1);
    }
}

TEST_F(ScriptTest, OnEnableRunsWhenEnabledOrActivatedButNotForAll) {
    GameObject* g = w.createObject("g");
    // The object is inactive while the probes are added, so the first activation below is what
    // produces run 1. The count then climbs by one for each reactivation, re-enabling and
    // forwarded message, ending at 4.
    g->setActive(false);
    ProbeAction* onEnable = probe("enable", Receiver::OnEnable, g);
    ProbeAction* all = probe("all", Receiver::All, g);
    g->setActive(true);
    EXPECT_EQ(onEnable->runs, 1);
    EXPECT_EQ(all->runs, 0);
    run(2);
    g->setActive(false);
    g->setActive(true);
    EXPECT_EQ(onEnable->runs, 2);
    run(2);
    onEnable->setEnabled(false);
    onEnable->setEnabled(true);
    EXPECT_EQ(onEnable->runs, 3);
    EXPECT_EQ(all->runs, 0);
    run(2);
    g->sendMessage("OnEnable");  // forwarding by the name reaches the enable handler
    EXPECT_EQ(onEnable->runs, 4);
    EXPECT_EQ(all->runs, 0);
}

// Calls the trigger callbacks directly, without physics. The crate has no matching tag and starts
// nothing; the player starts the enter probe on entry and the exit probe on exit. The All probe
// ignores both, and the probe whose tag is "Enemy" ignores the player.
TEST_F(ScriptTest, TriggerVolumesReactToTheTagOnly) {
    GameObject* zone = w.createObject("zone");
    ProbeAction* enter = probe("enter", Receiver::EnterTrigger, zone);
    ProbeAction* exit = probe("exit", Receiver::ExitTrigger, zone);
    ProbeAction* all = probe("all", Receiver::All, zone);
    ProbeAction* enemyEnter = probe("enemy", Receiver::EnterTrigger, zone);
    enemyEnter->triggerTag = "Enemy";
    GameObject* player = w.createObject("player");
    player->tag = "Player";
    GameObject* crate = w.createObject("crate");
    // The callbacks accept a Component reference, so the transforms can play the part of the
    // colliding objects.
    Component& playerCol = player->transform();
    Component& crateCol = crate->transform();

    for (Component* c : zone->components()) c->onTriggerEnter(crateCol);
    EXPECT_EQ(enter->runs + exit->runs + all->runs + enemyEnter->runs, 0);
    for (Component* c : zone->components()) c->onTriggerEnter(playerCol);
    EXPECT_EQ(enter->runs, 1);
    EXPECT_EQ(exit->runs, 0);
    run(2);
    for (Component* c : zone->components()) c->onTriggerExit(playerCol);
    EXPECT_EQ(enter->runs, 1);
    EXPECT_EQ(exit->runs, 1);
    EXPECT_EQ(all->runs, 0);
    EXPECT_EQ(enemyEnter->runs, 0);
}

// Covers the same receivers through real physics. The zone spans z 4 to 6 and the player moves 5 *
// 0.02 = 0.1 a step, so 120 steps carry it from z 0 to about 12, well past the far side. Each
// action must run exactly once.
TEST_F(ScriptTest, APlayerWalkingThroughATriggerBoxStartsTheEnterAndExitActions) {
    constexpr float dt = 1.0f / 50;
    GameObject* floor = w.createObject("Floor");
    // Centred at -0.5 with a height of 1, the floor has its top at y 0, where the zone's box
    // begins.
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->addComponent<BoxCollider>()->size = {40, 1, 40};
    GameObject* zone = w.createObject("Zone");
    zone->transform().localPosition = {0, 1, 5};
    auto* box = zone->addComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    ProbeAction* enter = probe("enter", Receiver::EnterTrigger, zone);
    ProbeAction* exit = probe("exit", Receiver::ExitTrigger, zone);
    GameObject* player = w.createObject("Player");
    player->tag = "Player";
    player->transform().localPosition = {0, 1.05f, 0};
    auto* cc = player->addComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.4f;
    int enteredAtStep = -1;
    for (int i = 0; i < 120; ++i) {
        // The small downward part presses the player onto the floor, as the controller is moved by
        // hand here.
        cc->move({0, -0.1f, 5 * dt});
        w.step(dt);
        // Catches only the first step on which the enter action has run; at that point the exit
        // action must not have fired yet. The -1 survives if the player never enters.
        if (enter->runs == 1 && enteredAtStep < 0) {
            enteredAtStep = i;
            EXPECT_EQ(exit->runs, 0);
        }
    }
    EXPECT_GE(enteredAtStep, 0);
    EXPECT_EQ(enter->runs, 1);
    EXPECT_EQ(exit->runs, 1);
}

TEST_F(ScriptTest, WaitTimeDelaysTheActionAndTriggersDuringTheRunAreDropped) {
    ProbeAction* p = probe("p");
    p->waitTime = 0.5f;  // 32 frames
    const long long start = frame();
    p->TriggerAction();
    EXPECT_TRUE(p->isRunning);
    run(10);
    p->TriggerAction();  // inside the wait: ignored, not queued
    // 10 + 22 frames reach the end of the 32-frame wait. One journal entry proves that the second
    // trigger neither restarted the wait nor added a run.
    run(22);
    EXPECT_EQ(journal(), Strings{at("p", start + 32)});
    EXPECT_TRUE(p->isRunning);  // one more frame before the run ends
    run(1);
    EXPECT_FALSE(p->isRunning);
    p->TriggerAction();
    EXPECT_TRUE(p->isRunning);
}

// Four triggers against a limit of 2: the first two run the action and take runTimes from 2 to 0,
// the last two run the list instead. The counter stays at 0 and does not go negative.
TEST_F(ScriptTest, RunTimesCountDownThenTheRunOutListFires) {
    ProbeAction* p = probe("p");
    ProbeAction* out = probe("out");
    p->runTimes = 2;
    p->runOutTrig = true;
    p->triggerActionsRunOut = {out};
    for (int i = 0; i < 4; ++i) {
        p->TriggerAction();
        // A trigger during a run is dropped, so each run must end before the next trigger or the
        // counts would fall short.
        run(2);
    }
    EXPECT_EQ(p->runs, 2);
    EXPECT_EQ(p->runTimes, 0);
    EXPECT_EQ(out->runs, 2);  // the third and fourth trigger
}

// The targets run in the frame of the trigger, while a itself waits 0.25 s, or 16 frames. The
// order b, d, c shows that b's own list is worked through before a moves on to c.
TEST_F(ScriptTest, ForwardingRunsDepthFirstInListOrderBeforeTheActionsWait) {
    ProbeAction* a = probe("a");
    ProbeAction* b = probe("b");
    ProbeAction* c = probe("c");
    ProbeAction* d = probe("d");
    a->waitTime = 0.25f;
    a->triggerOthers = true;
    a->triggerActions = {b, nullptr, c};  // an empty entry is skipped
    b->triggerOthers = true;
    // Closes a loop back to a. Since a already counts as running during its wait, the loop ends
    // there and a runs once.
    b->triggerActions = {d, a};  // a is running: dropped
    const long long f = frame();
    a->TriggerAction();
    EXPECT_EQ(journal(), (Strings{at("b", f), at("d", f), at("c", f)}));
    run(16);
    EXPECT_EQ(journal().back(), at("a", f + 16));
    EXPECT_EQ(a->runs, 1);
}

// With othersAction set to Use, the listed component only identifies the object. The message goes
// to the door, so trig, though it is the one listed, does not run, while use and all do.
TEST_F(ScriptTest, ForwardingByMessageReachesTheMatchingReceiversOfTheObject) {
    ProbeAction* a = probe("a");
    GameObject* door = w.createObject("door");
    ProbeAction* use = probe("use", Receiver::Use, door);
    ProbeAction* all = probe("all", Receiver::All, door);
    ProbeAction* trig = probe("trig", Receiver::Trigger, door);
    a->triggerOthers = true;
    a->othersAction = Receiver::Use;
    a->triggerActions = {trig};  // any component of the object leads to all of them
    a->TriggerAction();
    EXPECT_EQ(use->runs, 1);
    EXPECT_EQ(all->runs, 1);
    EXPECT_EQ(trig->runs, 0);
}

// Even an All receiver stays idle for these values, so an unusable othersAction neither falls back
// to a direct call nor sends a message that All would take. The forwarding action still completes
// its own run for all seven values.
TEST_F(ScriptTest, ForwardingWithNamesThatHaveNoHandlerReachesNoAction) {
    ProbeAction* a = probe("a");
    GameObject* g = w.createObject("g");
    ProbeAction* all = probe("all", Receiver::All, g);
    ProbeAction* anim = probe("anim", Receiver::AnimTrigger, g);
    a->triggerOthers = true;
    a->triggerActions = {all};
    for (int v : {0, 6, 8, 9, 24, -3, 1000}) {  // None, AnimTrigger, EnterTrigger, ExitTrigger, out of range
        a->othersAction = static_cast<Receiver>(v);
        a->TriggerAction();
        run(2);
    }
    EXPECT_EQ(all->runs, 0);
    EXPECT_EQ(anim->runs, 0);
    EXPECT_EQ(a->runs, 7);
}

// The action runs in frame f, but the after list and the disabling wait for the run to end at f +
// 1. The final trigger then finds the action disabled and changes nothing.
TEST_F(ScriptTest, RunOnceFiresTheAfterListOneFrameLaterThenDisablesItself) {
    ProbeAction* p = probe("p");
    ProbeAction* after = probe("after");
    p->runOnce = true;
    p->triggerAfter = true;
    p->triggerActionsAfter = {after};
    const long long f = frame();
    p->TriggerAction();
    EXPECT_EQ(after->runs, 0);
    run(1);
    EXPECT_EQ(journal(), (Strings{at("p", f), at("after", f + 1)}));
    EXPECT_FALSE(p->enabled());
    EXPECT_FALSE(p->isRunning);
    p->TriggerAction();
    EXPECT_EQ(p->runs, 1);
}

// Deactivation comes with the end of the run, one frame after the trigger, so the object is still
// active right after the call.
TEST_F(ScriptTest, DisableOnCompleteDeactivatesTheObjectAfterTheRun) {
    ProbeAction* p = probe("p");
    p->disableOnComplete = true;
    p->TriggerAction();
    EXPECT_TRUE(p->gameObject().activeSelf());
    run(1);
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_FALSE(p->isRunning);
    p->TriggerAction();  // inactive: nothing
    EXPECT_EQ(p->runs, 1);
}

TEST_F(ScriptTest, DisabledMidRunItCanRunAgainLater) {
    ProbeAction* p = probe("p");
    p->waitTime = 1;
    p->TriggerAction();
    run(4);
    // Disabling in the middle of the wait clears isRunning at once. If the flag stayed set, later
    // triggers would be dropped as if a run were still going.
    p->setEnabled(false);
    EXPECT_FALSE(p->isRunning);
    p->TriggerAction();  // disabled: nothing
    p->setEnabled(true);
    const long long f = frame();
    p->TriggerAction();  // restarts the routine: the old wait is abandoned
    // The abandoned wait would have ended at f + 60, since 4 of its 64 frames had passed. Running
    // 70 frames goes beyond both times, so the single entry at f + 64 proves that only the new
    // wait finished.
    run(70);
    EXPECT_EQ(journal(), Strings{at("p", f + 64)});
}

TEST_F(ScriptTest, InactiveOrDisabledActionsIgnoreTriggers) {
    ProbeAction* p = probe("p");
    p->setEnabled(false);
    p->TriggerAction();
    // Enabling again does not replay the trigger that came while the action was disabled.
    p->setEnabled(true);
    GameObject* parent = w.createObject("parent");
    p->transform().setParent(&parent->transform());
    // The probe's own object is still switched on; it is inactive only through its parent, and
    // that is enough to block a start.
    parent->setActive(false);
    p->TriggerAction();
    p->run();  // a direct run on an inactive object starts nothing
    EXPECT_EQ(p->runs, 0);
    EXPECT_FALSE(p->isRunning);
}

// Both actions have no runs left and name each other, and a also names itself. Started from either
// side, by direct call or by the Trigger handler, the chain must return without running an action.
TEST_F(ScriptTest, RunOutListsThatLeadBackHereEndInsteadOfRecursing) {
    ProbeAction* a = probe("a");
    ProbeAction* b = probe("b");
    for (ProbeAction* p : {a, b}) {
        p->runTimes = 0;
        p->runOutTrig = true;
    }
    a->triggerActionsRunOut = {b, a};
    b->triggerActionsRunOut = {a};
    a->TriggerAction();
    b->Trigger();
    EXPECT_EQ(a->runs + b->runs, 0);
}

TEST_F(ScriptTest, SaveDataKeepsEnabledStateAndRunsLeft) {
    ProbeAction* p = probe("p");
    ProbeAction* out = probe("out");
    p->runTimes = 1;
    p->runOutTrig = true;
    p->triggerActionsRunOut = {out};
    p->TriggerAction();
    run(2);
    // The single run has been used up, so the saved record carries runTimes 0 along with the
    // enabled state.
    TriggerActionBaseSaveData saved = p->SaveData({});
    EXPECT_EQ(saved, (TriggerActionBaseSaveData{.isEnabled = true, .runTimes = 0, .boolAnim = false}));

    ProbeAction* fresh = probe("fresh");
    fresh->runOutTrig = true;
    fresh->triggerActionsRunOut = {out};
    fresh->LoadData(saved);
    // The loaded 0 makes the new action behave as spent: it goes straight to its run-out list,
    // which gives out its first run.
    fresh->TriggerAction();
    EXPECT_EQ(fresh->runs, 0);
    EXPECT_EQ(out->runs, 1);

    // Loading also works in the other direction: it disables a live action and gives it runs
    // again, and saving reports the new state.
    fresh->LoadData({.isEnabled = false, .runTimes = 3, .boolAnim = false});
    EXPECT_FALSE(fresh->enabled());
    EXPECT_EQ(fresh->runTimes, 3);
    EXPECT_FALSE(fresh->SaveData({}).isEnabled);
}

TEST_F(ScriptTest, BreakMsgsClearsTheConsoleWithoutOneAndRuns) {
    ProbeAction* p = probe("p");
    p->breakMsgs = true;  // no console is live: the clearing does nothing
    p->TriggerAction();
    EXPECT_EQ(p->runs, 1);
}
