// Plate timelines: raising, the spring's release, hits, drops, delayed and grouped raises, the
// joint breaking and the pose restored on disable.
#include <functional>
#include <set>

#include "plate_range.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

struct Call {
    float at;            // s after the plate's first run
    const char* method;  // named message sent to the plate
};
// The two flags are separate: active is true from the moment the plate is raised, ready only once
// the raising spring has let go.
struct State {
    float at;
    bool active, ready;
};

}  // namespace

// Each case lists named calls and expected states on one time axis, and the loop plays them in
// order on a fresh plate. Most delays have their random part set to 0, so that the moment of a
// raise can be computed.
TEST(TargetPlate, Timelines) {
    struct Case {
        const char* what;
        std::function<void(TargetPlate&)> setup;
        std::vector<Call> calls;
        std::vector<State> states;
    };
    // The samples stand shortly before and after each expected change. A plate raised at 1.5 s is
    // not ready at 1.95 s but is at 2.1 s, so the spring holds for about half a second by default.
    const Case cases[] = {
        {"up and ready at the first run (isReady starts true)", [](TargetPlate&) {}, {}, {{0.05f, true, true}}},
        {"raised again: ready once the raising spring lets go", [](TargetPlate&) {},
         {{1, "disablePlate"}, {1.5f, "resetPlate"}},
         {{1.1f, false, false}, {1.6f, true, false}, {1.95f, true, false}, {2.1f, true, true}}},
        {"no raising spring: ready at once",
         [](TargetPlate& p) { p.springOnReset = false; }, {}, {{0.05f, true, true}}},
        {"a hit drops it; autoReset raises it after the delay",
         [](TargetPlate& p) { p.autoReset = true; p.enableDelay = 2; p.enableDelayRandom = 0; },
         {{1, "hit"}}, {{1.1f, false, false}, {2.9f, false, false}, {3.1f, true, false}, {3.6f, true, true}}},
        {"a spring kept on never lets the plate be ready again; forceWaitReady then blocks hits",
         [](TargetPlate& p) {
             // The first hit at 0.3 s passes because isReady starts true, and the plate is raised
             // again at 0.8 s. With a release delay of -1 the spring then stays on and isReady
             // stays false, so the hit at 1.5 s is refused. Without forceWaitReady the plate would
             // be down at 1.6 s.
             p.autoReset = true; p.enableDelay = 0.5f; p.enableDelayRandom = 0;
             p.disableSpringDelay = -1; p.forceWaitReady = true;
         },
         {{0.3f, "hit"}, {1.5f, "hit"}}, {{0.2f, true, true}, {0.4f, false, false}, {1.0f, true, false},
                                          {1.6f, true, false}, {6, true, false}}},
        {"a hit cancels the pending spring release and the automatic drop",
         [](TargetPlate& p) {
             p.autoReset = true; p.enableDelay = 3; p.enableDelayRandom = 0;
             p.autoDisable = true; p.disableDelay = 1;
         },
         // without the cancel the drop at 1 s would push the raise from 3.2 s to 4 s
         {{0.2f, "hit"}}, {{0.6f, false, false}, {3.1f, false, false}, {3.3f, true, false}}},
        {"autoDisable drops a raised plate and raises it again",
         [](TargetPlate& p) {
             // The two delays alternate: up at the start, dropped at 2 s, raised at 3 s and
             // dropped again 2 s later, at 5 s. The samples at 4.9 s and 5.3 s enclose that second
             // drop.
             p.autoReset = true; p.enableDelay = 1; p.enableDelayRandom = 0;
             p.autoDisable = true; p.disableDelay = 2;
         },
         {}, {{1.9f, true, true}, {2.1f, false, false}, {3.2f, true, false}, {4.9f, true, true}, {5.3f, false, false}}},
        {"randomEnable: the counter's raise drops it first",
         [](TargetPlate& p) { p.randomEnable = true; p.enableDelay = 1; p.enableDelayRandom = 0; },
         {{1, "initPlate"}}, {{1.1f, false, false}, {2.1f, true, false}}},
        {"disablePlate cancels a pending raise", [](TargetPlate& p) { p.autoReset = true; p.enableDelay = 1; p.enableDelayRandom = 0; },
         {{0.5f, "hit"}, {1, "disablePlate"}}, {{2, false, false}}},
        {"a hit on a down plate changes nothing", [](TargetPlate& p) { p.isActive = false; },
         {{0.5f, "hit"}}, {{0.1f, false, false}, {1, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlateRange r;
        TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
        // The settings are applied before any time passes, so they are in place when the plate
        // first runs and schedules its timed calls.
        c.setup(*p);
        // events in time order, sampled at the physics step
        struct Event {
            float at;
            const Call* call;
            const State* state;
        };
        // An event holds either a call or a state, with the other pointer null. Both point into
        // the case table, which outlives the loop.
        std::vector<Event> events;
        for (const Call& k : c.calls) events.push_back({k.at, &k, nullptr});
        for (const State& s : c.states) events.push_back({s.at, nullptr, &s});
        // The sort is stable and calls were added first, so a call comes before a state with the
        // same time and the state shows its effect.
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
        float t = 0;
        for (const Event& e : events) {
            // Times in the table are absolute, so only the difference to the previous event is
            // advanced; the sorting keeps it from being negative.
            r.seconds(e.at - t);
            t = e.at;
            if (e.call) p->gameObject().sendMessage(e.call->method);
            if (e.state) {
                SCOPED_TRACE(e.state->at);
                EXPECT_EQ(p->isActive, e.state->active);
                EXPECT_EQ(p->isReady, e.state->ready);
            }
        }
    }
}

// The two ways to strike a down plate differ: a projectile is turned away before hit() writes its
// log line, while a direct call gets as far as that line. Neither changes isActive.
TEST(TargetPlate, DownPlateIgnoresProjectilesSilentlyAndHitCallsWithALogLine) {
    PlateRange r;
    TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
    r.seconds(1);
    LogLines log;
    p->disablePlate();
    r.seconds(1);
    r.fire("projectiles/bullet_9mm", PlateRange::faceOf(p) + Vec3{0, 0, 0});
    r.seconds(0.5f);
    EXPECT_EQ(log.count("Hit Block!"), 0);
    p->hit();
    EXPECT_EQ(log.count("Hit Block!"), 1);
    EXPECT_FALSE(p->isActive);
}

// hit() changes the state and frees the plate but applies no force, so the angle stays within a
// degree of the raised position. Tests that expect a fallen plate must fire a real projectile.
TEST(TargetPlate, HitAloneOnlyLetsThePlateGoTheProjectileTipsIt) {
    PlateRange r;
    TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
    r.seconds(1);
    p->hit();
    r.seconds(2);
    EXPECT_FALSE(p->isActive);
    EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOn, 1.0f);  // nothing pushed it over
}

TEST(TargetPlate, SeededRandomDelayRaisesWithinItsRange) {
    // enableDelay 0 with enableDelayRandom 1: the delay is drawn from [-1, 1]; 0 or less raises the
    // plate in the next frame
    auto riseTime = [](std::uint64_t seed) {
        PlateRange r;
        TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
        p->autoReset = true;
        r.seconds(1);
        // Seeding comes right before hit(), after the settling second, so that random numbers
        // drawn earlier cannot shift the delay.
        Random::seed(seed);
        p->hit();
        int frames = 0;
        // The frame limit ends the wait if the plate never rises; 200 is well above the 51 frames
        // allowed below.
        while (!p->isActive && frames < 200) {
            r.frames(1);
            ++frames;
        }
        return frames;
    };
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const int f = riseTime(seed);
        EXPECT_GE(f, 1);
        EXPECT_LE(f, 51);  // 1 s at 0.02 s a frame, and the frame the call lands in
        // A second run with the same seed, on a new range, must take the same number of frames.
        EXPECT_EQ(riseTime(seed), f);
        seen.insert(f);
    }
    EXPECT_TRUE(seen.count(1)) << "some delay drawn at 0 or less raises in the next frame";
    // At least four different rise times must occur, or the delay would hardly be random. All
    // draws at or below 0 fall together at one frame.
    EXPECT_GT(seen.size(), 3u);
}

// Both plates are hit and both schedule a raise; the first one up blocks the other, whose attempts
// are repeated until the first is down. As the last raised plate may not come up again, the two
// must alternate.
TEST(TargetPlate, GroupRaisesOnePlateAtATimeNeverTheSameTwice) {
    PlateRange r;
    TargetPlate* a = PlateRange::plateOf(r.place("targets/knockdown_plate", 10, -1));
    TargetPlate* b = PlateRange::plateOf(r.place("targets/knockdown_plate", 10, 1));
    for (TargetPlate* p : {a, b}) {
        p->autoReset = true;
        p->avoidOther = true;
        p->enableDelay = 0.5f;
        p->enableDelayRandom = 0.4f;
        p->avoidPlates = {a, b};
    }
    r.seconds(1);
    a->hit();
    b->hit();
    // whenever a plate is up it is alone; shooting it brings the other one up next
    TargetPlate* last = nullptr;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        int frames = 0;
        // The delay lies between 0.1 and 0.9 s, so 500 frames of 0.02 s, or 10 s, leave ample room
        // for retries.
        while (!a->isActive && !b->isActive && frames < 500) {
            r.frames(1);
            ++frames;
        }
        // This has to stop the test, because with both or neither up the choice of the standing
        // plate below would mean nothing.
        ASSERT_NE(a->isActive, b->isActive) << "exactly one plate of the group is up";
        TargetPlate* up = a->isActive ? a : b;
        if (last) { EXPECT_NE(up, last) << "the same plate came up twice in a row"; }
        EXPECT_EQ(TargetPlate::lastResetPlate.get(), up);
        // The wait of 1.5 s is longer than the longest delay of 0.9 s, so the other plate has
        // tried to rise at least once by now.
        r.seconds(1.5f);  // the other one keeps retrying while this one stands
        EXPECT_TRUE(up->isActive);
        EXPECT_FALSE((up == a ? b : a)->isActive);
        up->hit();
        last = up;
    }
}

