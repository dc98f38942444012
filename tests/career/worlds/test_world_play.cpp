// The career's drills played headless as a player would: the weapon the level needs from the
// lobby's rack, the level opened, the sights raised and each target's scoring zone shot from its
// transform and the projectile's flight (led when it moves, held off in the lane's wind), with a
// reload when the magazine runs dry. A clean run rates 5, pays the top of the level's money and
// opens the next level; a run of misses rates 0, pays nothing and leaves the next level locked.
// One level of each kind of drill, grouped by scene so that each scene loads once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ballistics/hit_snd_old.h"
#include "career/drill_script.h"
#include "career/game_progress.h"
#include "missiles/missile.h"
#include "missiles/missile_launcher.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "targets/target_count.h"
#include "targets/target_hit.h"
#include "world_run.h"

using namespace tarvex;
using test::kFrame;
using test::LevelRun;

namespace {

enum Rack { Pistol = 1, Rifle = 3, BoltRifle = 5, Launcher = 7 };

struct Case {
    const char* kind;
    int world, level;
    Rack rack;
    bool missRun = true;  ///< a run of misses first (see the cases that skip it)
};

struct SceneCases {
    const char* file;
    const char* root;
    std::vector<Case> cases;
};

const std::vector<SceneCases>& scenes() {
    static const std::vector<SceneCases> all = {
        {"scenes/indoor_range.json", "Indoor", {{"P", 1, 5, Pistol}}},
        {"scenes/plates_range.json", "Plates", {{"R", 2, 2, Pistol}, {"B", 2, 3, Pistol}}},
        {"scenes/targets_range.json", "Targets",
         {{"Q", 3, 1, Pistol}, {"N", 3, 6, BoltRifle}, {"H", 3, 9, Pistol, false}}},
        // the hostage drill ends only on its 30 s timer without hits: it skips the run of misses
        {"scenes/outdoor_range.json", "Outdoor",
         {{"G", 4, 1, BoltRifle}, {"X", 4, 6, BoltRifle}, {"O", 4, 11, BoltRifle}}},
        {"scenes/desert_range.json", "Desert", {{"G in the NW wind", 5, 2, BoltRifle}}},
    };
    return all;
}

struct Play : LevelRun {
    GameProgress* career() const { return GameProgress::current; }
    float cell(int world, int level) const { return career()->gameProgressData.worldLevelScore.at(world, level, 0); }
    int money() const { return career()->gameProgressData.money; }

    /// The zones a player aims at: those of the drill's counter that score the most.
    static std::vector<TargetHit*> bestZones(const DrillScript& drill) {
        std::vector<TargetHit*> all = drill.targetCount->gameObject().getComponentsInChildren<TargetHit>(true);
        float best = 0;
        for (const TargetHit* z : all) best = std::max(best, z->points);
        std::vector<TargetHit*> out;
        for (TargetHit* z : all)
            if (z->points == best && !z->useTargetSpotMode) out.push_back(z);
        return out;
    }

    /// Shoots until the drill ends: at the first zone that can be shot, or `miss` metres above it.
    /// Fails the test when an aim does not settle; waits for pop-ups to come up. When every zone
    /// is spent but the drill counts its rounds (the gas bottle gone up), the rest of them go high
    /// over the last target.
    /// `leave` walks back to the lobby afterwards; otherwise the player stays in the lane's booth.
    void shootOut(DrillScript& drill, float miss, int* spentHigh = nullptr, bool leave = true) {
        const std::vector<TargetHit*> zones = bestZones(drill);
        ASSERT_FALSE(zones.empty());
        raiseSights();
        int shots = 0, idle = 0;
        const Vec3 first = zones.back()->transform().position();
        const TargetCount& counter = *drill.targetCount;
        for (int f = 0; f < 90 * 60 && drill.isShooting; ++f) {
            // the drill's rounds are spent: their bookings end it
            if (counter.fixedShots > 0 && counter.shotsFired >= counter.fixedShots) {
                w.runFrames(1, kFrame);
                continue;
            }
            TargetHit* z = nullptr;
            for (TargetHit* c : zones)
                if (shootable(*c)) {
                    z = c;
                    break;
                }
            if (!z) {
                const bool spent = std::none_of(zones.begin(), zones.end(), [](const TargetHit* c) {
                    return c->active && c->disableOnHits != 0 && c->gameObject().activeInHierarchy();
                });
                if (spent && counter.fixedShots > 0 && idle++ > 3 * 60) {
                    ASSERT_EQ(shootAt(first + Vec3{0, 4, 0}), Shot::Fired);
                    ++shots;
                    if (spentHigh) ++*spentHigh;
                    idle = 0;
                }
                w.runFrames(1, kFrame);
                continue;
            }
            idle = 0;
            if (!drill.isShooting) break;
            const Shot shot = shootAt(*z, {0, miss, 0});
            ASSERT_NE(shot, Shot::Failed) << "shot " << shots + 1 << " at " << z->gameObject().name;
            if (shot == Shot::Gone) continue;
            ++shots;
            // the flight and the zone's booking before the next choice
            for (int i = 0; i < 60 && drill.isShooting; ++i) w.runFrames(1, kFrame);
        }
        ASSERT_FALSE(drill.isShooting) << "the drill did not end after " << shots << " shots";
        for (int i = 0; i < 30 * 60 && drill.isRunning; ++i) w.runFrames(1, kFrame);
        ASSERT_FALSE(drill.isRunning);
        career()->closeResults(true);
        if (leave) leaveLane();
    }
};

}  // namespace

