/*
 * Drives the animator through small controllers written as inline JSON and checks the state it
 * lands in, its state time and the calls its sink hears. A typical test sets parameters, advances
 * time with update() and then reads the result, because a changed parameter moves the state
 * machine only at the next update. A Recorder has to be attached before the first update, since
 * the start state's entry hooks and its events at time zero are heard there. Many expectations are
 * exact instants inside a step, so the results must depend on elapsed time and not on how it is
 * cut into frames.
 */
#include "anim_test_util.h"

#include <cmath>
#include <limits>

using namespace tarvex;
using namespace tarvex::animtest;

namespace {

// Two states; A leaves for B when the given condition holds.
std::string oneCondition(const std::string& param, const std::string& type, const std::string& op,
                         const std::string& value) {
    // The value goes in without quotes so that it parses as a number, and is left out for
    // operators that take none. For "float", "greater", "0.5" the result is {"param": "P", "op":
    // "greater", "value": 0.5}.
    std::string cond = R"({"param": ")" + param + R"(", "op": ")" + op + "\"" +
                       (value.empty() ? "" : ", \"value\": " + value) + "}";
    // The transition carries no exit time, so the condition alone decides and one short update is
    // enough to see the outcome.
    return R"({"parameters": [{"name": ")" + param + R"(", "type": ")" + type + R"("}],
               "states": [{"name": "A", "duration": 1, "transitions": [{"to": "B", "conditions": [)" +
           cond + R"(]}]}, {"name": "B", "duration": 1}]})";
}

}  // namespace

// Each row fills f, i and b, but only the field that matches the type is used. The rows with equal
// values pin the comparisons as strict: 0.5 is neither greater nor less than 0.5, and 3 is neither
// greater nor less than 3.
TEST(Animator, ConditionsOnEveryParameterType) {
    struct Case {
        const char* type; const char* op; const char* value;
        float f; int i; bool b;
        bool leaves;
    } cases[] = {
        {"bool", "true", "", 0, 0, true, true},        {"bool", "true", "", 0, 0, false, false},
        {"bool", "false", "", 0, 0, false, true},      {"bool", "false", "", 0, 0, true, false},
        {"float", "greater", "0.5", 0.6f, 0, false, true}, {"float", "greater", "0.5", 0.5f, 0, false, false},
        {"float", "less", "0.5", 0.4f, 0, false, true},    {"float", "less", "0.5", 0.5f, 0, false, false},
        {"int", "equals", "3", 0, 3, false, true},     {"int", "equals", "3", 0, 4, false, false},
        {"int", "notEqual", "3", 0, 4, false, true},   {"int", "notEqual", "3", 0, 3, false, false},
        {"int", "greater", "3", 0, 4, false, true},    {"int", "greater", "3", 0, 3, false, false},
        {"int", "less", "3", 0, 2, false, true},       {"int", "less", "3", 0, 3, false, false},
        {"trigger", "set", "", 0, 0, true, true},      {"trigger", "set", "", 0, 0, false, false},
        {"trigger", "true", "", 0, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.op + " " + c.value);
        // A fresh animator per row keeps the state and parameter of one case out of the next.
        Animator a(controllerOf(oneCondition("P", c.type, c.op, c.value)));
        const int p = a.parameterIndex("P");
        if (std::string(c.type) == "float") a.setFloat(p, c.f);
        else if (std::string(c.type) == "int") a.setInteger(p, c.i);
        else a.setBool(p, c.b);
        // Triggers also go through setBool above, so a trigger can be raised that way, and the
        // last row shows that it accepts the operator "true" as well as "set".
        a.update(0.01f);
        EXPECT_EQ(a.isInState("B"), c.leaves);
    }
}

TEST(Animator, ParameterSettersCheckIndexAndType) {
    Animator a(controllerOf(R"({"parameters": [
        {"name": "Flag", "type": "bool", "default": true}, {"name": "Speed", "type": "float", "default": 1.5},
        {"name": "Count", "type": "int", "default": 2}, {"name": "Go", "type": "trigger"}],
        "states": [{"name": "A", "duration": 1}]})"));
    // The authored defaults are readable before any update has run.
    EXPECT_TRUE(a.getBool("Flag"));
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 1.5f);
    EXPECT_EQ(a.getInteger("Count"), 2);
    EXPECT_FALSE(a.setFloat("Flag", 2.0f));  // wrong type: refused, unchanged
    // An unknown name, an index beyond the four parameters and a trigger call on a bool are each
    // refused with false, and Flag keeps its default.
    EXPECT_FALSE(a.setBool("Nope", true));
    EXPECT_FALSE(a.setInteger(99, 1));
    EXPECT_FALSE(a.setTrigger("Flag"));
    EXPECT_TRUE(a.getBool("Flag"));
    EXPECT_TRUE(a.setTrigger("Go"));
    EXPECT_TRUE(a.getBool("Go"));
    EXPECT_TRUE(a.resetTrigger("Go"));
    EXPECT_FALSE(a.getBool("Go"));
    a.setInteger("Count", 7);
    // reset() brings Count back from 7 to its authored default of 2.
    a.reset();
    EXPECT_EQ(a.getInteger("Count"), 2);
}

TEST(Animator, TransitionsAreTriedAnyStateFirstThenInAuthoredOrder) {
    auto c = controllerOf(R"({"parameters": [{"name": "X", "type": "bool"}, {"name": "Y", "type": "bool"}],
        "anyState": [{"to": "Any", "conditions": [{"param": "Y", "op": "true"}]}],
        "states": [
          {"name": "A", "duration": 1, "transitions": [
              {"to": "First", "conditions": [{"param": "X", "op": "true"}]},
              {"to": "Second", "conditions": [{"param": "X", "op": "true"}]}]},
          {"name": "First", "duration": 1}, {"name": "Second", "duration": 1}, {"name": "Any", "duration": 1}]})");
    Animator a(c);
    // X opens both of A's transitions at once, so only the authored order can decide between First
    // and Second.
    a.setBool("X", true);
    a.update(0.01f);
    EXPECT_EQ(a.currentStateName(), "First");

    Animator b(c);
    b.setBool("X", true);
    // With Y set too, three transitions are open, and the any-state one wins over both of A's own.
    b.setBool("Y", true);
    b.update(0.01f);
    EXPECT_EQ(b.currentStateName(), "Any");
    // Y is still true here, so a restart would show as a state time of 0.01 instead of 0.02.
    b.update(0.01f);  // an any-state transition does not restart its own target
    EXPECT_NEAR(b.stateTime(), 0.02, 1e-6);
}

