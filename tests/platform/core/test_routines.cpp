/*
 * Drives coroutine routines, timed calls by name and messages through a World whose clock is
 * advanced by hand. The routine and invoke tests put a Runner on an object, start something on it
 * and then step fixed frames, so the expected counts follow from the number of steps. Runner's
 * coroutines leave their traces in log and ticks, which are compared after a batch of frames. The
 * message test uses a small object tree instead and needs no frames.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace tarvex;

namespace {

// At this step 0.05 s is 3 frames, 0.1 s is 6 and 0.25 s is 15; the frame counts below follow from
// that.
constexpr float kDt = 1.0f / 60.0f;

class Runner : public Component {
public:
    std::vector<std::string> log;
    int fired = 0;
    int ticks = 0;

    Routine waitThenMark(float seconds) {
        log.push_back("begin");
        co_await wait(seconds);
        log.push_back("after wait");
        co_await nextFrame();
        log.push_back("next frame");
    }
    Routine countFrames() {
        // Counts once on starting and once per resumed frame, so ticks is n + 1 after n frames.
        // The loop has no exit: the routine ends only by being stopped or losing its owner.
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine child() {
        log.push_back("child begin");
        co_await wait(0.1f);
        log.push_back("child end");
    }
    Routine parent() {
        log.push_back("parent begin");
        co_await child();
        log.push_back("parent end");
    }
    Routine untilFired() {
        // The condition reads fired through this, so the routine must not be resumed once its
        // component is gone.
        co_await until([this] { return fired >= 2; });
        log.push_back("until");
    }
    void fire() { ++fired; }
    Routine namedRoutine() {
        log.push_back("named");
        co_return;
    }
    // Methods reached by a string have to be listed here: invoke("fire") and
    // startRoutine("namedRoutine") depend on it, while the other routines are called directly.
    static void describe(ClassInfo<Runner>& c) {
        c.method("fire", &Runner::fire).method("namedRoutine", &Runner::namedRoutine);
    }
};
TARVEX_COMPONENT(Runner);

}  // namespace

TEST(Routines, RunAtOnceUpToTheFirstWaitAndResumeOnGameTime) {
    World w;
    auto* r = w.createObject("r")->addComponent<Runner>();
    r->startRoutine(r->waitThenMark(0.1f));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    w.runFrames(5, kDt);
    EXPECT_EQ(r->log.size(), 1u);
    w.step(kDt);  // sixth frame: exactly 0.1 s later
    EXPECT_EQ(r->log.back(), "after wait");
    w.step(kDt);
    EXPECT_EQ(r->log.back(), "next frame");
}

TEST(Routines, TimeScaleZeroFreezesWaitsButFramesGoOn) {
    World w;
    auto* r = w.createObject("r")->addComponent<Runner>();
    r->startRoutine(r->waitThenMark(0.05f));
    r->startRoutine(r->countFrames());
    w.time().setTimeScale(0);
    w.runFrames(120, kDt);
    EXPECT_EQ(r->log.size(), 1u);
    // One tick on starting plus 120 frames: nextFrame does not depend on the time scale.
    EXPECT_EQ(r->ticks, 121);
    w.time().setTimeScale(1);
    // Three frames make up the whole 0.05 s, so the frozen frames counted for nothing; a fourth
    // would already log "next frame".
    w.runFrames(3, kDt);
    EXPECT_EQ(r->log.back(), "after wait");
}

TEST(Routines, DeactivationStopsThemDisablingDoesNot) {
    World w;
    auto* r = w.createObject("r")->addComponent<Runner>();
    r->startRoutine(r->countFrames());
    w.runFrames(3, kDt);
    r->setEnabled(false);
    w.runFrames(3, kDt);
    // 1 on starting + 3 enabled frames + 3 disabled frames.
    EXPECT_EQ(r->ticks, 7);
    r->gameObject().setActive(false);
    w.runFrames(3, kDt);
    r->gameObject().setActive(true);
    w.runFrames(3, kDt);
    EXPECT_EQ(r->ticks, 7);
    EXPECT_FALSE(r->startRoutine(Routine()));  // an empty routine is refused
}

TEST(Routines, StoppingOneAllAndAwaitingAChild) {
    World w;
    auto* r = w.createObject("r")->addComponent<Runner>();
    RoutineId id = r->startRoutine(r->countFrames());
    r->stopRoutine(id);
    w.runFrames(3, kDt);
    // The single tick comes from startRoutine itself, which ran the body to its first co_await
    // before the stop.
    EXPECT_EQ(r->ticks, 1);
    r->startRoutine(r->parent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent begin", "child begin"}));
    w.runFrames(6, kDt);
    // The wait ends on the sixth frame, and the child's end resumes the parent within that same
    // frame.
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent begin", "child begin", "child end", "parent end"}));
    r->startRoutine(r->countFrames());
    r->startRoutine(r->parent());
    r->stopAllRoutines();
    int t = r->ticks;
    w.runFrames(10, kDt);
    EXPECT_EQ(r->ticks, t);
    // The second parent had reached the child's wait when it was stopped, and the awaited child
    // stopped with it.
    EXPECT_EQ(r->log.back(), "child begin");
}

TEST(Routines, UntilChecksOncePerFrameAndByName) {
    World w;
    auto* r = w.createObject("r")->addComponent<Runner>();
    r->startRoutine(r->untilFired());
    r->fire();
    w.step(kDt);
    EXPECT_TRUE(r->log.empty());
    r->fire();
    w.step(kDt);
    EXPECT_EQ(r->log.back(), "until");
    // A routine started by name also runs at once, so no step comes before the check.
    r->startRoutine("namedRoutine");
    EXPECT_EQ(r->log.back(), "named");
}

TEST(Routines, DestroyedOwnerEndsThem) {
    World w;
    auto* r = w.createObject("r")->addComponent<Runner>();
    r->startRoutine(r->countFrames());
    w.destroy(&r->gameObject());
    w.runFrames(3, kDt);  // must not touch the freed component (ASan)
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(Invoke, ScheduledCallsByName) {
    World w;
    auto* r = w.createObject("r")->addComponent<Runner>();
    r->invoke("fire", 0);  // next frame, not now
    EXPECT_EQ(r->fired, 0);
    EXPECT_TRUE(r->isInvoking("fire"));
    w.step(kDt);
    EXPECT_EQ(r->fired, 1);
    EXPECT_FALSE(r->isInvoking());
    r->invoke("fire", 0.25f);
    w.runFrames(14, kDt);
    EXPECT_EQ(r->fired, 1);
    w.step(kDt);  // 15 frames = 0.25 s exactly
    EXPECT_EQ(r->fired, 2);
    // fires on an inactive object too, and freezes under time scale 0
    r->invoke("fire", 0.1f);
    r->gameObject().setActive(false);
    w.time().setTimeScale(0);
    w.runFrames(30, kDt);
    EXPECT_EQ(r->fired, 2);
    w.time().setTimeScale(1);
    w.runFrames(7, kDt);
    EXPECT_EQ(r->fired, 3);
    // cancel by name and all
    r->invoke("fire", 0.1f);
    r->invokeRepeating("fire", 0.1f, 0.1f);
    // One cancel drops both the single and the repeating call of that name.
    r->cancelInvoke("fire");
    EXPECT_FALSE(r->isInvoking("fire"));
    w.runFrames(30, kDt);
    EXPECT_EQ(r->fired, 3);
    r->invokeRepeating("fire", 0.1f, 0.1f);
    w.runFrames(30, kDt);  // 0.5 s: 0.1, 0.2, 0.3, 0.4, 0.5
    EXPECT_EQ(r->fired, 8);
    r->cancelInvoke();
    r->invoke("noSuchMethod", 0.1f);  // logged, nothing scheduled
    EXPECT_FALSE(r->isInvoking());
}

TEST(Messages, DeliveredByNameIgnoredWithoutReceivers) {
    using tarvex::test::Recorder;
    World w;
    GameObject* root = w.createObject("root");
    auto* a = root->addComponent<Recorder>();
    GameObject* child = w.createObject("child", &root->transform());
    auto* b = child->addComponent<Recorder>();
    GameObject* off = w.createObject("off", &root->transform());
    auto* c = off->addComponent<Recorder>();
    off->setActive(false);
    // Reaches the components of the root object itself, not those of its children.
    root->sendMessage("ping");
    EXPECT_EQ(a->messages, 1);
    EXPECT_EQ(b->messages, 0);
    root->broadcastMessage("say", Value(std::string("hello")));
    EXPECT_EQ(b->lastText, "hello");
    EXPECT_EQ(c->messages, 0);  // inactive objects get nothing
    root->broadcastMessage("addPoints", Value(2.9f));  // numbers convert
    // 2.9 is cut to 2, not rounded to 3.
    EXPECT_EQ(a->points, 2);
    root->broadcastMessage("nobodyHasThis");  // ignored
    child->sendMessageUpwards("ping");
    EXPECT_EQ(a->messages, 3);
    // Calls the method on this one component and returns whether the name was found; points goes
    // from 2 to 2 + 3 = 5.
    EXPECT_TRUE(a->call("addPoints", 3));
    EXPECT_EQ(a->points, 5);
    EXPECT_FALSE(a->call("missing"));
}
