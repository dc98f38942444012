// The action components over frames: game-mode holds, messages, waits, object switching, animation
// flags, and actions whose controllers are absent or arrive later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/inv_control.h"
#include "platform/anim/animator_component.h"
#include "player/player_fps.h"
#include "scripting/achievement_obj.h"
#include "scripting/action_obj.h"
#include "scripting/anim_obj.h"
#include "scripting/cursor_lock.h"
#include "scripting/cursor_mode.h"
#include "scripting/game_mode.h"
#include "scripting/inv_obj.h"
#include "scripting/level_obj.h"
#include "scripting/look_to_obj.h"
#include "scripting/msg_obj.h"
#include "scripting/pending_calls.h"
#include "scripting/save_load_obj.h"
#include "scripting/scene_obj.h"
#include "scripting/set_sky_box.h"
#include "scripting/snd_obj.h"
#include "career/steam_control.h"
#include "scripting/wait_obj.h"
#include "script_fixture.h"
#include "shell/level_control.h"
#include "text/console_msg.h"
#include "text/settings_control.h"
#include "text/string_data_base.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

using Strings = std::vector<std::string>;

/// Hears named messages with a text argument.
class Listener : public Component {
public:
    // What arrived, in order, so that a repeated message would show as well.
    Strings heard;
    void say(const std::string& t) { heard.push_back(t); }
    // Registers the method under the text "say", the name by which ActionObj's stringMsg reaches
    // it.
    static void describe(ClassInfo<Listener>& c) { c.method("say", &Listener::say); }
};
TARVEX_COMPONENT(Listener);

// Adds to the script fixture a record of shown messages and helpers that build actions. The
// controllers' hooks and current pointers are static and outlast a test, so TearDown clears them.
class ActionTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // Static flags: a value left by an earlier test would carry over into this one.
        SettingsControl::WaitingLanguage = SettingsControl::WaitingConfig = false;
        ConsoleMsg::hooks = {};
        // Stores each message as "who: text", the form the tests compare, for example "narrator 0:
        // first".
        w.addPlayerMessageListener([this](long long, const std::string& t, const std::string& who) {
            shown.push_back(who + ": " + t);
        });
    }
    void TearDown() override {
        // Hooks set by a test write through a pointer to its local vector, so leaving them in
        // place would let a later test write to dead memory.
        InventoryCalls::removeItem = InventoryCalls::addItem = nullptr;
        InventoryCalls::invLastPage = nullptr;
        InventoryCalls::flashLastSlot = nullptr;
        InventoryCalls::lockInventory = nullptr;
        InventoryCalls::invAutoSelect = nullptr;
        PlayerCalls::lookTo = nullptr;
        PlayerCalls::isLooking = nullptr;
        LevelCalls::loadLevelIndex = nullptr;
        LevelCalls::loadLevelTarget = nullptr;
        // These point at components of this test's world, which ends with the fixture.
        InvControl::current = nullptr;
        PlayerFPS::selectedPlayer = nullptr;
        LevelControl::current = nullptr;
        RenderSettings::Reset();
        // The base part goes last, in the reverse order of SetUp.
        ScriptTest::TearDown();
    }
    /// A console whose messages stay up for 0.25 s (16 frames).
    ConsoleMsg* console() {
        auto* c = w.createObject("Console")->addComponent<ConsoleMsg>();
        c->defaultShowTime = 0.25f;
        // Lets the console start, then drops anything shown so far so that the tests count their
        // own messages alone.
        run(2);
        shown.clear();
        return c;
    }
    // The frame lets the component start before a test pauses or locks the cursor through it.
    MainControl* mainControl() {
        auto* m = w.createObject("Main")->addComponent<MainControl>();
        run(1);
        return m;
    }
    // T must be a trigger-action, since the receiver is set here. The action sits on an object of
    // its own, so destroying or disabling that object touches no other action.
    template <class T>
    T* action(const std::string& name) {
        auto* a = w.createObject(name)->addComponent<T>();
        a->modeReceiver = Receiver::Script;
        return a;
    }
    /// Steps until `done` or `limit` frames; the frames taken.
    template <class F>
    int runUntil(F done, int limit) {
        // The condition is tested before each frame, so one that already holds gives 0. The state
        // after the last frame is not tested: a result equal to limit means the condition was
        // never seen to hold.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            run(1);
        }
        return limit;
    }
    Strings shown;
};

}  // namespace

