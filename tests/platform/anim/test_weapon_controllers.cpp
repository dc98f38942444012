// The shipped weapon controllers, driven as the weapon drives them.
#include "anim_test_util.h"

#include <filesystem>

using namespace tarvex;
using namespace tarvex::animtest;

namespace {

std::shared_ptr<const AnimatorController> shipped(const std::string& name) {
    auto load = AnimatorController::loadFile(std::filesystem::path(TARVEX_ASSETS_DIR) / "anim" / (name + ".json"));
    // An ASSERT cannot be used in a function that returns a value, so a failed load is recorded
    // here and the function still returns.
    EXPECT_TRUE(load) << load.error;
    return load.controller;
}

// Answers the calls the way the weapon does: endReload and the last endCycle clear "Reload",
// resetAnimation clears "Shooting". Records each call with the game time it came at.
struct FakeWeapon {
    Animator& a;
    int reloadCycles = 0;  // rounds the animation still has to insert
    // Advanced after each update, so a call is stamped with the start of the frame it came in, up
    // to one frame early.
    double now = 0.0;
    std::vector<std::string> calls;
    // Runs parallel to calls: times[i] belongs to calls[i], so the two must be filled and cleared
    // together.
    std::vector<double> times;

    // The sink holds a pointer to this object, so it must stay where it is for as long as the
    // animator is updated; a copy would not receive the calls.
    explicit FakeWeapon(Animator& animator) : a(animator) {
        a.setEventSink([this](std::string_view method, const AnimArg& arg) {
            std::string t(method);
            // The argument becomes part of the recorded text, so "play" with 1 is compared as
            // "play(1)".
            if (!arg.isNone()) t += "(" + std::to_string(arg.asInt()) + ")";
            if (method == "endReload") a.setBool("Reload", false);
            // With 4 rounds, the fourth endCycle brings the count to 0 and ends the reload. An
            // endCycle at 0 also ends it, and the count is put back to 0 so that it never stays
            // negative.
            if (method == "endCycle" && --reloadCycles <= 0) {
                reloadCycles = 0;
                a.setBool("Reload", false);
            }
            if (method == "resetAnimation") a.setBool("Shooting", false);
            calls.push_back(t);
            times.push_back(now);
        });
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            a.update(dt);
            now += dt;
        }
    }
    // Finds the first such call since the lists were last cleared. The -1 for a call that never
    // came lies before any start time, so the duration checks fail on it.
    double timeOf(const std::string& call) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return times[i];
        return -1;
    }
};

std::vector<std::string> repeat(const std::vector<std::string>& v, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), v.begin(), v.end());
    return out;
}

}  // namespace

// Each weapon rests, is told to reload and is then left alone for longer than any reload takes.
// The full list of calls is compared, so a missing, extra or misplaced event fails.
TEST(WeaponControllers, ReloadEmitsItsEventsInOrderAndReturnsToRest) {
    struct Case {
        const char* file;
        const char* rest;  // the state the weapon rests in
        int rounds;        // rounds inserted one by one (0: a magazine or cylinder)
        std::vector<std::string> events;
        double seconds;    // from "Reload" to endReload
    } cases[] = {
        {"pistol_sa", "Idle", 0, {"play(0)", "play(1)", "endReload"}, 1.6},
        {"revolver_da", "Idle", 0, {"play(0)", "play(1)", "play(2)", "play(3)", "endReload"}, 2.8},
        {"rifle_select", "Idle", 0, {"play(0)", "play(1)", "endReload"}, 2.2},
        {"smg_openbolt", "Open", 0, {"play(0)", "play(1)", "endReload"}, 2.0},
        {"rifle_bolt", "Idle", 0, {"play(0)", "play(1)", "endReload"}, 2.4},
        {"shotgun_pump", "Idle", 4, {}, 0.35 + 3 * 0.45 + 0.4 + 0.35},
    };
    // Index 5 is the shotgun row, which must stay last or this must change with it. Four rounds
    // give four pairs of play(0) and endCycle, then endReload: nine calls in about 2.45 s.
    cases[5].events = repeat({"play(0)", "endCycle"}, 4);
    cases[5].events.push_back("endReload");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto controller = shipped(c.file);
        ASSERT_TRUE(controller);
        Animator a(controller);
        FakeWeapon w(a);
        w.frames(30);
        EXPECT_TRUE(a.isInState(c.rest));
        // Half a second at rest must send nothing, or the comparison below would include calls
        // from before the reload.
        ASSERT_TRUE(w.calls.empty());

        const double start = w.now;
        w.reloadCycles = c.rounds;
        a.setBool("Reload", true);
        w.frames(6 * 60);
        EXPECT_EQ(w.calls, c.events);
        // The tolerance is one and a half frames, 25 ms, since events are only seen at frame
        // steps.
        EXPECT_NEAR(w.timeOf("endReload") - start, c.seconds, 1.5 / 60.0);
        EXPECT_FALSE(a.getBool("Reload"));
        EXPECT_TRUE(a.isInState(c.rest)) << a.currentStateName();
    }
}