TEST(WorldPlay, ACleanRunRatesFiveAndPaysTheTopMoneyARunOfMissesRatesNothing) {
    for (const SceneCases& s : scenes()) {
        SCOPED_TRACE(s.file);
        Random::seed(7);
        Play run;
        ASSERT_TRUE(run.open(std::string(s.file), s.root, s.cases.front().rack));
        ASSERT_NE(run.career(), nullptr);
        Rack holding = s.cases.front().rack;
        for (const Case& c : s.cases) {
            SCOPED_TRACE(std::string("level ") + std::to_string(c.world) + "-" + std::to_string(c.level) + " (" +
                         c.kind + ")");
            if (c.rack != holding) {
                ASSERT_TRUE(run.take(c.rack));
                holding = c.rack;
            }
            if (c.missRun) {
                DrillScript* drill = run.level(c.level);
                ASSERT_NE(drill, nullptr);
                const int before = run.money();
                run.shootOut(*drill, 4);
                if (HasFatalFailure()) return;
                EXPECT_EQ(drill->score, 0);
                EXPECT_EQ(run.money(), before);
                EXPECT_EQ(run.cell(c.world, c.level), 0);  // opened, never rated above 0
                EXPECT_LT(run.cell(c.world, c.level + 1), 0) << "the next level was opened";
            }
            DrillScript* drill = run.level(c.level);
            ASSERT_NE(drill, nullptr);
            const int before = run.money();
            int spent = 0;
            run.shootOut(*drill, 0, &spent);
            if (HasFatalFailure()) return;
            const TargetCount& counter = *drill->targetCount;
            EXPECT_LE(counter.missesBooked(), spent) << counter.shotsFired << " shots, " << counter.hitsBooked() << " hits";
            // the bottle knocked off its barrel lands on the lane's spot: that ends the drill
            if (std::string(c.kind) == "O") {
                EXPECT_EQ(spent, 0) << "the fallen bottle did not end the drill";
            }
            EXPECT_FLOAT_EQ(drill->score, 5);
            EXPECT_EQ(run.money() - before, drill->moneyArray.at(3));
            EXPECT_FLOAT_EQ(run.cell(c.world, c.level), 5);
            EXPECT_GE(run.cell(c.world, c.level + 1), 0) << "the next level stayed locked";
        }
        EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    }
}

// The level the player stands in chosen again, from the level screen or the results: each run is
// a whole drill, a run of misses rated 0 and the clean replay after it rated 5.
TEST(WorldPlay, ALevelChosenAgainInItsBoothRunsAWholeDrill) {
    struct Replay {
        const char* file;
        const char* root;
        int level;
        Rack rack;
    };
    for (const Replay& c : {Replay{"scenes/indoor_range.json", "Indoor", 5, Pistol},
                            Replay{"scenes/outdoor_range.json", "Outdoor", 1, BoltRifle}}) {
        SCOPED_TRACE(c.file);
        Random::seed(11);
        Play run;
        ASSERT_TRUE(run.open(std::string(c.file), c.root, c.rack));
        for (float miss : {4.0f, 0.0f, 0.0f}) {
            SCOPED_TRACE(miss);
            DrillScript* drill = run.level(c.level);
            ASSERT_NE(drill, nullptr);
            int spent = 0;
            run.shootOut(*drill, miss, &spent, false);
            if (HasFatalFailure()) return;
            EXPECT_GT(drill->targetCount->shotsFired, 0);
            EXPECT_FLOAT_EQ(drill->score, miss > 0 ? 0 : 5);
        }
        EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    }
}

