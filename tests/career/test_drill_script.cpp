// The drill runner over whole runs in a headless range: start, shooting phase, end, rating, money,
// unlocks, refusals and disabling.
#include <cmath>

#include "career_world.h"
#include "targets/target_hit.h"

namespace tarvex::test {
namespace {

using DrillRun = CareerWorld;

// Runs the drill from trigger to result and checks what each stage leaves behind. A test builds
// the career, arsenal and lane it needs, triggers the drill and waits for isShooting; it then
// plays the shooter by writing the counter's figures and ending the counter, or by marking zones
// as hit. The drill turns the figures into a rating, money and a stored score. The career, the
// arsenal and the running counter are reached through static pointers, so cases that share a test
// must close or destroy what they made before the next one starts.
const char* medalOf(int moneyLevel) {
    static const char* const kMedals[] = {"none", "bronze", "silver", "gold"};
    return kMedals[moneyLevel];
}

// All cases run on the same drill, so the test also shows that a finished run leaves nothing that
// changes the next rating.
TEST_F(DrillRun, CounterFiguresGiveRatingMoneyAndMedal) {
    struct Case {
        const char* name;
        Figures f;
        float weight;
        float rating;
        int moneyLevel;
        int money;
        const char* medal;
    };
    // A plain rating is points / maximum * 5, so 45 of 50 gives 4.5. With both figures at weight 1
    // the shares are multiplied: 40 / 50 * 0.90 * 5 = 3.6. At weight 2 the precision is squared
    // and the cube root taken: about 0.865 * 5 = 4.33, still silver. The money steps lie at 2.5
    // for bronze and 3.5 for silver, each 50 more than the last; 4.5 is gold.
    const Case cases[] = {
        {"plain 45 of 50", {45, 45, 50}, 1, 4.5f, 3, 150, "gold"},
        {"plain 25 of 50", {25, 25, 50}, 1, 2.5f, 1, 50, "bronze"},
        {"plain just below silver", {34.999f, 34.999f, 50}, 1, 3.4999f, 1, 50, "bronze"},
        {"plain 35 of 50", {35, 35, 50}, 1, 3.5f, 2, 100, "silver"},
        {"plain 24 of 50", {24, 24, 50}, 1, 2.4f, 0, 0, "none"},
        {"plain above the maximum is not clamped", {60, 60, 50}, 1, 6.0f, 3, 150, "gold"},
        {"percentage 76 %", {76, 38, 50, true}, 1, 3.8f, 2, 100, "silver"},
        {"both, weight 1", {90, 40, 50, true, true}, 1, 3.6f, 2, 100, "silver"},
        {"both, weight 2", {90, 40, 50, true, true}, 2, std::cbrt(0.8f * 0.81f) * 5, 2, 100, "silver"},
        {"both, points only", {10, 40, 50, true, true, true}, 1, 4.0f, 2, 100, "silver"},
        {"a zero maximum rates 0", {45, 45, 0}, 1, 0.0f, 0, 0, "none"},
        {"both with a zero maximum rates 0", {90, 40, 0, true, true}, 2, 0.0f, 0, 0, "none"},
    };
    makeCareer();
    // Counts of -1 mean unlimited, so ammunition can never be the reason a case does not start.
    makeArsenal(-1, -1);
    makeLane();
    // Without messages the runs are not held up by them, which matters over a dozen runs.
    drill->finalMsgs.clear();
    drill->startMsgs.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drill->precisionWeight = c.weight;
        ASSERT_TRUE(runDrill(c.f));
        EXPECT_NEAR(drill->score, c.rating, 1e-4f);
        // A zero maximum would divide to infinity or NaN; both the rating and the stored cell must
        // stay finite.
        EXPECT_TRUE(std::isfinite(drill->score));
        EXPECT_EQ(drill->moneyLevel, c.moneyLevel);
        EXPECT_EQ(drill->money, c.money);
        EXPECT_STREQ(medalOf(drill->moneyLevel), c.medal);
        EXPECT_FLOAT_EQ(gp->winMoney, static_cast<float>(c.money));
        EXPECT_TRUE(std::isfinite(cell(1, 1)));
        GameProgress::CloseResults(true);
    }
}

TEST_F(DrillRun, RunEndToEndRecordsUnlocksAndShowsResults) {
    makeCareer(17, 100);
    makeArsenal();
    makeLane(2, 3);
    drill->windVel = 4;
    drill->useWind = true;
    drill->windDir = {1, 0, 0};

    drill->triggerScript();
    EXPECT_EQ(DrillScript::current, drill);
    // isRunning is set before isShooting; the start messages and the held mode fall between the
    // two.
    ASSERT_TRUE(runUntil([&] { return drill->isRunning; }));
    EXPECT_EQ(MainControl::gameMode, 2) << "held while the start messages show";
    EXPECT_TRUE(gp->callSaveOnLevelScreen);
    EXPECT_TRUE(wc->useWind);
    EXPECT_FLOAT_EQ(wc->windVel, 4);
    ASSERT_TRUE(runUntil([&] { return drill->isShooting; }));
    EXPECT_TRUE(said("Get Ready..."));
    EXPECT_EQ(MainControl::gameMode, 1);
    EXPECT_EQ(TargetCount::currentTargetCount, tc);

    tc->points = 45;
    tc->maxPointRef = 50;
    // Clearing `active` is how the counter reports its end; the drill watches it and then books
    // the result.
    tc->active = false;
    ASSERT_TRUE(runUntil([&] { return !drill->isRunning; }));
    EXPECT_TRUE(said("Drill finished..."));
    EXPECT_FLOAT_EQ(cell(2, 3), 4.5f);
    // A cell of 0 is an open level not yet played, while a locked one is below zero.
    EXPECT_EQ(cell(2, 4), 0) << "the next level is unlocked";
    // 45 of 50 rates 4.5, which pays 150 on top of the starting 100.
    EXPECT_EQ(gp->gameProgressData.money, 250);
    EXPECT_TRUE(GameProgress::EscResults()) << "the results screen is shown";
    EXPECT_EQ(MainControl::gameMode, 0);
    // The recorder looks at the mode once per frame and may have run before the last change, so it
    // gets one more frame to see the final 0.
    w.step(kDt);
    EXPECT_EQ(recorder->modes, (std::vector<int>{0, 2, 1, 2, 0}));
    for (const auto& l : log) EXPECT_EQ(l.find("not a number"), std::string::npos);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "Drill: 2,3 Score: 4.5 Wep: 101_Pistol") != log.end());
}