TEST(Animator, AnyStateWithAllowSelfRestartsTheState) {
    Animator a(controllerOf(R"({"parameters": [{"name": "Go", "type": "trigger"}],
        "anyState": [{"to": "A", "allowSelf": true, "conditions": [{"param": "Go", "op": "set"}]}],
        "states": [{"name": "A", "duration": 1, "onEnter": [{"method": "entered"}]}]})"));
    Recorder r;
    r.attach(a);
    a.update(0.5f);
    a.setTrigger("Go");
    a.update(0.1f);
    // The restart happens at the start of the step, so the time is 0.1 and not 0.5 + 0.1. The
    // second "entered" comes from the restart, which runs the entry hooks again.
    EXPECT_NEAR(a.stateTime(), 0.1, 1e-6);
    EXPECT_EQ(r.count("entered"), 2);
    // If the trigger stayed set, A would restart on later updates too.
    EXPECT_FALSE(a.getBool("Go"));
}

TEST(Animator, ExitTimeLeavesAtTheExactInstantEvenWithABigStep) {
    auto c = controllerOf(R"({"states": [
        {"name": "A", "duration": 1, "events": [{"at": 0.25, "method": "a1"}, {"at": 0.75, "method": "late"}],
         "transitions": [{"to": "B", "exitTime": 0.5}]},
        {"name": "B", "duration": 2, "events": [{"time": 0, "method": "b0"}, {"time": 1, "method": "b1"}]}]})");
    // The 2.0 s step has to do everything in one update: a1 at 0.25, the exit at 0.5, then 1.5 s
    // of B with b0 and b1. Steps of 0.3 s straddle the exit, which falls between 0.3 and 0.6.
    for (float dt : {0.01f, 0.3f, 2.0f}) {
        SCOPED_TRACE(dt);
        Animator a(c);
        Recorder r;
        r.attach(a);
        double elapsed = 0;
        // The small slack absorbs the rounding of 0.01f, whose 200 steps add up to slightly less
        // than 2.0 and would otherwise cost an extra frame.
        while (elapsed < 2.0 - 1e-6) { a.update(dt); elapsed += dt; }
        EXPECT_EQ(a.currentStateName(), "B");
        EXPECT_NEAR(a.stateTime(), elapsed - 0.5, 1e-4);
        EXPECT_EQ(r.texts(), (std::vector<std::string>{"a1", "b0", "b1"}));  // A's 0.75 event never came
    }
}