// The missile lane as the desert's last level: the launcher from its rack, each aircraft locked by
// turning the view on it, fired at and reloaded for; three rockets, three aircraft down, rate 5 and
// pay the lane's top money, and each wreck falls from the sky. The lead is measured per physics
// step while the aircraft move per frame, so it jitters; the rockets must hit anyway.
TEST(WorldPlay, TheMissileLaneShotCleanRatesFive) {
    Random::seed(5);
    Play run;
    ASSERT_TRUE(run.open(std::string("scenes/desert_range.json"), "Desert", Launcher));
    ASSERT_NE(run.held(), nullptr);
    ASSERT_NE(run.held()->missileLauncher.get(), nullptr);
    const int level = static_cast<int>(run.registry->levels.size()) - 1;
    DrillScript* drill = run.level(level);
    ASSERT_NE(drill, nullptr);
    const int before = run.money();
    MissileLauncher* launcher = run.held()->missileLauncher.get();
    GameObject& counter = drill->targetCount->gameObject();
    std::vector<std::pair<GameObject*, float>> downed;  // each aircraft and its height when hit
    EXPECT_EQ(TargetCount::currentTargetCount, drill->targetCount.get());
    auto until = [&](auto done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            run.w.runFrames(1, kFrame);
        }
        return done();
    };
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        Transform* t = counter.transform().find("Mig" + std::to_string(i));
        ASSERT_NE(t, nullptr);
        GameObject* mig = &t->gameObject();
        ASSERT_TRUE(until([&] { return launcher->currentMissile.get() != nullptr; }, 5));
        Missile* rocket = launcher->currentMissile.get();
        ASSERT_TRUE(until([&] {
            if (rocket->target.get() == &mig->transform()) return true;
            if (!PlayerFPS::IsLooking()) PlayerFPS::LookTo(mig, 1);
            return false;
        }, 10));
        Ref<Missile> flying = rocket;
        run.tap("Mouse0");
        run.w.runFrames(2, kFrame);
        ASSERT_TRUE(flying && flying->rocketIsOn);
        ASSERT_TRUE(until([&] { return !flying; }, 12));  // destroyed after its blast
        EXPECT_FALSE(mig->activeSelf());
        EXPECT_TRUE(mig->getComponent<TargetHit>()->isExploded);
        downed.emplace_back(mig, mig->transform().position().y);
        if (i < 3) {
            run.w.runFrames(30, kFrame);
            if (!launcher->currentMissile) run.tap("R");
        }
    }
    EXPECT_EQ(drill->targetCount->shotsFired, 3);
    EXPECT_EQ(drill->targetCount->hitsBooked(), 3);
    EXPECT_EQ(drill->targetCount->missesBooked(), 0);
    ASSERT_TRUE(until([&] { return !drill->isRunning; }, 20));
    EXPECT_FLOAT_EQ(drill->score, 5);
    EXPECT_EQ(run.money() - before, drill->moneyArray.at(3));
    EXPECT_FLOAT_EQ(run.cell(5, level), 5);
    // each shot-down aircraft now hangs below its wreck, which has fallen from the sky
    for (auto& [mig, height] : downed) {
        SCOPED_TRACE(mig->name);
        Transform* wreck = mig->transform().parent();
        ASSERT_NE(wreck, nullptr);
        EXPECT_EQ(wreck->gameObject().name, "Wreck");
        EXPECT_TRUE(wreck->gameObject().activeInHierarchy());
        EXPECT_LT(wreck->position().y, height - 20);
    }
}

// The level screen's Back closes it for good: the canvas goes and the career no longer counts a
// menu screen as shown, so the game returns to play.
TEST(WorldPlay, TheLevelScreensBackClosesItAndReturnsToPlay) {
    Play run;
    ASSERT_TRUE(run.open(std::string("scenes/indoor_range.json"), "Indoor"));
    GameProgress::LevelScreen(true);
    run.w.runFrames(3, kFrame);
    ASSERT_TRUE(GameProgress::isVisible);
    Canvas* levels = run.career()->levelCanvas.get();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->gameObject().activeInHierarchy());
    EXPECT_EQ(MainControl::gameMode, 0);
    Transform* back = levels->transform().find("Back");
    ASSERT_NE(back, nullptr);
    Button* button = back->gameObject().getComponent<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->click());
    run.w.runFrames(3, kFrame);
    EXPECT_FALSE(levels->gameObject().activeInHierarchy());
    EXPECT_FALSE(GameProgress::isVisible);
    EXPECT_EQ(MainControl::gameMode, 1);
}

