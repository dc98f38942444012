// The lane counter: shots, bookings, precision, the end conditions, the countdown, the final
// message, the reload rule and the run report.
#include <cmath>

#include "lane.h"
#include "platform/core/headless_report.h"

using namespace tarvex;
using namespace tarvex::test;

// Each expected value is the booked sum over shots times the best zone, in percent: 38 / (10 * 5)
// gives 76. At the edges, no shots leave the sum 5 unscaled, a reference of 0 gives 0 instead of a
// division by zero, and 10 points from one shot are 200%, held to 100. A sum of -5 after 4 shots
// is -25 when negatives are allowed and 0 otherwise.
TEST(TargetCount, PrecisionIsTheAveragePerShotAgainstTheBestZone) {
    struct Case {
        const char* what;
        int shots;
        std::vector<float> bookings;
        float maxUnitary;
        bool allowNegative;
        float points;
    };
    const Case cases[] = {
        {"no shot yet: a plain sum", 0, {3, 2}, 5, false, 5},
        {"38 in 10 shots", 10, {5, 5, 5, 5, 5, 5, 3, 3, 2, 0}, 5, false, 76},
        {"sum 0 after 4 shots", 4, {0, 0}, 5, false, 0},
        {"negative sum", 4, {-5}, 5, false, 0},
        {"negative sum allowed", 4, {-5}, 5, true, -25},
        {"above the best zone", 1, {5, 5}, 5, false, 100},
        {"no reference", 4, {5}, 0, false, 0},
        {"no reference, nothing booked", 4, {0}, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lane lane("");
        TargetCount* t = lane.counter;
        t->percentageMode = true;
        t->maxUnitaryPointRef = c.maxUnitary;
        t->allowNegativePoints = c.allowNegative;
        for (int i = 0; i < c.shots; ++i) TargetCount::AddShot();
        for (float p : c.bookings) t->addPoints(p, true);
        EXPECT_TRUE(std::isfinite(t->points));
        EXPECT_FLOAT_EQ(t->points, c.points);
        // precision() is called in the cases with no shots or no reference too, where a bare
        // quotient would be NaN or infinite.
        EXPECT_TRUE(std::isfinite(t->precision()));
    }
}

TEST(TargetCount, OnlyAnActiveCurrentCounterCountsShotsAndMisses) {
    Lane lane("");
    TargetCount::AddShot();
    TargetCount::AddMiss(true);
    EXPECT_EQ(lane.counter->shotsFired, 1);
    EXPECT_EQ(lane.counter->missesBooked(), 1);
    lane.counter->active = false;
    TargetCount::AddShot();
    TargetCount::AddMiss(true);
    EXPECT_EQ(lane.counter->shotsFired, 1);
    EXPECT_EQ(lane.counter->missesBooked(), 1);
    // From here the static calls have no counter to forward to. Finish and ResetTarget must return
    // without touching anything, and the detached counter must stay inactive.
    lane.counter->clearCurrentTarget();
    EXPECT_EQ(TargetCount::currentTargetCount, nullptr);
    TargetCount::Finish();  // nothing without a current counter
    TargetCount::ResetTarget(true);
    EXPECT_FALSE(lane.counter->active);
}

TEST(TargetCount, MissMessageShowsUnlessSuppressedOrTheConsoleIsBusy) {
    Lane lane("");
    TargetCount::AddMiss(true);
    // Two frames pass before looking, so that a message shown a frame late cannot make the
    // negative check pass by mistake.
    lane.frames(2);
    EXPECT_FALSE(lane.said("Miss!"));
    TargetCount::AddMiss(false);
    lane.frames(2);
    EXPECT_TRUE(lane.said("Miss!"));
    // The earlier "Miss!" has to leave the record, or the last check would find it again. "Busy"
    // then gets two frames to appear before the next miss is added.
    lane.messages.clear();
    ConsoleMsg::ShowMsg("Busy", 0, 5);
    lane.frames(2);
    TargetCount::AddMiss(false);
    lane.frames(2);
    EXPECT_FALSE(lane.said("Miss!"));
}

// The drill closes on the booking, not on the shot, so that the points of a projectile still in
// flight count: three bullseyes at 5 give the full 15. Closing on the third shot would leave 10.
TEST(TargetCount, FixedShotDrillEndsWithTheBookingAfterTheLastShot) {
    Lane lane;
    lane.counter->fixedShots = 3;
    for (int i = 0; i < 3; ++i) {
        lane.shoot(0.005f, 1.3f);
        EXPECT_TRUE(lane.counter->active);  // the last shot is fired, its booking not yet in
        lane.frames(10);
    }
    EXPECT_FALSE(lane.counter->active);
    EXPECT_TRUE(lane.counter->finished());
    EXPECT_FLOAT_EQ(lane.counter->points, 15);
    TargetCount::AddShot();  // an ended drill counts nothing more
    EXPECT_EQ(lane.counter->shotsFired, 3);
    // The final message comes with a delay: it is still absent after 0.3 s and present 0.4 s
    // later.
    lane.seconds(0.3f);
    EXPECT_FALSE(lane.said("Final Score = "));
    lane.seconds(0.4f);
    EXPECT_TRUE(lane.said("Final Score = 15"));
}

// A magazine of 5 times the multiplier 2 gives 10 shots, and 10 shots at 5 points give the best
// score of 50. Both are derived by resetPoints, so the fields must be set before it runs.
TEST(TargetCount, MagazineSetsTheShotLimitAndTheBestScore) {
    Lane lane;
    lane.equip(1, 5);
    lane.counter->useMagazine = true;
    lane.counter->magMultiplier = 2;
    // The weapon is switched off first, so that finding it active afterwards can only come from
    // the reset.
    lane.weapon->isActive = false;
    lane.counter->resetPoints(true);
    EXPECT_EQ(lane.counter->fixedShots, 10);
    EXPECT_FLOAT_EQ(lane.counter->maxPointRef, 50);
    EXPECT_TRUE(lane.weapon->isActive);  // wielded up
    // Misses count as bookings for the shot limit: the tenth one ends the drill although no points
    // were ever booked.
    for (int i = 0; i < 10; ++i) {
        TargetCount::AddShot();
        TargetCount::AddMiss(true);
    }
    EXPECT_FALSE(lane.counter->active);
}

// Nine bookings sum to 38 (six 5s, two 3s and a 2) and the tenth shot books nothing, so precision
// is 38 / 50, or 76%. With bothMode the percentage follows the sum; without it, the percentage
// takes the place of the sum.
TEST(TargetCount, FinalMessageShowsSumAndPrecision) {
    struct Case {
        bool percentage, both;
        const char* text;
    };
    const Case cases[] = {
        {false, false, "Final Score = 38"},
        {true, true, "Final Score = 38\nPrecision: 76%"},
        {true, false, "Final Score = 76%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Lane lane("");
        lane.counter->percentageMode = c.percentage;
        lane.counter->bothMode = c.both;
        for (int i = 0; i < 10; ++i) TargetCount::AddShot();
        for (float p : {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 3.0f, 3.0f, 2.0f}) lane.counter->addPoints(p, true);
        lane.counter->finish();
        lane.seconds(0.6f);
        ASSERT_FALSE(lane.messages.empty());
        // the score, then, after a blank line, the drill's shot card
        const std::string& m = lane.messages.back();
        // Only the part before the blank line is compared. If there were no blank line, substr
        // would return the whole message and the next check would fail.
        EXPECT_EQ(m.substr(0, m.find("\n\n")), c.text);
        EXPECT_NE(m.find("\n\n#"), std::string::npos) << m;
    }
    Lane quiet("");
    quiet.counter->showMsg = false;
    quiet.counter->finish();
    quiet.seconds(1);
    EXPECT_FALSE(quiet.said("Final Score"));
}

// The counter does not measure the time itself: resetPoints hands the 20 s to the HUD and starts
// it, and the counter then watches whether the HUD is still running. The HUD is declared before
// the lane, so it is destroyed after it.
TEST(TargetCount, CountdownEndsTheDrillWhenTheHudTimerRunsOut) {
    ScriptedHud hud;
    Lane lane("");
    lane.equip(1);
    lane.counter->useTimer = true;
    lane.counter->timerTime = 20;
    lane.counter->resetPoints(true);
    EXPECT_TRUE(hud.running);
    EXPECT_TRUE(hud.timerShown);
    EXPECT_FLOAT_EQ(hud.timeLeft, 20);
    EXPECT_TRUE(lane.counter->isTimerRunning);
    lane.frames(5);
    EXPECT_TRUE(lane.counter->active);
    // Clearing this flag is enough to end the drill, since timeLeft is not touched here. The
    // counter notices within two frames, then pauses and hides the timer.
    hud.running = false;  // the countdown reached 0
    lane.frames(2);
    EXPECT_FALSE(lane.counter->active);
    EXPECT_FALSE(lane.counter->isTimerRunning);
    EXPECT_TRUE(lane.counter->finished());
    EXPECT_FALSE(hud.timerShown);
    EXPECT_EQ(hud.pauses, 1);
    lane.seconds(0.6f);
    EXPECT_TRUE(lane.said("Final Score = 0"));
    EXPECT_TRUE(hud.finalShown);
}

// A missing HUD must not be mistaken for a countdown that has run out, since neither has a running
// timer.
TEST(TargetCount, CountdownNeedsAHud) {
    Lane lane("");
    lane.equip(1);
    lane.counter->useTimer = true;
    lane.counter->resetPoints(true);
    lane.frames(10);
    EXPECT_TRUE(lane.counter->active);  // no HUD: the drill does not time out
    EXPECT_FALSE(lane.counter->isTimerRunning);
}

// A reload keeps the drill in two situations: reloads are allowed and shots remain (3 of 10), or
// the countdown has only 1 s left. With all 10 shots fired, or 5 s left, it starts over.
TEST(TargetCount, ReloadResetsTheDrillUnlessTheRulesKeepIt) {
    struct Case {
        const char* what;
        bool allowReloadCases, useTimer;
        int shots;
        float timeLeft;
        bool reset;
    };
    const Case cases[] = {
        {"plain", false, false, 3, 0, true},
        {"reload inside a drill that allows it", true, false, 3, 0, false},
        {"reload after the last shot", true, false, 10, 0, true},
        {"countdown nearly over", false, true, 3, 1.0f, false},
        {"countdown running", false, true, 3, 5.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHud hud;
        Lane lane("");
        lane.counter->fixedShots = 10;
        lane.counter->allowReloadCases = c.allowReloadCases;
        lane.counter->useTimer = c.useTimer;
        // The state is written directly instead of played, because a booking after the tenth shot
        // would already have ended the drill before the reload.
        lane.counter->active = true;
        lane.counter->shotsFired = c.shots;
        hud.timeLeft = c.timeLeft;
        lane.counter->resetPointsReload();
        // A shot count of 0 is the sign of a reset, so every case starts with a count above 0.
        EXPECT_EQ(lane.counter->shotsFired == 0, c.reset);
    }
}

TEST(TargetCount, RunReportListsTheLanes) {
    Lane lane;
    lane.counter->gameObject().name = "Lane 1";
    lane.shoot(0.005f, 1.3f);
    lane.frames(10);
    const std::string report = HeadlessReport::build(lane.w);
    // The fields are searched as one unbroken string, so their order in the report matters as well
    // as their values.
    EXPECT_NE(report.find("\"lanes\":{\"counters\":[{\"name\":\"Lane 1\",\"current\":true,\"active\":true,"
                          "\"finished\":false,\"shotsFired\":1"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\"precision\":100"), std::string::npos) << report;
    // These totals are static and can hold bookings from other tests, so only their presence is
    // checked, not a number.
    EXPECT_NE(report.find("\"bookingsWithPoints\":"), std::string::npos);
    EXPECT_NE(report.find("\"bookingsWithoutPoints\":"), std::string::npos);
}