TEST_F(ActionTest, WaitingMessagesHoldModeTwoUntilTheLastTextHasGone) {
    console();
    // Free play and mode 3 are both tried, because the end does not simply give back the mode
    // found at the start.
    for (int startMode : {1, 3}) {
        SCOPED_TRACE(startMode);
        shown.clear();
        MainControl::GameMode(startMode);
        auto* m = action<MsgObj>("msg");
        m->msgs = {"first", "second"};
        m->waitMsg = true;
        m->TriggerAction();
        run(4);  // two frames of start-up, then the hold and two more frames
        EXPECT_EQ(MainControl::GameMode(), 2);
        const int frames = runUntil([&] { return MainControl::GameMode() != 2; }, 200);
        EXPECT_EQ(shown, (Strings{"narrator 0: first", "narrator 0: second"}));
        // Two texts of 16 frames each make 32.
        EXPECT_GE(frames, 32);  // both texts were up for their time first
        EXPECT_FALSE(ConsoleMsg::isShowingMsg());
        EXPECT_EQ(MainControl::GameMode(), 1);  // from 3 it also ends in free play
        // The mode is given back before the action itself ends, so isRunning needs these further
        // frames.
        run(2);
        EXPECT_FALSE(m->isRunning);
    }
}

TEST_F(ActionTest, TheModeIsGivenBackOnlyOnceThePauseIsOver) {
    MainControl* mc = mainControl();
    MainControl::GameMode(1);
    ProbeAction* script = probe("script");
    // 10 s are 640 frames, far more than this test runs, so the script can end only by being
    // disabled below.
    script->waitTime = 10;
    auto* waitObj = action<WaitObj>("wait");
    waitObj->waitScript = script;
    // Makes the waiting action hold mode 2 for as long as it waits.
    waitObj->waitGameMode = true;
    script->TriggerAction();
    waitObj->TriggerAction();
    run(4);
    EXPECT_EQ(MainControl::GameMode(), 2);
    // pauseGame toggles: this call pauses, and the same call further down resumes.
    mc->pauseGame(false);
    EXPECT_TRUE(MainControl::GamePaused);
    EXPECT_EQ(MainControl::GameMode(), 0);
    script->setEnabled(false);  // the awaited script ends while the game is paused
    // Ample time for the action to notice that its script has ended. Setting the mode now would
    // break the pause, so it must keep running and wait.
    run(10);
    EXPECT_EQ(MainControl::GameMode(), 0);  // still the pause's mode
    EXPECT_TRUE(waitObj->isRunning);
    mc->pauseGame(false);
    EXPECT_EQ(MainControl::GameMode(), 2);  // the pause gives back the held mode ...
    run(1);
    EXPECT_EQ(MainControl::GameMode(), 1);  // ... and the action ends it
    run(2);
    EXPECT_FALSE(waitObj->isRunning);
}

TEST_F(ActionTest, NestedHoldsLeaveTheModeToTheOuterOne) {
    console();
    MainControl::GameMode(1);
    auto* inner = action<MsgObj>("inner");
    inner->msgs = {"inner text"};
    inner->waitMsg = true;
    auto* outer = action<WaitObj>("outer");
    outer->waitScript = inner;
    outer->waitGameMode = true;
    outer->TriggerAction();  // holds first: the inner action remembers mode 2
    run(3);
    inner->TriggerAction();
    // A result of 200 would mean the inner action never ended.
    EXPECT_EQ(runUntil([&] { return !inner->isRunning; }, 200) < 200, true);
    // The remembered mode decides the end: the inner action found 2 and leaves 2, the outer one
    // found 1 and gives back 1.
    EXPECT_EQ(inner->previousGameMode, 2);
    EXPECT_EQ(MainControl::GameMode(), 2);  // the inner one leaves the outer one's hold
    run(1);
    EXPECT_EQ(MainControl::GameMode(), 1);  // the outer one ends right behind it
    EXPECT_EQ(outer->previousGameMode, 1);
}