TEST(Animator, ExitTimeWithConditionsOnANonLoopingStateWaitsForBoth) {
    Animator a(controllerOf(R"({"parameters": [{"name": "Done", "type": "bool"}], "states": [
        {"name": "A", "duration": 1, "transitions": [{"to": "B", "exitTime": 1,
            "conditions": [{"param": "Done", "op": "true"}]}]},
        {"name": "B", "duration": 1}]})"));
    a.update(0.5f);
    a.setBool("Done", true);
    // At 0.9 the condition holds but the exit time of 1.0 is not reached, so A stays.
    a.update(0.4f);
    EXPECT_TRUE(a.isInState("A"));
    a.update(0.2f);  // reaches the exit time at 1.0 and leaves there
    EXPECT_TRUE(a.isInState("B"));
    EXPECT_NEAR(a.stateTime(), 0.1, 1e-5);

    a.play("A");
    // play() switches state at once but leaves parameters alone, so Done is still true from before
    // and has to be cleared, or the next update would leave A at 1.0.
    a.setBool("Done", false);
    a.update(3.0f);  // held at its end, past the exit time
    EXPECT_TRUE(a.isInState("A"));
    EXPECT_FLOAT_EQ(a.clipPhase(), 1.0f);
    a.setBool("Done", true);
    // On a state that does not loop, an exit time already passed stays satisfied, so the late
    // condition opens the transition without another run of the clip.
    a.update(0.01f);
    EXPECT_TRUE(a.isInState("B"));
}

TEST(Animator, LoopFinishesItsCycleBeforeAnExitTimeTransition) {
    Animator a(controllerOf(R"({"parameters": [{"name": "Firing", "type": "bool", "default": true}], "states": [
        {"name": "Cycle", "duration": 0.1, "loop": true, "events": [{"at": 0.5, "method": "mid"}],
         "transitions": [{"to": "Idle", "exitTime": 1, "conditions": [{"param": "Firing", "op": "false"}]}]},
        {"name": "Idle", "duration": 1}]})"));
    Recorder r;
    r.attach(a);
    // The wraps fall at 0.1 and 0.2, and "mid" is heard at 0.05 and 0.15.
    a.update(0.23f);  // two wraps while firing
    EXPECT_TRUE(a.isInState("Cycle"));
    a.setBool("Firing", false);
    a.update(0.05f);  // at 0.28: the cycle runs on to its end at 0.3
    EXPECT_TRUE(a.isInState("Cycle"));
    // The time reaches 0.33: the loop leaves at 0.3 and Idle gets the remaining 0.03. The third
    // "mid" came at 0.25, and a fourth would need the loop to reach 0.35.
    a.update(0.05f);
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_NEAR(a.stateTime(), 0.03, 1e-5);
    EXPECT_EQ(r.count("mid"), 3);
}