TEST_F(DrillRun, SecondRunsKeepTheBestRatingAndAlwaysPay) {
    makeCareer(17, 0);
    makeArsenal();
    makeLane(1, 1);
    ASSERT_TRUE(runDrill({20, 20, 50}));  // 2.0
    GameProgress::CloseResults(true);
    EXPECT_FLOAT_EQ(cell(1, 1), 2.0f);
    ASSERT_TRUE(runDrill({40, 40, 50}));  // 4.0: better
    GameProgress::CloseResults(true);
    EXPECT_FLOAT_EQ(cell(1, 1), 4.0f);
    ASSERT_TRUE(runDrill({30, 30, 50}));  // 3.0: worse
    EXPECT_FLOAT_EQ(cell(1, 1), 4.0f);
    // The 2.0 run pays nothing, the 4.0 run 100 and the 3.0 run 50, though the last one does not
    // replace the stored 4.0.
    EXPECT_EQ(gp->gameProgressData.money, 0 + 100 + 50);
    EXPECT_FLOAT_EQ(gp->value, 3.0f) << "the last result is remembered even when not stored";
}

TEST_F(DrillRun, StartMessagesOnlyOnTheFirstRunAfterEnabling) {
    makeCareer();
    makeArsenal();
    makeLane();
    ASSERT_TRUE(runDrill({50, 50, 50}));
    // Drops the first run's texts, so the checks below see the second run alone.
    messages.clear();
    GameProgress::CloseResults(true);
    ASSERT_TRUE(runDrill({50, 50, 50}));
    EXPECT_FALSE(said("Get Ready..."));
    EXPECT_TRUE(said("Drill finished..."));
}