// The first raise succeeds because this plate is not yet the last one raised. After it, the group
// has no other plate to take a turn, so the rule against repeating holds this one down.
TEST(TargetPlate, GroupOfOneComesUpOnceThenKeepsRetrying) {
    PlateRange r;
    TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
    p->autoReset = true;
    p->avoidOther = true;
    p->enableDelay = 0.2f;
    p->enableDelayRandom = 0;
    p->avoidPlates = {p};
    r.seconds(1);
    p->hit();
    r.seconds(0.5f);
    EXPECT_TRUE(p->isActive);
    EXPECT_EQ(TargetPlate::lastResetPlate.get(), p);
    p->hit();
    r.seconds(5);
    EXPECT_FALSE(p->isActive);
    // The plate has not given up: a further attempt is still scheduled after 5 s of refusals.
    EXPECT_TRUE(p->isInvoking("resetVerify"));
}

// avoidPlates is left empty, so avoidOther has nobody to wait for and the plate rises after its
// 0.2 s.
TEST(TargetPlate, EmptyGroupRaisesAtOnceAndLastPlateReadsAsNoneOnceGone) {
    PlateRange r;
    GameObject* root = r.place("targets/knockdown_plate", 10);
    TargetPlate* p = PlateRange::plateOf(root);
    p->autoReset = true;
    p->avoidOther = true;
    p->enableDelay = 0.2f;
    p->enableDelayRandom = 0;
    r.seconds(1);
    p->hit();
    r.seconds(0.5f);
    EXPECT_TRUE(p->isActive);
    // The static reference is set by hand, so the second half does not depend on whether this
    // raise recorded it. Destroying the root must then make it read as none instead of pointing at
    // a deleted plate.
    TargetPlate::lastResetPlate = p;
    r.w.destroy(root);
    r.frames(1);
    EXPECT_EQ(TargetPlate::lastResetPlate.get(), nullptr);
}