// "at" is a fraction of the duration and "time" is in seconds, so at 0.5 and time 0.2 are the same
// instant in the 0.4 s loop. "end" is authored first but heard last, because events are ordered by
// time before authored order.
TEST(Animator, EventsFireOnceInOrderWhateverTheFrameRate) {
    // A loop with events at both ends and one shared instant, then a one-shot tail.
    auto c = controllerOf(R"({"parameters": [{"name": "Stop", "type": "bool"}], "states": [
        {"name": "Loop", "duration": 0.4, "loop": true,
         "events": [{"at": 1, "method": "end"}, {"at": 0, "method": "start"}, {"at": 0.5, "method": "half", "arg": 1},
                    {"time": 0.2, "method": "half", "arg": 2}],
         "transitions": [{"to": "Tail", "exitTime": 1, "conditions": [{"param": "Stop", "op": "true"}]}]},
        {"name": "Tail", "duration": 0.3, "events": [{"at": 1, "method": "tailEnd"}, {"at": 0.5, "method": "tailMid", "arg": "x"}],
         "transitions": [{"to": "Loop", "exitTime": 1}]}]})");
    // Plays the same scenario at a given frame length and returns the calls heard, so that runs
    // can be compared.
    auto run = [&](float dt, double total) {
        Animator a(c);
        a.setBool("Stop", false);
        Recorder r;
        r.attach(a);
        double t = 0;
        // The slack stops rounding from adding a frame: 155 steps of 0.01f sum to just under 1.55.
        while (t < total - 1e-3) {
            // Stop must be raised inside the third loop, between 0.8 and 1.2, whatever the frame
            // length. Steps of 0.01 reach that at about 0.85, steps of 0.3 and 0.9 at 0.9, so each
            // run leaves the loop at 1.2.
            if (t >= 0.85 && !a.getBool("Stop")) a.setBool("Stop", true);
            a.update(dt);
            t += dt;
        }
        return r.texts();
    };
    // 1/100 s frames versus frames of 0.9 s and 0.6 s: the same calls in the same order.
    auto small = run(0.01f, 1.55);
    auto big = run(0.9f, 1.8);
    auto bigTrim = run(0.3f, 1.5);
    std::vector<std::string> loop = {"start", "half(1)", "half(2)", "end"};  // ties keep authored order
    std::vector<std::string> want;
    for (int i = 0; i < 3; ++i) want.insert(want.end(), loop.begin(), loop.end());
    // The tail runs from 1.2 to 1.5, with tailMid at 1.35. At 1.5 tailEnd is heard before the
    // loop's "start", because the old state finishes before the new one begins.
    want.insert(want.end(), {"tailMid(x)", "tailEnd", "start"});
    EXPECT_EQ(small, want);
    EXPECT_EQ(bigTrim, want);
    // one 0.9 s frame covers two loops and a quarter; the second frame finishes the third loop,
    // the tail and the loop's restart, then runs to 1.8 s (the loop's next half events at 1.7)
    std::vector<std::string> wantBig = want;
    wantBig.insert(wantBig.end(), {"half(1)", "half(2)"});
    EXPECT_EQ(big, wantBig);
}

TEST(Animator, HugeStepOverALoopFiresEveryEventOfEveryLoop) {
    Animator a(controllerOf(R"({"states": [{"name": "Loop", "duration": 0.1, "loop": true,
        "events": [{"at": 0, "method": "s"}, {"at": 0.5, "method": "m"}]}]})"));
    Recorder r;
    r.attach(a);
    // 25.04 s is 250 full cycles plus 0.04 s, so the middle of the next cycle, at 25.05, is not
    // reached. clipPhase() gives the place within the cycle, 0.4, while normalizedTime() also
    // counts the cycles, 250.4.
    a.update(25.04f);
    EXPECT_EQ(r.count("m"), 250);
    EXPECT_EQ(r.count("s"), 251);  // one at entry and one per wrap
    EXPECT_NEAR(a.clipPhase(), 0.4f, 1e-3);
    EXPECT_NEAR(a.normalizedTime(), 250.4f, 1e-2);
}

TEST(Animator, ZeroNegativeAndNanStepsFreezeEverything) {
    Animator a(controllerOf(R"({"parameters": [{"name": "Go", "type": "trigger"}], "states": [
        {"name": "A", "duration": 1, "onEnter": [{"method": "enter"}], "events": [{"at": 0, "method": "e0"}],
         "transitions": [{"to": "B", "conditions": [{"param": "Go", "op": "set"}]}]},
        {"name": "B", "duration": 1}]})"));
    Recorder r;
    r.attach(a);
    // The trigger is raised before the frozen steps, so a step that did any work would consume it,
    // leave A or fire the entry calls.
    a.setTrigger("Go");
    // NaN needs its own case because it fails every ordered comparison, so a plain test for dt <=
    // 0 would let it through.
    for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) a.update(dt);
    EXPECT_TRUE(r.heard.empty());
    EXPECT_TRUE(a.isInState("A"));
    EXPECT_EQ(a.stateTime(), 0.0);
    EXPECT_TRUE(a.getBool("Go"));
    a.update(0.01f);
    // The entry hook and the event at time zero are still heard although A is left at that same
    // instant.
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"enter", "e0"}));
    EXPECT_TRUE(a.isInState("B"));
    EXPECT_FALSE(a.getBool("Go"));  // consumed by the transition
}