TEST_F(ActionTest, NestedInnerEndLeavesModeTwo) {
    // Mode 2 is set by hand, with no outer action to restore it, so the result depends on the
    // inner action alone.
    MainControl::GameMode(2);
    auto* inner = action<WaitObj>("inner");
    ProbeAction* script = probe("script");
    // 0.1 s is 6.4 frames, well within the limit of 100 below.
    script->waitTime = 0.1f;
    inner->waitScript = script;
    inner->waitGameMode = true;
    // Started before the waiting action, so there is a running script to wait for.
    script->TriggerAction();
    inner->TriggerAction();
    runUntil([&] { return !inner->isRunning; }, 100);
    EXPECT_EQ(MainControl::GameMode(), 2);
}

TEST_F(ActionTest, MessageTextsFollowTheirForm) {
    console();
    auto* db = w.createObject("Strings")->addComponent<StringDataBase>();
    // Language 1 picks the second part of a text divided by slashes, counting from 0.
    db->setLanguage(1);
    struct Case {
        int byStringDataBase;
        bool multiNarrator;
        std::string text, expected;
    };
    // With byStringDataBase 0 the text is split by language, and a text without a second part is
    // shown whole; -1 shows it unsplit. With multiNarrator the leading "002" names narrator 2 and
    // is cut off before the split, leaving "Hi/Oi" and so "Oi".
    const Case cases[] = {
        {0, false, "Hello/Olá/Привет", "narrator 0: Olá"},
        {0, false, "Only English", "narrator 0: Only English"},
        {-1, false, "Hello/Olá", "narrator 0: Hello/Olá"},
        {0, true, "002Hi/Oi", "narrator 2: Oi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        shown.clear();
        auto* m = action<MsgObj>("msg");
        m->byStringDataBase = c.byStringDataBase;
        m->multiNarrator = c.multiNarrator;
        m->msgs = {c.text};
        m->TriggerAction();
        run(4);
        EXPECT_EQ(shown, Strings{c.expected});
        // A message stays for 16 frames, so 20 let it go before the next case begins.
        run(20);
    }
}

TEST_F(ActionTest, WaitObjWaitsForTheScriptToStartOnlyWhenAsked) {
    ProbeAction* script = probe("script");
    auto* patient = action<WaitObj>("patient");
    patient->waitScript = script;
    auto* hasty = action<WaitObj>("hasty");
    hasty->waitScript = script;
    // Without waitStart a script that is not running counts as finished, so this action can end
    // although the script never ran.
    hasty->waitStart = false;
    patient->TriggerAction();
    hasty->TriggerAction();
    // Nearly two seconds (120 / 64 = 1.875 s), so the patient action is not merely slow to end.
    run(120);
    EXPECT_TRUE(patient->isRunning);  // the script never started
    EXPECT_FALSE(hasty->isRunning);
    // 16 frames of running, long enough for the waiting action to see the script both start and
    // stop.
    script->waitTime = 0.25f;
    script->TriggerAction();
    run(1);
    EXPECT_TRUE(patient->isRunning);
    runUntil([&] { return !script->isRunning; }, 100);
    // The waiting action needs a frame or so to see that the script has stopped.
    run(2);
    EXPECT_FALSE(patient->isRunning);
}

TEST_F(ActionTest, ActionObjSwitchesSendsAndDestroysItsOwnObjectAfterTheAfterList) {
    GameObject* off = w.createObject("off");
    GameObject* on = w.createObject("on");
    on->setActive(false);
    GameObject* flip = w.createObject("flip");
    GameObject* doomed = w.createObject("doomed");
    GameObject* target = w.createObject("target");
    // Takes the Trigger receiver, unlike the other probes, because it is to be run by sendTrigger
    // and not by a direct call.
    ProbeAction* targetProbe = probe("target", Receiver::Trigger, target);
    GameObject* ear = w.createObject("ear");
    auto* listener = ear->addComponent<Listener>();
    auto* a = action<ActionObj>("switch");
    ProbeAction* after = probe("after");
    // The null entry must be passed over without stopping the rest of the list.
    a->disableObjs = {off, nullptr};
    a->enableObjs = {on};
    a->toggleObjs = {flip};
    // Listing its own object is the delicate case: destroying it at once would take the action
    // away before its after-list has run.
    a->destroyObjs = {doomed, &a->gameObject()};
    a->sendTrigger = true;
    a->triggerTargets = {target};
    a->sendMsg = true;
    a->stringMsg = "say";
    a->argument = "open";
    a->sendMsgTargets = {ear};
    a->triggerAfter = true;
    a->triggerActionsAfter = {after};
    a->TriggerAction();
    // No frame has passed yet: switching, triggering and messaging all happen inside
    // TriggerAction.
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(flip->activeSelf());
    EXPECT_EQ(targetProbe->runs, 1);
    EXPECT_EQ(listener->heard, Strings{"open"});
    // Taken while both objects still exist. After the frame the raw pointers must not be used,
    // whereas a Ref turns false once its object is gone.
    Ref<GameObject> doomedRef(doomed), self(&a->gameObject());
    EXPECT_TRUE(doomed->destroyed());  // at the end of this frame
    // The doomed object is marked already, but the action's own object is not even marked until
    // later.
    EXPECT_FALSE(a->gameObject().destroyed());
    run(1);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(after->runs, 1);  // the after-list fired first, then its own object went
    EXPECT_FALSE(self);
}

TEST_F(ActionTest, ActionObjListingItsOwnObjectDeactivatesItAtTheEnd) {
    auto* a = action<ActionObj>("self");
    a->disableObjs = {&a->gameObject()};
    a->TriggerAction();
    // Still active right after the trigger, since deactivating it at once would cut the action
    // short.
    EXPECT_TRUE(a->gameObject().activeSelf());
    run(1);
    EXPECT_FALSE(a->gameObject().activeSelf());
    auto* b = action<ActionObj>("kept");
    b->disableObjs = {&b->gameObject()};
    // Takes the action's own object out of the disabling, although the list names it.
    b->dontDisableThis = true;
    b->TriggerAction();
    run(1);
    EXPECT_TRUE(b->gameObject().activeSelf());
}

TEST_F(ActionTest, AnimObjFlipsOncePerAnimatorAndKeepsFollowersInStep) {
    GameObject* door = w.createObject("door");
    auto* anim1 = door->addComponent<AnimatorComponent>();
    auto* anim2 = w.createObject("door2")->addComponent<AnimatorComponent>();
    auto* a = action<AnimObj>("toggle");
    a->toggleAnim = true;
    a->animator = {anim1};
    // The follower shares anim1 with the toggling action and the stranger does not. Both are
    // listed in animObjs, so the shared animator decides who takes over the flag.
    auto* follower = action<AnimObj>("follower");
    follower->animator = {anim1};
    follower->updateAnimOnEnable = true;
    auto* stranger = action<AnimObj>("stranger");
    stranger->animator = {anim2};
    stranger->updateAnimOnEnable = true;
    a->animObjs = {follower, stranger};
    // Disabled first, to show that the trigger switches the animator on again.
    anim1->setEnabled(false);
    a->TriggerAction();
    EXPECT_TRUE(a->boolAnim);
    EXPECT_TRUE(anim1->enabled());
    EXPECT_TRUE(follower->boolAnim);
    EXPECT_FALSE(stranger->boolAnim);
    run(2);
    a->animator = {anim1, anim2};
    // One flip per animator: true goes to false for anim1 and back to true for anim2.
    a->TriggerAction();  // flips twice: back and forth
    EXPECT_TRUE(a->boolAnim);
    run(2);
    // With toggling off, this run turns both animators off and leaves the flag alone, so the saved
    // state below still holds true.
    a->toggleAnim = false;
    a->disableAnim = true;
    a->TriggerAction();
    EXPECT_FALSE(anim1->enabled());
    EXPECT_FALSE(anim2->enabled());
    TriggerActionBaseSaveData saved = a->SaveData({});
    EXPECT_TRUE(saved.boolAnim);
    // Loading puts the stored flag over the true that the follower took from the toggling action.
    follower->LoadData({.isEnabled = true, .runTimes = -1, .boolAnim = false});
    EXPECT_FALSE(follower->boolAnim);
}

TEST_F(ActionTest, ActionsWithoutTheirControllersDoNothingAndTheChainGoesOn) {
    // no sound, scene, save, inventory, level, player, achievement or main controller is live
    std::vector<TriggerActionBase*> chain;
    // Every action gets real work to do, so that each one reaches for its absent controller
    // instead of stopping early for want of settings.
    auto* snd = action<SndObj>("snd");
    snd->sndIndex = 2;
    snd->backgroundIndex = 1;
    snd->musicIndex = 1;
    chain.push_back(snd);
    auto* scene = action<SceneObj>("scene");
    scene->sceneIndex = 3;
    chain.push_back(scene);
    auto* save = action<SaveLoadObj>("save");
    save->save = save->load = true;
    chain.push_back(save);
    auto* inv = action<InvObj>("inv");
    inv->addInvObjs = {101};
    inv->removeInvObjs = {7};
    inv->lockIntentory = true;
    inv->invAutoSelect = 101;
    chain.push_back(inv);
    auto* level = action<LevelObj>("level");
    level->navByIndex = true;
    level->levelIndex = 2;
    chain.push_back(level);
    auto* look = action<LookToObj>("look");
    look->lookToTarget = &w.createObject("mark")->transform();
    // The look action also holds the mode while it waits. With no player to turn, the wait has to
    // end by itself.
    look->waitLook = true;
    chain.push_back(look);
    auto* achieve = action<AchievementObj>("achieve");
    achieve->achievement = "FirstBlood";
    chain.push_back(achieve);
    auto* cursor = action<CursorMode>("cursor");
    cursor->lockCursor = true;
    chain.push_back(cursor);
    ProbeAction* end = probe("end");
    // Links each action to the next and the last one to the probe, so one action that never
    // finishes keeps the probe from running.
    for (size_t i = 0; i < chain.size(); ++i) {
        chain[i]->triggerAfter = true;
        chain[i]->triggerActionsAfter = {i + 1 < chain.size() ? chain[i + 1] : static_cast<TriggerActionBase*>(end)};
    }
    MainControl::GameMode(1);
    chain.front()->TriggerAction();
    runUntil([&] { return end->runs > 0; }, 60);
    EXPECT_EQ(end->runs, 1);
    EXPECT_EQ(MainControl::GameMode(), 1);  // the look hold was given back
    // The lock goes through the main control, and without one the cursor stays free.
    EXPECT_FALSE(w.input().cursorLocked());
}

TEST_F(ActionTest, ArrivingControllersAreCalledWithoutChangingTheActions) {
    Strings calls;
    // The hooks are plain function pointers, so their lambdas cannot capture the local vector;
    // they reach it through this static pointer, set anew on each run.
    static Strings* log = nullptr;
    log = &calls;
    InvControl::current = w.createObject("Inventory")->addComponent<InvControl>();
    InventoryCalls::removeItem = [](int i) { log->push_back("remove " + std::to_string(i)); };
    InventoryCalls::addItem = [](int i) { log->push_back("add " + std::to_string(i)); };
    InventoryCalls::invLastPage = [](bool q) { log->push_back(q ? "last page shown" : "last page"); };
    InventoryCalls::flashLastSlot = [] { log->push_back("flash"); };
    InventoryCalls::lockInventory = [](bool l) { log->push_back(l ? "lock" : "unlock"); };
    InventoryCalls::invAutoSelect = [](int i) { log->push_back("select " + std::to_string(i)); };
    auto* inv = action<InvObj>("inv");
    inv->removeInvObjs = {7};
    inv->addInvObjs = {101, 102};
    // With flashing off, "flash" must be absent from the calls below.
    inv->flashSlots = false;
    inv->unLockIntentory = true;
    inv->invAutoSelect = 102;
    inv->TriggerAction();
    // The order is fixed: removals, then each addition followed by its page, then the lock change,
    // and the selection last, when item 102 is already in the inventory.
    EXPECT_EQ(calls, (Strings{"remove 7", "add 101", "last page shown", "add 102", "last page shown", "unlock",
                              "select 102"}));
    calls.clear();
    run(2);
    // Without showing the slots, the page is asked for once after the last addition and not after
    // each one.
    inv->showSlots = false;
    inv->removeInvObjs.clear();
    inv->unLockIntentory = false;
    // 0 selects nothing, so no "select" call follows.
    inv->invAutoSelect = 0;
    inv->TriggerAction();
    EXPECT_EQ(calls, (Strings{"add 101", "add 102", "last page"}));

    static int turning = 0;
    PlayerFPS::selectedPlayer = w.createObject("Player")->addComponent<PlayerFPS>();
    PlayerCalls::lookTo = [](Transform* t, float v) { log->push_back("look " + t->gameObject().name + " " + std::to_string(v)); turning = 10; };
    // Counts down from the 10 set by lookTo: nine calls answer true and the tenth false. Asked
    // once a frame, the turn is still going after 5 frames and over after 11.
    PlayerCalls::isLooking = [] { return --turning > 0; };
    calls.clear();
    MainControl::GameMode(1);
    auto* look = action<LookToObj>("look");
    look->lookToTarget = &w.createObject("mark")->transform();
    look->lookVelocity = 0.5f;
    look->waitLook = true;
    look->TriggerAction();
    EXPECT_EQ(calls, Strings{"look mark 0.500000"});
    // Mode 2 is taken inside TriggerAction, before any frame runs.
    EXPECT_EQ(MainControl::GameMode(), 2);
    run(5);
    EXPECT_EQ(MainControl::GameMode(), 2);  // still turning
    run(6);
    EXPECT_EQ(MainControl::GameMode(), 1);

    auto* steam = w.createObject("Steam")->addComponent<SteamControl>();
    auto* achieve = action<AchievementObj>("achieve");
    achieve->TriggerAction();  // no name: nothing
    run(2);
    achieve->achievement = "Marksman";
    achieve->TriggerAction();
    // The earlier trigger with an empty name must have left no entry.
    EXPECT_EQ(steam->achieved, Strings{"Marksman"});

    LevelControl::current = w.createObject("Levels")->addComponent<LevelControl>();
    // The entry point may be null, and then the " at " part is left out.
    LevelCalls::loadLevelTarget = [](GameObject* l, GameObject* e, bool fade) {
        log->push_back("level " + l->name + (e ? " at " + e->name : "") + (fade ? " faded" : ""));
    };
    LevelCalls::loadLevelIndex = [](int wd, int lv, int en, bool) {
        log->push_back("level " + std::to_string(wd) + "/" + std::to_string(lv) + "/" + std::to_string(en));
    };
    calls.clear();
    auto* level = action<LevelObj>("level");
    // Both ways are switched on: the target wins while there is one, and the indices serve as the
    // fallback.
    level->navByTarget = level->navByIndex = true;
    level->targetLevel = w.createObject("Lane2");
    level->enterPoint = w.createObject("Gate");
    level->fadeScreen = true;
    level->worldIndex = 1;
    level->levelIndex = 4;
    level->TriggerAction();
    run(2);
    level->targetLevel = nullptr;  // no target: by indices
    level->TriggerAction();
    // The -1 is the entry index of an action that was given none.
    EXPECT_EQ(calls, (Strings{"level Lane2 at Gate faded", "level 1/4/-1"}));
}

TEST_F(ActionTest, GameModeActionWaitsOutThePauseAndCanSetAModeWhenDisabled) {
    MainControl* mc = mainControl();
    MainControl::GameMode(1);
    auto* gm = action<GameMode>("mode");
    gm->gameModeTo = 4;
    gm->setOnDisable = true;
    // -1 stands for the mode that was in force before the action set its own.
    gm->disableGameModeTo = -1;
    mc->pauseGame(false);
    // Triggered during the pause, the action must hold back: setting 4 now would overwrite the
    // pause's mode 0.
    gm->TriggerAction();
    run(5);
    EXPECT_EQ(MainControl::GameMode(), 0);
    mc->pauseGame(false);  // back to 1, then the action sets 4
    run(1);
    EXPECT_EQ(MainControl::GameMode(), 4);
    // Remembered after the pause had ended, hence 1; taken at the trigger, it would be the pause's
    // 0.
    EXPECT_EQ(gm->previousGameMode, 1);
    run(2);
    gm->setEnabled(false);
    EXPECT_EQ(MainControl::GameMode(), 1);  // the remembered mode
}

TEST_F(ActionTest, CursorActionsLockAndUnlockThroughTheMainControl) {
    mainControl();
    auto* lockAction = action<CursorMode>("lock");
    lockAction->lockCursor = true;
    lockAction->TriggerAction();
    EXPECT_TRUE(w.input().cursorLocked());
    GameObject* panel = w.createObject("panel");
    // Inactive while the component is added and set up, so the enable action first runs at
    // setActive(true) with its settings in place.
    panel->setActive(false);
    auto* cl = panel->addComponent<CursorLock>();
    cl->runOnEnable = true;
    cl->unlockOnEnable = true;
    cl->runOnDisable = true;
    cl->lockOnDisable = true;
    panel->setActive(true);
    EXPECT_FALSE(w.input().cursorLocked());
    panel->setActive(false);
    EXPECT_TRUE(w.input().cursorLocked());
    // With isActive off, showing the panel no longer unlocks, so the lock from the last hiding
    // stays.
    cl->isActive = false;
    panel->setActive(true);
    EXPECT_TRUE(w.input().cursorLocked());
}

TEST_F(ActionTest, SkySwitchAppliesModesAndFallsBackToTheFirst) {
    GameObject* lamp = w.createObject("lamp");
    GameObject* stars = w.createObject("stars");
    stars->setActive(false);
    GameObject* g = w.createObject("sky");
    // Kept inactive during set-up, since the sky applies its mode on enabling and would otherwise
    // run with no modes.
    g->setActive(false);
    auto* sky = g->addComponent<SetSkyBox>();
    // The third mode keeps its defaults; it is there so that index 5 lies beyond a list of several
    // modes.
    sky->skyModes.resize(3);
    sky->skyModes[0].skyBox = "day";
    sky->skyModes[0].ambientMode = AmbientMode::Flat;
    sky->skyModes[0].ambientColor = Color{0.5f, 0.5f, 0.5f, 1};
    sky->skyModes[0].enableObjs = {lamp};
    sky->skyModes[1].skyBox = "night";
    sky->skyModes[1].ambientMode = AmbientMode::Trilight;
    sky->skyModes[1].ambientGroundColor = Color{0, 0, 0.1f, 1};
    sky->skyModes[1].disableObjs = {lamp};
    sky->skyModes[1].toggleObjs = {stars};
    // Enabling applies mode 1: night sky, lamp off, and the stars toggled from hidden to shown.
    sky->enableIndex = 1;
    sky->applyOnDisable = true;
    g->setActive(true);
    EXPECT_EQ(RenderSettings::skybox, "night");
    EXPECT_EQ(RenderSettings::ambientGroundColor, (Color{0, 0, 0.1f, 1}));
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_TRUE(stars->activeSelf());
    sky->setEnabled(false);  // the component itself disabled: nothing applied
    EXPECT_EQ(RenderSettings::skybox, "night");
    sky->setEnabled(true);
    sky->enableIndex = 5;  // beyond the three modes: mode 0
    g->setActive(false);   // disabling by the object applies the disable mode (0)
    EXPECT_EQ(RenderSettings::skybox, "day");
    g->setActive(true);
    // The stored index 5 was replaced by 0 on applying, and mode 0 switches the lamp back on.
    EXPECT_EQ(sky->currentIndex, 0);
    EXPECT_EQ(RenderSettings::ambientMode, AmbientMode::Flat);
    EXPECT_EQ(RenderSettings::ambientLight, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(lamp->activeSelf());
}