TEST(WeaponControllers, ReloadFromAnEmptyWeaponWithTheBoltLockedEndsWithTheBoltReleased) {
    // the weapon locks the bolt before the animation and releases it half a second after
    for (const char* file : {"pistol_sa", "rifle_select", "rifle_bolt", "shotgun_pump"}) {
        SCOPED_TRACE(file);
        Animator a(shipped(file));
        FakeWeapon w(a);
        // Matters to the shotgun, which reloads round by round.
        w.reloadCycles = 2;
        a.setBool("Locked", true);
        a.setBool("Reload", true);
        w.frames(5 * 60);
        // Five seconds cover the reload, so by now only "Locked" can be what keeps the weapon out
        // of Idle.
        EXPECT_FALSE(a.isInState("Idle")) << "still held open: " << a.currentStateName();
        a.setBool("Locked", false);
        w.frames(60);
        EXPECT_TRUE(a.isInState("Idle")) << a.currentStateName();
    }
}

// The two parts of each sum give the time from the shot to readyBolt: 0.85 s for the rifle and
// 0.65 s for the shotgun. The order of the calls matters as much as the time.
TEST(WeaponControllers, ActionCycleOfManualRepeatersEndsWithReadyBolt) {
    struct Case { const char* file; double cycle; } cases[] = {{"rifle_bolt", 0.25 + 0.6}, {"shotgun_pump", 0.2 + 0.45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Animator a(shipped(c.file));
        FakeWeapon w(a);
        w.frames(10);
        const double start = w.now;
        a.setBool("Shooting", true);  // animateShot() of the self-cycling shot
        w.frames(90);
        EXPECT_EQ(w.calls, (std::vector<std::string>{"resetAnimation", "playBolt", "ejectCapsule", "readyBolt"}));
        EXPECT_NEAR(w.timeOf("readyBolt") - start, c.cycle, 1.5 / 60.0);
        EXPECT_TRUE(a.isInState("Idle"));

        // twice the animation speed halves the cycle
        a.setFloat("AnimVel", 2.0f);
        // timeOf() returns the first match, so the calls of the first cycle must go before the
        // second is measured.
        w.calls.clear();
        w.times.clear();
        const double again = w.now;
        a.setBool("Shooting", true);
        w.frames(90);
        // For the rifle, 0.85 s becomes 0.425 s.
        EXPECT_NEAR(w.timeOf("readyBolt") - again, c.cycle / 2, 1.5 / 60.0);
    }
}

TEST(WeaponControllers, ReloadDuringTheBoltCycleStillEndsTheCycle) {
    Animator a(shipped("rifle_bolt"));
    FakeWeapon w(a);
    a.setBool("Shooting", true);
    // 20 frames are 0.33 s, past the first 0.25 s of the cycle and well before its end at 0.85 s.
    w.frames(20);  // into the bolt cycle, before its end
    ASSERT_TRUE(a.isInState("Bolt"));
    a.setBool("Reload", true);
    w.frames(1);
    EXPECT_TRUE(a.isInState("Reload"));
    // The cycle was cut short, yet readyBolt must still be sent, or a weapon waiting for it would
    // not learn that the bolt is ready.
    EXPECT_EQ(w.calls.back(), "readyBolt");
}

TEST(WeaponControllers, FullAutoKeepsCyclingWhileShotsComeAndRestsAfter) {
    Animator a(shipped("rifle_select"));
    FakeWeapon w(a);
    int shots = 0;
    for (int frame = 0; frame < 60; ++frame) {  // 750 rounds a minute at 60 frames a second: every 5th frame
        // Shots fall on frames 0, 5 and so on up to 45, ten in all; the remaining frames give the
        // last cycle time to run out.
        if (frame % 5 == 0 && frame < 50) {
            a.setBool("Shooting", true);
            ++shots;
        }
        w.frames(1);
    }
    int resets = 0;
    // The comparison counts as 1 or 0, so this adds up the matching calls.
    for (const auto& call : w.calls) resets += call == "resetAnimation";
    EXPECT_EQ(resets, shots);  // one cycle per shot
    EXPECT_TRUE(a.isInState("Idle"));
}

TEST(WeaponControllers, LastShotOfThePistolLocksTheSlideUntilReleased) {
    Animator a(shipped("pistol_sa"));
    FakeWeapon w(a);
    a.setBool("Shooting", true);
    a.setBool("Locked", true);
    // Both flags are set together, and the shot must still play before the slide locks.
    w.frames(2);
    EXPECT_TRUE(a.isInState("Shoot"));
    w.frames(30);
    EXPECT_TRUE(a.isInState("SlideLocked"));
    a.setBool("Locked", false);
    w.frames(30);
    EXPECT_TRUE(a.isInState("Idle"));
}

TEST(WeaponControllers, MechanismLayersFollowTheirParameters) {
    Animator a(shipped("revolver_da"));
    const int hammer = a.controller().layerIndex("Hammer");
    const int trigger = a.controller().layerIndex("Trigger");
    // Stops here if a layer is missing, since the index is used for every check below.
    ASSERT_GE(hammer, 0);
    ASSERT_GE(trigger, 0);
    a.setBool("Trigger", true);
    a.setBool("Hammer", true);  // a double-action pull cocks the hammer
    a.update(0.02f);
    EXPECT_TRUE(a.isInState("Cocked", hammer));
    EXPECT_TRUE(a.isInState("Pulled", trigger));
    // isInState() already reports the state being entered while the blend into it is still
    // running.
    EXPECT_TRUE(a.isInTransition(trigger));
    a.setBool("Hammer", false);
    a.update(0.02f);
    EXPECT_TRUE(a.isInState("Down", hammer));
}