TEST(Animator, TriggersAreKeptWhenTheTransitionDoesNotConsumeThem) {
    Animator a(controllerOf(R"({"parameters": [{"name": "Go", "type": "trigger"}], "states": [
        {"name": "A", "duration": 1, "transitions": [{"to": "B", "consumeTriggers": false,
            "conditions": [{"param": "Go", "op": "set"}]}]},
        {"name": "B", "duration": 1}]})"));
    a.setTrigger("Go");
    a.update(0.01f);
    EXPECT_TRUE(a.isInState("B"));
    // By default the transition would clear Go; with consumeTriggers false it stays set until
    // something else resets it.
    EXPECT_TRUE(a.getBool("Go"));
}

TEST(Animator, SpeedParameterScalesStateTime) {
    Animator a(controllerOf(R"({"parameters": [{"name": "AnimVel", "type": "float", "default": 1}], "states": [
        {"name": "A", "duration": 1, "speed": 0.5, "speedParam": "AnimVel",
         "events": [{"at": 1, "method": "end"}]}]})"));
    Recorder r;
    r.attach(a);
    // The authored speed and the parameter multiply: 0.5 * 4 = 2. After 0.49 s the state time is
    // 0.98, just short of "end", and another 0.02 s takes it to 1.02.
    a.setFloat("AnimVel", 4.0f);  // 2x overall: the second-long state lasts half a second
    a.update(0.49f);
    EXPECT_EQ(r.count("end"), 0);
    a.update(0.02f);
    EXPECT_EQ(r.count("end"), 1);
    a.setFloat("AnimVel", -3.0f);  // a negative speed holds the state
    const double t = a.stateTime();
    a.update(1.0f);
    // Held means neither advanced nor rewound, so the comparison is exact.
    EXPECT_EQ(a.stateTime(), t);
}

TEST(Animator, HooksRunAroundTransitionsAndPlay) {
    Animator a(controllerOf(R"({"parameters": [{"name": "Go", "type": "bool"}, {"name": "Shooting", "type": "bool", "default": true}],
        "states": [
          {"name": "A", "duration": 1, "onEnter": [{"method": "enterA"}], "onExit": [{"method": "exitA", "arg": 7}],
           "events": [{"at": 0, "method": "a0"}],
           "transitions": [{"to": "B", "conditions": [{"param": "Go", "op": "true"}]}]},
          {"name": "B", "duration": 1, "onEnter": [{"set": "Shooting", "value": false}, {"method": "enterB"}],
           "onExit": [{"method": "readyBolt"}], "events": [{"at": 0, "method": "b0"}]},
          {"name": "C", "duration": 1, "onEnter": [{"method": "enterC"}]}]})"));
    Recorder r;
    r.attach(a);
    a.update(0.1f);
    a.setBool("Go", true);
    // The order within the transition is A's exit hooks, B's entry hooks, then B's event at zero.
    // B's entry hooks also write a parameter, which is why Shooting turns false here.
    a.update(0.1f);
    EXPECT_FALSE(a.getBool("Shooting"));
    EXPECT_TRUE(a.play("C"));
    EXPECT_TRUE(a.isInState("C"));
    EXPECT_EQ(r.count("readyBolt"), 0);  // play's hooks wait for the next update
    // This update delivers the waiting hooks in the same order, B's readyBolt before C's enterC.
    a.update(0.1f);
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"enterA", "a0", "exitA(7)", "enterB", "b0", "readyBolt", "enterC"}));
    EXPECT_FALSE(a.play("Nope"));
    EXPECT_FALSE(a.play(0, 3));
}

TEST(Animator, SinkMayPlayAnotherStateFromAnEvent) {
    Animator a(controllerOf(R"({"states": [
        {"name": "A", "duration": 1, "events": [{"at": 0.5, "method": "jump"}, {"at": 0.6, "method": "neverA"}]},
        {"name": "B", "duration": 1, "events": [{"at": 0, "method": "b0"}, {"at": 0.2, "method": "b2"}]}]})"));
    std::vector<std::string> heard;
    // The sink calls play() while update() is still running, so the animator must drop the rest of
    // A's events after the call; otherwise neverA, due at 0.6, would be heard.
    a.setEventSink([&](std::string_view m, const AnimArg&) {
        heard.emplace_back(m);
        if (m == "jump") a.play("B");
    });
    a.update(1.0f);  // the rest of the step plays B from its start
    EXPECT_EQ(heard, (std::vector<std::string>{"jump", "b0", "b2"}));
    // The jump came at 0.5 of a 1.0 s step, which leaves 0.5 s for B.
    EXPECT_NEAR(a.stateTime(), 0.5, 1e-6);
}