// Cancelling must go by method name; dropping all scheduled calls of the plate would lose these
// two. The raise set for 2 s then really happens, as the plate is up after 2.5 s.
TEST(TargetPlate, CancellingTimedCallsLeavesThePlatesOtherScheduledCalls) {
    // a lane script scheduled the plate's own raise by name: a hit cancels only the plate's four
    PlateRange r;
    TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
    r.seconds(1);
    p->invoke("initPlate", 2);
    p->invoke("clearTargetHits", 2);
    p->hit();
    EXPECT_TRUE(p->isInvoking("initPlate"));
    EXPECT_TRUE(p->isInvoking("clearTargetHits"));
    r.seconds(2.5f);
    EXPECT_TRUE(p->isActive);
}

// A broken hinge finishes the counter only with breakStopDrill set; otherwise the drill goes on
// and the counter stays active.
TEST(TargetPlate, JointBreakFinishesTheCounterWithBreakStopDrill) {
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        PlateRange r;
        TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
        p->breakStopDrill = stop;
        r.seconds(1);
        HingeJoint* h = p->jointHinge.get();
        h->breakForce = 50;
        // applySettings puts the lowered break force into effect, so it has to come before the
        // impulse that is meant to snap the hinge.
        h->applySettings();
        p->getComponent<Rigidbody>()->addForce({0, 0, 400}, ForceMode::Impulse);
        r.seconds(0.5f);
        EXPECT_FALSE(p->jointHinge) << "a broken joint reads as none";
        EXPECT_EQ(r.counter->finished(), stop);
        EXPECT_EQ(r.counter->active, !stop);
        // Both calls normally work on the hinge's spring, which is gone by now; they must skip it
        // and still update isActive.
        p->resetPlate();  // the spring steps are skipped without a hinge
        p->hit();
        EXPECT_FALSE(p->isActive);
    }
}

// The starting position is read before any time passes, as the pose to return to.
TEST(TargetPlate, DisablingTheObjectRestoresTheCreationPoseAndTheHingeStillWorks) {
    PlateRange r;
    TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
    const Vec3 pos = p->transform().localPosition;
    r.seconds(1);
    r.fire("projectiles/bullet_9mm", PlateRange::faceOf(p));
    r.seconds(2);
    // The plate must really lie flat here; were it still standing, the pose check after disabling
    // would prove nothing.
    ASSERT_LT(PlateRange::angleOf(p), -80);
    p->gameObject().setActive(false);
    EXPECT_NEAR(distance(p->transform().localPosition, pos), 0, 1e-5f);
    EXPECT_LT(angleBetween(p->transform().localRotation, p->initRot), 0.01f);
    r.frames(2);
    // Moving the body back by its transform could leave the hinge out of step with it. The raise
    // to springPosOn and a second knockdown below -80 show that the angle is still measured
    // correctly and the plate still swings.
    p->gameObject().setActive(true);
    p->resetPlate();
    r.seconds(1);
    EXPECT_TRUE(p->isReady);
    EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOn, 1.0f);
    r.fire("projectiles/bullet_9mm", PlateRange::faceOf(p));
    r.seconds(2);
    EXPECT_LT(PlateRange::angleOf(p), -80);
}