// The gas bottles shot with the rack's calibres as shipped: at 150 m (1,000 J) the 5.56 rifle
// explodes it and the 9 mm pistol only rings it; at 300 m (1,800 J) the 5.56 only rings it and the
// .308 explodes it. Each bottle is struck once, before any reset of its lane.
TEST(WorldPlay, GasBottlesExplodeOnlyUnderTheCalibresThatCarryTheEnergy) {
    struct Strike {
        int level;
        Rack rack;
        bool explodes;
    };
    Random::seed(3);
    Play run;
    ASSERT_TRUE(run.open(std::string("scenes/outdoor_range.json"), "Outdoor", Pistol));
    Rack holding = Pistol;
    for (const Strike& c : {Strike{6, Pistol, false}, Strike{7, Rifle, false}, Strike{6, Rifle, true},
                            Strike{7, BoltRifle, true}}) {
        SCOPED_TRACE("level 4-" + std::to_string(c.level) + ", rack " + std::to_string(c.rack));
        if (c.rack != holding) {
            ASSERT_TRUE(run.take(c.rack));
            holding = c.rack;
        }
        DrillScript* drill = run.level(c.level);
        ASSERT_NE(drill, nullptr);
        std::vector<HitSndOld*> bottle = drill->targetCount->gameObject().getComponentsInChildren<HitSndOld>(true);
        ASSERT_EQ(bottle.size(), 1u);
        const std::vector<TargetHit*> zones = Play::bestZones(*drill);
        ASSERT_EQ(zones.size(), 1u);
        const float struckBefore = bottle[0]->lastTime;
        run.raiseSights();
        ASSERT_EQ(run.shootAt(*zones[0]), Play::Shot::Fired);
        run.w.runFrames(90, kFrame);
        EXPECT_NE(bottle[0]->lastTime, struckBefore) << "the bottle was not struck";
        EXPECT_EQ(zones[0]->isExploded, c.explodes);
        run.leaveLane();
    }
}

// A calibre too weak for the gas bottle only rings it: each strike is a miss, and the drill ends
// on its rounds, rated 0, with every shot booked.
TEST(WorldPlay, StrikesTooWeakForTheGasBottleAreMissesAndItsRoundsEndTheDrill) {
    Random::seed(3);
    Play run;
    ASSERT_TRUE(run.open(std::string("scenes/outdoor_range.json"), "Outdoor", Pistol));
    Rack holding = Pistol;
    for (auto [level, rack] : {std::pair{6, Pistol}, std::pair{7, Rifle}}) {
        SCOPED_TRACE("level 4-" + std::to_string(level));
        if (rack != holding) {
            ASSERT_TRUE(run.take(rack));
            holding = rack;
        }
        DrillScript* drill = run.level(level);
        ASSERT_NE(drill, nullptr);
        const int before = run.money();
        run.shootOut(*drill, 0);
        if (HasFatalFailure()) return;
        const TargetCount& counter = *drill->targetCount;
        EXPECT_GT(counter.fixedShots, 0);
        EXPECT_EQ(counter.shotsFired, counter.fixedShots);
        EXPECT_EQ(counter.missesBooked(), counter.fixedShots);
        EXPECT_EQ(counter.hitsBooked(), 0);
        EXPECT_EQ(drill->score, 0);
        EXPECT_EQ(run.money(), before);
    }
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
}

// The lane's sign is off while the results or the level screen is up (it would show through their
// panels) and back when they close.
TEST(WorldPlay, TheLaneSignStepsAsideForTheCareerScreens) {
    Play run;
    ASSERT_TRUE(run.open(std::string("scenes/indoor_range.json"), "Indoor"));
    DrillScript* drill = run.level(1);
    ASSERT_NE(drill, nullptr);
    Transform* sign = run.registry->levels[1]->transform().find("Sign");
    ASSERT_NE(sign, nullptr);
    Canvas* canvas = sign->gameObject().getComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->enabled());
    struct Screen {
        const char* name;
        void (*open)();
        void (*close)();
    };
    for (const Screen& s : {Screen{"results", [] { GameProgress::ShowResults(1, 1, 5, 150, 3, 5); },
                                   [] { GameProgress::CloseResults(true); }},
                            Screen{"level screen", [] { GameProgress::LevelScreen(true); },
                                   [] { GameProgress::SetScreen(false); }}}) {
        SCOPED_TRACE(s.name);
        s.open();
        run.w.runFrames(2, kFrame);
        EXPECT_FALSE(canvas->enabled()) << "the sign shows through";
        s.close();
        run.w.runFrames(2, kFrame);
        EXPECT_TRUE(canvas->enabled()) << "the sign did not come back";
    }
}