// Neither transition has a condition or an exit time, so each is ready as soon as its state is
// entered and no time would pass between them without a cut.
TEST(Animator, EndlessTransitionChainIsCutEachInstant) {
    Animator a(controllerOf(R"({"states": [
        {"name": "A", "duration": 1, "onEnter": [{"method": "A"}], "transitions": [{"to": "B"}]},
        {"name": "B", "duration": 1, "onEnter": [{"method": "B"}], "transitions": [{"to": "A"}]}]})"));
    Recorder r;
    r.attach(a);
    a.update(0.5f);  // terminates; ping-pong bounded at each of the two instants
    EXPECT_LE(r.heard.size(), 8u);
    // Three calls mean that the chain came back to A at least once; the exact length of the cut is
    // left open.
    EXPECT_GE(r.heard.size(), 3u);
}

TEST(Animator, BlendReportsBothStatesUntilDone) {
    Animator a(controllerOf(R"({"parameters": [{"name": "Go", "type": "bool"}], "states": [
        {"name": "A", "duration": 1, "loop": true, "events": [{"at": 0.9, "method": "lateA"}],
         "transitions": [{"to": "B", "blend": 0.2, "conditions": [{"param": "Go", "op": "true"}]}]},
        {"name": "B", "duration": 2, "clip": "b_pose"}]})"));
    Recorder r;
    r.attach(a);
    a.update(0.8f);
    a.setBool("Go", true);
    // B is 0.1 s into a 0.2 s blend, hence the weight of 0.5. A keeps running underneath, from 0.8
    // to 0.9, which is exactly where lateA sits.
    a.update(0.1f);
    EXPECT_TRUE(a.isInState("B"));
    EXPECT_EQ(a.currentClip(), "b_pose");
    EXPECT_TRUE(a.isInTransition());
    EXPECT_EQ(a.previousState(), 0);
    EXPECT_NEAR(a.blendWeight(), 0.5f, 1e-4);
    EXPECT_NEAR(a.previousClipPhase(), 0.9f, 1e-4);
    // B is now 0.3 s in, past the end of the blend, so it has full weight.
    a.update(0.2f);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_EQ(a.blendWeight(), 1.0f);
    EXPECT_EQ(r.count("lateA"), 0);  // a state being blended out fires nothing
}

TEST(Animator, LayersFireInGlobalTimeOrder) {
    Animator a(controllerOf(R"({"layers": [
        {"name": "Base", "states": [{"name": "A", "duration": 1, "events": [{"at": 0.3, "method": "base3"}, {"at": 0.5, "method": "base5"}]}]},
        {"name": "Hammer", "states": [{"name": "H", "duration": 1, "events": [{"at": 0.4, "method": "h4"}, {"at": 0.5, "method": "h5"}]}]}]})"));
    Recorder r;
    r.attach(a);
    a.update(1.0f);
    // Events of the layers are merged by time: updating one layer after the other would give
    // base3, base5, h4, h5. At the shared instant 0.5 the lower layer goes first.
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"base3", "h4", "base5", "h5"}));
    EXPECT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.currentStateName(1), "H");
    EXPECT_EQ(a.controller().layerIndex("Hammer"), 1);
    // A layer index out of range gives an empty name.
    EXPECT_EQ(a.currentStateName(5), "");
}

TEST(Animator, AbsurdStepIsCappedWithoutHanging) {
    Animator a(controllerOf(R"({"states": [{"name": "Loop", "duration": 0.001, "loop": true,
        "events": [{"at": 0.5, "method": "tick"}]}]})"));
    Recorder r;
    r.attach(a);
    // This asks for a million loops. The cap limits the work and the calls heard, yet the state
    // time still arrives at 1000.
    a.update(1000.0f);
    EXPECT_LE(r.heard.size(), static_cast<size_t>(Animator::kMaxStepsPerUpdate));
    EXPECT_NEAR(a.stateTime(), 1000.0, 1e-3);
    r.heard.clear();
    // 0.01 s covers ten loops of 0.001 s, so exactly ten ticks are due.
    a.update(0.01f);  // back to normal: the skipped events are not replayed later
    EXPECT_EQ(r.heard.size(), 10u);
}