TEST_F(DrillRun, RefusesWithoutWeaponOrAmmunition) {
    struct Case {
        const char* name;
        bool weapon;
        int rounds, reserve, minAmmo;
        const char* text;
    };
    // A negative minAmmo counts magazines and a positive one counts rounds. With magazines of 30,
    // -2 asks for 60 rounds, and the 10 loaded plus 45 in reserve make only 55.
    const Case cases[] = {
        {"no arsenal weapon", false, 0, 0, -1, "You don't have a Weapon!"},
        {"two magazines wanted, 10 + 45 of 60", true, 10, 45, -2, "Not Enough Ammo!"},
        {"five rounds wanted, none", true, 0, 0, 5, "Not Enough Ammo!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCareer(17, 100);
        if (c.weapon) makeArsenal(c.rounds, c.reserve, 30);
        makeLane();
        drill->minAmmo = c.minAmmo;
        drill->triggerScript();
        ASSERT_TRUE(runUntil([&] { return said(c.text); }));
        // After the message, the player is sent on to the weapons screen through this static flag,
        // which the case has to clear again at its end.
        ASSERT_TRUE(runUntil([&] { return EnableGameProgress::overrideToWeapons; }));
        EXPECT_FALSE(drill->isRunning);
        EXPECT_FALSE(drill->isShooting);
        EXPECT_EQ(gp->gameProgressData.money, 100) << "no result is recorded";
        EXPECT_EQ(cell(1, 1), 0);
        // the next case starts from a fresh range
        w.destroy(&gp->gameObject());
        // The counter sits on the lane and the drill is its child, so destroying the parent
        // removes both.
        w.destroy(&drill->transform().parent()->gameObject());
        if (wep) w.destroy(&wep->gameObject());
        if (wc) w.destroy(&wc->gameObject());
        w.step(kDt);
        // The fixture's pointers outlive the destroyed objects. If they were kept, a following
        // case without a weapon would find an arsenal that is gone.
        WeaponControl::current = nullptr;
        wep = nullptr;
        wc = nullptr;
        messages.clear();
        EnableGameProgress::overrideToWeapons = false;
    }
}

TEST_F(DrillRun, UnlimitedCountsAlwaysSuffice) {
    makeCareer();
    // Nothing is loaded and five magazines of 30 are demanded; the unlimited reserve alone has to
    // satisfy that.
    makeArsenal(0, -1, 30);
    makeLane();
    drill->minAmmo = -5;
    ASSERT_TRUE(runDrill({50, 50, 50}));
    EXPECT_FLOAT_EQ(cell(1, 1), 5);
}

TEST_F(DrillRun, DisablingMidRunStopsWindAndRearmsStartMessages) {
    makeCareer();
    makeArsenal();
    makeLane();
    drill->useWind = true;
    drill->windVel = 7;
    drill->triggerScript();
    ASSERT_TRUE(runUntil([&] { return drill->isShooting; }));
    EXPECT_TRUE(wc->useWind);
    // Only the drill's own object is switched off; the lane above it and its counter stay active.
    drill->gameObject().setActive(false);
    EXPECT_FALSE(wc->useWind);
    EXPECT_FLOAT_EQ(wc->windVel, 0);
    EXPECT_FALSE(drill->isRunning);
    EXPECT_EQ(DrillScript::current, nullptr);
    EXPECT_TRUE(drill->firstTime);
    // The counter ends as in a normal run, and 600 frames, ten seconds of game time, give a
    // leftover step of the stopped run time to book a result.
    tc->active = false;
    w.runFrames(600, kDt);
    EXPECT_EQ(cell(1, 1), 0) << "a stopped run records nothing";
}

TEST_F(DrillRun, NoResultsScreenReturnsToFreePlay) {
    makeCareer();
    makeArsenal();
    makeLane();
    // With the results screen the mode ends at 0; without it the player gets mode 1 back.
    drill->callResults = false;
    ASSERT_TRUE(runDrill({50, 50, 50}));
    EXPECT_EQ(MainControl::gameMode, 1);
    EXPECT_FALSE(GameProgress::EscResults());
}

TEST_F(DrillRun, ExtraLevelsUnlockOnlyWhenLockedAndGoodEnough) {
    makeCareer();
    makeArsenal();
    makeLane();
    gp->gameProgressData.worldLevelScore.at(4, 2, 0) = 3.5f;
    drill->unlockExtra = true;
    // Each entry is world * 100 + level: 305 is world 3, level 5 and 402 is world 4, level 2. The
    // second already has a rating of 3.5, which an unlock writing 0 would wipe out.
    drill->extraWL = {305, 402};
    ASSERT_TRUE(runDrill({20, 20, 50}));  // 2.0 < 2.5
    EXPECT_LT(cell(3, 5), 0);
    GameProgress::CloseResults(true);
    // Exactly 2.5 is enough, so the limit is inclusive.
    ASSERT_TRUE(runDrill({25, 25, 50}));  // 2.5
    EXPECT_EQ(cell(3, 5), 0);
    EXPECT_FLOAT_EQ(cell(4, 2), 3.5f) << "a played level keeps its rating";
}

TEST_F(DrillRun, AllHitCheckWithNoZonesEndsAfterTheFullChecks) {
    makeCareer();
    makeArsenal();
    makeLane();
    // With no zones listed there is nothing left to hit, so every check counts as full. Two of
    // them use up resetPlates and the next one ends the drill.
    drill->useTargetHit = true;
    drill->resetPlates = 2;
    drill->triggerScript();
    ASSERT_TRUE(runUntil([&] { return drill->isShooting; }));
    // stand in for the counter's finish: the runner asks it to end and watches `active`
    ASSERT_TRUE(runUntil([&] { return drill->currentResetPlates == 0; }));
    EXPECT_TRUE(drill->isShooting);
    ASSERT_TRUE(runUntil([&] { return drill->isCheckingTargetHits; }));
    EXPECT_EQ(MainControl::gameMode, 2) << "the third full check ends the drill";
}

/// Stands in for a plate: counts the raises the drill asks for.
class PlateProbe : public Component {
public:
    int raised = 0;
    void resetPlate() { ++raised; }
    // The drill does not know this test's type, so the method is registered under its name for the
    // drill to find.
    static void describe(ClassInfo<PlateProbe>& c) { c.method("resetPlate", &PlateProbe::resetPlate); }
};
TARVEX_COMPONENT(PlateProbe);

TEST_F(DrillRun, AllHitEndWatchesTheListedZones) {
    // Only Hit on every entry may end the drill. A zone that needs more hits, one destroyed during
    // the run and an empty entry must each hold it open.
    enum class Zone { Hit, NotHit, HitWithHitsToGo, Destroyed, Missing };
    struct Case {
        const char* name;
        std::vector<Zone> zones;
        bool ends;
    };
    const Case cases[] = {
        {"every zone hit", {Zone::Hit, Zone::Hit, Zone::Hit}, true},
        {"one zone not hit", {Zone::Hit, Zone::NotHit, Zone::Hit}, false},
        {"a hit zone that still takes hits", {Zone::Hit, Zone::HitWithHitsToGo}, false},
        {"a destroyed zone", {Zone::Hit, Zone::Destroyed}, false},
        {"a missing entry", {Zone::Missing, Zone::Hit}, false},
        {"no zones and no plates", {}, true},
    };
    makeCareer();
    makeArsenal(-1, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeLane();
        drill->useTargetHit = true;
        drill->finalMsgs.clear();
        drill->startMsgs.clear();
        std::vector<TargetHit*> zones;
        for (Zone z : c.zones) {
            TargetHit* zone = z == Zone::Missing ? nullptr : w.createObject("Zone", &tc->transform())->addComponent<TargetHit>();
            if (zone) zone->isHit = true;  // hit before the start: the start clears it
            drill->targetHits.emplace_back(zone);
            zones.push_back(zone);
        }
        drill->triggerScript();
        ASSERT_TRUE(runUntil([&] { return drill->isShooting; }));
        for (TargetHit* zone : zones) {
            if (zone) {
                EXPECT_FALSE(zone->isHit) << "the start clears the hit flags";
            }
        }
        for (size_t i = 0; i < zones.size(); ++i) {
            if (!zones[i]) continue;
            // Every state but NotHit gets the flag, so the cases that must not end differ from a
            // full hit in one point only. The destroyed zone goes last, after its fields have been
            // written.
            zones[i]->isHit = c.zones[i] != Zone::NotHit;
            if (c.zones[i] == Zone::HitWithHitsToGo) zones[i]->disableOnHits = 2;
            if (c.zones[i] == Zone::Destroyed) w.destroy(&zones[i]->gameObject());
        }
        // 60 evaluations of the check, three frames each, and the end's own waits
        w.runFrames(200, kDt);
        EXPECT_EQ(tc->finished(), c.ends);
        if (c.ends) {
            EXPECT_TRUE(runUntil([&] { return !drill->isRunning; }));
        } else {
            // A drill that rightly did not end is finished by hand, so the next case does not
            // start while it is still running.
            EXPECT_TRUE(drill->isShooting);
            tc->active = false;
            EXPECT_TRUE(runUntil([&] { return !drill->isRunning; }));
        }
        GameProgress::CloseResults(true);
        // Zones and drill are children of the counter's object, so the whole lane goes with it and
        // the next case builds a new one.
        w.destroy(&tc->gameObject());
        w.step(kDt);
    }
}

TEST_F(DrillRun, AllHitResetsRaiseThePlatesThenEnd) {
    makeCareer();
    makeArsenal();
    makeLane();
    drill->useTargetHit = true;
    drill->resetPlates = 2;
    auto* zone = w.createObject("Zone", &tc->transform())->addComponent<TargetHit>();
    auto* plate = w.createObject("Plate", &tc->transform())->addComponent<PlateProbe>();
    drill->targetHits = {zone};
    // The empty entry must be skipped when the plates are raised, without stopping the others.
    drill->targetPlates = {plate, nullptr};
    drill->triggerScript();
    ASSERT_TRUE(runUntil([&] { return drill->isShooting; }));
    // Set only once: the probe does not clear the zone, so each later check finds it hit again.
    // The first two raise the plate and the third ends the drill.
    zone->isHit = true;
    ASSERT_TRUE(runUntil([&] { return plate->raised == 1; }));
    EXPECT_FALSE(tc->finished());
    ASSERT_TRUE(runUntil([&] { return plate->raised == 2; }));
    EXPECT_FALSE(tc->finished());
    ASSERT_TRUE(runUntil([&] { return tc->finished(); }));
    EXPECT_EQ(plate->raised, 2) << "the last full check ends the drill instead of raising the plates";
}

TEST_F(DrillRun, ZonesBelowTheDrillAreCollectedInactiveOnesToo) {
    makeLane();
    GameObject* target = w.createObject("Target", &drill->transform());
    auto* a = target->addComponent<TargetHit>();
    GameObject* hidden = w.createObject("Hidden", &target->transform());
    auto* b = hidden->addComponent<TargetHit>();
    hidden->setActive(false);
    w.createObject("Elsewhere")->addComponent<TargetHit>();
    // The old entry must be replaced, not added to: the result holds exactly the two zones below
    // the drill, parent before child, and not the one elsewhere in the scene.
    drill->targetHits = {nullptr};
    drill->getAllTargetHitsContext();
    ASSERT_EQ(drill->targetHits.size(), 2u);
    EXPECT_EQ(drill->targetHits[0].get(), a);
    EXPECT_EQ(drill->targetHits[1].get(), b);
    EXPECT_TRUE(drill->targetPlates.empty());
}

TEST_F(DrillRun, ReloadAfterTheLastShotKeepsTheEndedDrill) {
    makeCareer(17, 100);
    makeArsenal();
    makeLane(1, 3);
    drill->triggerScript();
    ASSERT_TRUE(runUntil([&] { return drill->isShooting; }));
    tc->points = 25;
    tc->maxPointRef = 50;
    // R right after the last shot: the reload runs while the last booking ends the counter
    wep->isReloading = true;
    w.runFrames(5, kDt);
    // The counter ends while the reload is still under way, so the reload completes between the
    // end and the booking of the result. Resetting the counter at that moment would lose the 25
    // points and set the lane going again.
    tc->finish();
    w.runFrames(30, kDt);
    tc->resetPointsReload();  // as the weapon does when the reload completes
    wep->isReloading = false;
    EXPECT_FALSE(tc->active);
    EXPECT_FLOAT_EQ(tc->points, 25);
    ASSERT_TRUE(runUntil([&] { return !drill->isRunning; }, 20));
    // 25 of 50 rates 2.5, which is just enough for the 50 added to the starting 100.
    EXPECT_FLOAT_EQ(drill->score, 2.5f);
    EXPECT_FLOAT_EQ(cell(1, 3), 2.5f);
    EXPECT_EQ(gp->gameProgressData.money, 150);
    // once the result is taken, a reload re-arms the lane as before
    tc->resetPointsReload();
    EXPECT_TRUE(tc->active);
    EXPECT_FLOAT_EQ(tc->points, 0);
}

TEST_F(DrillRun, RatingWithoutCounterIsFive) {
    makeLane();
    TargetCount::currentTargetCount = nullptr;
    EXPECT_FLOAT_EQ(drill->calculateScore(), 5);
    // NaN compares false with every limit; it must come out as no money and level 0, not as a
    // medal.
    EXPECT_EQ(drill->getMoneyFromScore(std::nanf("")), 0);
    EXPECT_EQ(drill->moneyLevel, 0);
}

}  // namespace
}  // namespace tarvex::test
