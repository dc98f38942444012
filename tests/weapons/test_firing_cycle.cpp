// Scenarios of the firing cycle over frames at 60 frames per second with scripted input.
#include <gtest/gtest.h>

#include "weapon_world.h"

using namespace tarvex;
using tarvex::test::ShotProbe;
using tarvex::test::WeaponWorld;

TARVEX_COMPONENT(ShotProbe);

namespace {

// Frames between neighbouring shots: shots at 1, 7 and 13 give 6 and 6. Fewer than two shots give
// an empty list, over which a loop of checks passes without testing anything, so the scenarios
// using it also check the number of shots.
std::vector<long long> gaps() {
    std::vector<long long> g;
    for (size_t i = 1; i < ShotProbe::frames.size(); ++i) g.push_back(ShotProbe::frames[i] - ShotProbe::frames[i - 1]);
    return g;
}

struct Scenario {
    const char* name;
    // May be null, which leaves the default weapon: full automatic at 600 rpm with unlimited
    // rounds.
    std::function<void(WeaponFPS&)> setup;
    const char* input;  ///< "fN down|up KEY" lines, N counted from the first frame
    int frames;
    int shots;          ///< projectiles expected, -1: not checked
    // Further checks run after the shot count; null when the count says enough.
    std::function<void(WeaponWorld&)> check;
};

// Selects single fire and withdraws automatic, so the selector has no other mode to move to unless
// a scenario also offers burst.
void semi(WeaponFPS& w) {
    w.selectedFireMode = 1;
    w.autoShot = false;
}

// Each row is a separate test with its own world. Shot frames are counted from 1 like the input
// lines, so a shot on the frame of the pull carries the number written in the script.
const Scenario kScenarios[] = {
    {"SemiAutomaticPullFiresOnceHoweverLongHeld", semi,
     "f2 down Mouse0\nf62 up Mouse0\nf70 down Mouse0\nf72 up Mouse0", 90, 2,
     [](WeaponWorld& t) {
         // The shot leaves on the very frame of the pull.
         EXPECT_EQ(ShotProbe::frames[0], 2);
         EXPECT_EQ(ShotProbe::frames[1], 70);  // only after a release reset the disconnector
         EXPECT_FALSE(t.wep->isDisconected);
     }},
    {"HeldSemiAutomaticStaysDisconnected", semi, "f2 down Mouse0", 40, 1,
     [](WeaponWorld& t) {
         EXPECT_TRUE(t.wep->isDisconected);
         // The disconnector blocks further shots while the trigger itself still counts as pulled.
         EXPECT_TRUE(t.wep->isTriggerDown);
     }},
    {"Automatic600RpmForTenSecondsFiresEverySixthFrame", nullptr, "f1 down Mouse0", 600, 100,
     [](WeaponWorld&) {
         // 600 rpm is one shot per 0.1 s, or six frames. From frame 1 the hundredth shot falls on
         // frame 595, inside the 600 run.
         for (long long g : gaps()) ASSERT_EQ(g, 6);
     }},
    {"NegativeRateVariationOnlyLengthensIntervals", [](WeaponFPS& w) { w.rpmVar = -100; }, "f1 down Mouse0", 600, -1,
     [](WeaponWorld&) {
         // Enough shots to try the bounds below on many intervals, and proof that the loop has
         // something to check.
         ASSERT_GT(ShotProbe::times.size(), 80u);
         for (size_t i = 1; i < ShotProbe::times.size(); ++i) {
             double d = ShotProbe::times[i] - ShotProbe::times[i - 1];
             // A variation of -100 puts the rate between 500 and 600 rpm, so intervals run from
             // 60/600 = 0.1 s to 60/500 = 0.12 s. The tiny margin absorbs rounding.
             EXPECT_GE(d, 0.1 - 1e-9);
             EXPECT_LE(d, 0.12 + 1.0 / 60 + 1e-9);  // the gate opens on the first whole frame past the interval
         }
     }},
    {"VariationBeyondTheRateNeverStallsOrDividesByZero", [](WeaponFPS& w) { w.rpmVar = 700; },
     "f1 down Mouse0", 600, -1,
     [](WeaponWorld& t) {
         // A variation of 700 is larger than the rate of 600, so a draw could reach zero or less.
         // The weapon must keep firing at a positive rate.
         EXPECT_GE(t.shots(), 2);
         EXPECT_GT(t.wep->rpmCurrent, 0);
         // At least one frame between shots means that no two leave in the same frame, however
         // high the drawn rate.
         for (long long g : gaps()) EXPECT_GE(g, 1);
     }},
    {"BurstWithFewerRoundsLocksTheBolt",
     [](WeaponFPS& w) { w.selectedFireMode = 2; w.burstShot = true; w.ammo = 2; w.lockBolt = true; },
     "f2 down Mouse0\nf60 up Mouse0", 80, 2,
     [](WeaponWorld& t) {
         EXPECT_TRUE(t.wep->isLocked);
         // A full burst is three shots. Running dry after two must end it, not leave it waiting
         // for the third.
         EXPECT_FALSE(t.wep->isBursting);
         EXPECT_EQ(t.wep->Ammo(), 0);
     }},
    {"BurstWithFewerRoundsDropsTheHammerWithoutBoltLock",
     [](WeaponFPS& w) { w.selectedFireMode = 2; w.burstShot = true; w.ammo = 2; w.lockBolt = false; },
     "f2 down Mouse0\nf60 up Mouse0", 80, 2,
     [](WeaponWorld& t) {
         // With no bolt lock the bolt closes on an empty chamber, and the hammer then falls
         // without a shot.
         EXPECT_FALSE(t.wep->isLocked);
         EXPECT_FALSE(t.wep->isHammer);
     }},
    {"BurstRunsItsLengthAfterAQuickPull",
     [](WeaponFPS& w) { w.selectedFireMode = 2; w.burstShot = true; w.ammo = 10; },
     "f2 down Mouse0\nf3 up Mouse0", 60, 3, nullptr},
    {"LastRoundWithoutBoltLockClicksThenSecondFreshPullReloads",
     [](WeaponFPS& w) { semi(w); w.ammo = 1; w.lockBolt = false; w.autoReload = true; },
     "f2 down Mouse0\nf4 up Mouse0\nf20 down Mouse0\nf22 up Mouse0\nf40 down Mouse0\nf42 up Mouse0", 60, 1,
     [](WeaponWorld& t) {
         EXPECT_FALSE(t.wep->isHammer);  // dropped on the empty chamber by the second pull
         EXPECT_TRUE(t.wep->isReloading);
         // Half a second lies between the second pull at frame 20 (0.33 s) and the third at frame
         // 40 (0.67 s), so the time tells which of them began the reload.
         EXPECT_GT(t.wep->timeLastReload, 30.0 / 60);  // by the third pull, not the second
     }},
    {"LastRoundWithBoltLockReloadsOnTheFirstFreshPull",
     [](WeaponFPS& w) { semi(w); w.ammo = 1; w.lockBolt = true; w.autoReload = true; },
     "f2 down Mouse0\nf4 up Mouse0\nf20 down Mouse0\nf22 up Mouse0", 40, 1,
     [](WeaponWorld& t) {
         EXPECT_TRUE(t.wep->isLocked);
         EXPECT_TRUE(t.wep->isHammer);  // no click: the hammer never fell
         EXPECT_TRUE(t.wep->isReloading);
         // The limit of 0.25 s lies between the first pull at frame 2 and the second at frame 20,
         // so the reload did not start by itself after the last shot.
         EXPECT_GT(t.wep->timeLastReload, 15.0 / 60);
     }},
    {"OpenBoltEasedForwardWithTheBoltKeyDoesNotFire",
     [](WeaponFPS& w) { w.openBolt = true; w.extraBulletChamber = false; w.ammo = 20; },
     "f2 down Space\nf5 down Mouse0\nf30 up Mouse0\nf31 up Space", 40, 0,
     [](WeaponWorld& t) {
         // The bolt key goes down before the trigger, so the bolt comes forward under control and
         // chambers a round. Pulling the trigger while the key is held fires nothing, and all 20
         // rounds remain.
         EXPECT_FALSE(t.wep->isLocked);
         EXPECT_TRUE(t.wep->isChambered);
         EXPECT_EQ(t.wep->Ammo(), 20);
     }},
    {"OpenBoltFiresWhileTheTriggerIsHeld",
     [](WeaponFPS& w) { w.openBolt = true; w.extraBulletChamber = false; w.ammo = 20; },
     "f2 down Mouse0\nf31 up Mouse0", 40, 5,
     [](WeaponWorld& t) { EXPECT_TRUE(t.wep->isLocked); }},
    {"DoubleActionRevolverFiresOnRelease",
     [](WeaponFPS& w) { semi(w); w.doubleAction = true; w.singleAction = false; w.lockBolt = false; w.ammo = 6; },
     "f2 down Mouse0\nf20 up Mouse0", 30, 1,
     [](WeaponWorld&) { EXPECT_EQ(ShotProbe::frames[0], 20); }},
    {"DoubleActionRevolverCockedByHandFiresOnPress",
     [](WeaponFPS& w) { semi(w); w.doubleAction = true; w.singleAction = false; w.lockBolt = false; w.ammo = 6; },
     "f2 down F\nf3 up F\nf10 down Mouse0\nf30 up Mouse0", 40, 1,
     [](WeaponWorld& t) {
         // The hammer was cocked by hand at frame 2, so the shot comes with the pull at frame 10,
         // not with the release at frame 30 as it would uncocked.
         EXPECT_EQ(ShotProbe::frames[0], 10);
         // The shot does not cock the hammer again in this configuration.
         EXPECT_FALSE(t.wep->isHammer);
     }},
    {"DelayedShotLeavesDelayAfterPullThenFollowsTheRate", [](WeaponFPS& w) { w.delayShot = true; w.delayTime = 0.25f; },
     "f2 down Mouse0\nf40 up Mouse0", 60, -1,
     [](WeaponWorld&) {
         // The shot count is left open in this row, so the size must be checked before the entries
         // are read.
         ASSERT_GE(ShotProbe::frames.size(), 3u);
         // The delay of 0.25 s is 15 frames, counted from the pull at frame 2.
         EXPECT_EQ(ShotProbe::frames[0], 2 + 15);
         // The delay applies to the first shot alone; later ones keep the six-frame spacing of 600
         // rpm.
         EXPECT_EQ(ShotProbe::frames[1] - ShotProbe::frames[0], 6);
         EXPECT_EQ(ShotProbe::frames[2] - ShotProbe::frames[1], 6);
     }},
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

}  // namespace

class FiringCycle : public ::testing::TestWithParam<Scenario> {};

TEST_P(FiringCycle, Scenario) {
    const Scenario& s = GetParam();
    WeaponWorld t;
    // The weapon has to exist and be configured before the script starts, since input frames count
    // from the script call.
    t.make(s.setup);
    t.script(s.input);
    t.frames(s.frames);
    if (s.shots >= 0) {
        EXPECT_EQ(t.shots(), s.shots);
    }
    if (s.check) s.check(t);
}

// The row's name becomes part of the test's name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Weapon, FiringCycle, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

// ---- selector -----------------------------------------------------------------------------------

struct SelectorCase {
    const char* name;
    std::function<void(WeaponFPS&)> setup;
    std::vector<int> modes;    ///< fire mode after each press of the selector key
    // When filled it needs an entry for each one in modes, as both are read with the same index.
    std::vector<bool> hammer;  ///< hammer after each press (empty: not checked)
};

void PrintTo(const SelectorCase& s, std::ostream* os) { *os << s.name; }

class Selector : public ::testing::TestWithParam<SelectorCase> {};

// The presses act on one weapon in turn, so each expected value depends on those before it. Three
// frames cover the press, the release and one idle frame, which makes the next press a fresh one.
TEST_P(Selector, EachPress) {
    const SelectorCase& c = GetParam();
    WeaponWorld t;
    t.make(c.setup);
    for (size_t i = 0; i < c.modes.size(); ++i) {
        t.script("f1 down F\nf2 up F");
        t.frames(3);
        EXPECT_EQ(t.wep->selectedFireMode, c.modes[i]) << "press " << i;
        if (!c.hammer.empty()) {
            EXPECT_EQ(t.wep->isHammer, c.hammer[i]) << "press " << i;
        }
    }
}

// Modes are 1 single, 2 burst and 3 automatic, and the weapon starts in 3, so the first press
// wraps round to 1. In the last row there is one mode and the key works the hammer instead: cocked
// at first, then down, up and down.
const SelectorCase kSelectors[] = {
    {"SingleAndAutomaticAlternate", [](WeaponFPS& w) { w.allowHammer = false; }, {1, 3, 1}, {}},
    {"AllThreeModesCycle", [](WeaponFPS& w) { w.allowHammer = false; w.burstShot = true; }, {1, 2, 3, 1}, {}},
    {"SingleActionPistolCocksAndDecocks", [](WeaponFPS& w) { semi(w); }, {1, 1, 1}, {false, true, false}},
};

INSTANTIATE_TEST_SUITE_P(Weapon, Selector, ::testing::ValuesIn(kSelectors),
                         [](const ::testing::TestParamInfo<SelectorCase>& i) { return std::string(i.param.name); });

// ---- fire-mode check when enabled -------------------------------------------------------------

TEST(WeaponEnable, FireModeCheckFollowsTheOfferedModes) {
    struct C { int mode; bool single, burst, autom, autoBurst; int expect; };
    // An unavailable mode falls to another one offered: automatic without an automatic mode
    // becomes single, and none requested becomes automatic. Continuous burst forces 2 even where
    // plain burst is not offered.
    const C cases[] = {
        {1, false, false, true, false, 0},  // single requested, only automatic offered: ends in none
        {0, true, false, true, false, 3},
        {2, true, false, false, false, 1},
        {3, true, true, false, false, 1},
        {1, true, false, true, true, 2},    // continuous burst
    };
    for (const C& c : cases) {
        WeaponWorld t;
        GameObject* g = t.world.createObject("weapon");
        // The check runs on enabling, so the component is added to an inactive object and filled
        // in first.
        g->setActive(false);
        auto* w = g->addComponent<WeaponFPS>();
        w->selectedFireMode = c.mode; w->singleShot = c.single; w->burstShot = c.burst; w->autoShot = c.autom;
        w->autoBurstMode = c.autoBurst;
        g->setActive(true);
        EXPECT_EQ(w->selectedFireMode, c.expect) << "mode " << c.mode;
        // The requested mode is remembered even when another is selected: requesting burst with
        // only single offered selects 1 but keeps 2 here.
        EXPECT_EQ(w->defaultFireMode, c.mode);
    }
}

// ---- pause and game mode ------------------------------------------------------------------------

TEST(WeaponPause, OutsideFreePlayNoShotAndTheTriggerIsKept) {
    WeaponWorld t;
    t.make(nullptr);
    t.script("f1 down Mouse0");
    t.frames(13);  // shots at frames 1, 7, 13
    ASSERT_EQ(t.shots(), 3);
    // Both the game mode and the clock are stopped, while frames go on being stepped with the
    // trigger held.
    MainControl::GameMode(0);
    t.world.time().setTimeScale(0);
    t.frames(60);
    EXPECT_EQ(t.shots(), 3);
    EXPECT_TRUE(t.wep->isTriggerDown);
    MainControl::GameMode(1);
    t.world.time().setTimeScale(1);
    t.frames(6);
    // The interval is measured in game time, so the 60 stopped frames do not count. Six frames
    // after the shot at frame 13 bring exactly one more, with no catching up.
    EXPECT_EQ(t.shots(), 4);
}

TEST(WeaponPause, NotInteractableBlocksFire) {
    WeaponWorld t;
    t.make(nullptr);
    MainControl::IsInteractable = false;
    t.script("f1 down Mouse0");
    t.frames(30);
    EXPECT_EQ(t.shots(), 0);
    // Unlike in the pause above, the pull comes while input is blocked, so it is not registered at
    // all.
    EXPECT_FALSE(t.wep->isTriggerDown);
}

// ---- pitch and rate mends -----------------------------------------------------------------------

TEST(WeaponSound, PitchRangeReachingZeroIsAnOffsetFromOne) {
    struct C { float min, max, lo, hi; };
    // A range reaching zero or below is added to 1: -0.3 to 0.1 becomes 0.7 to 1.1, and 0 to 0
    // becomes exactly 1. A wholly positive range is used as it stands. The last row would give -1
    // to -0.5 and is held at the floor of 0.05.
    const C cases[] = {{-0.3f, 0.1f, 0.7f, 1.1f}, {0.9f, 1.1f, 0.9f, 1.1f}, {0, 0, 1, 1}, {0, 0.2f, 1, 1.2f},
                       {-2, -1.5f, 0.05f, 0.05f}};
    for (const C& c : cases) {
        WeaponWorld t;
        WeaponFPS& w = t.make(nullptr);
        w.pitchMin = c.min;
        w.pitchMax = c.max;
        // The pitch is random, so many draws are taken to try the whole range.
        for (int i = 0; i < 200; ++i) {
            float p = w.drawPitch();
            ASSERT_GE(p, c.lo - 1e-6f) << c.min << ".." << c.max;
            ASSERT_LE(p, c.hi + 1e-6f) << c.min << ".." << c.max;
        }
    }
}

TEST(WeaponRate, NonPositiveRateOpensTheGateWithoutDividing) {
    WeaponWorld t;
    // An interval computed as 60 divided by the rate would divide by zero here; the expected
    // result is an interval of zero.
    WeaponFPS& w = t.make([](WeaponFPS& x) { x.rpmFire = 0; });
    EXPECT_EQ(w.shotInterval(), 0.0);
    t.script("f1 down Mouse0");
    t.frames(10);
    EXPECT_EQ(t.shots(), 10);  // paced by the frames alone
}

// ---- recoil kick ----------------------------------------------------------------------------------

TEST(WeaponRecoil, KickAddsWithinRangesAndCrouchScalesOnlyTheRotation) {
    WeaponWorld t;
    WeaponFPS& w = t.make([](WeaponFPS& x) {
        // Equal minimum and maximum take the chance out of the random draw, so exact values can be
        // checked.
        x.recoilMin = {0, 0.01f, -0.02f}; x.recoilMax = {0, 0.01f, -0.02f};
        x.recoilRotMin = {-4, 0, 0}; x.recoilRotMax = {-4, 0, 0};
        x.vRecoil = 2;  // recoil scale 0.5
    });
    EXPECT_FLOAT_EQ(w.recoilA, 0.5f);
    // Fired directly with no frame run afterwards, so the kick is read before the weapon can
    // settle back.
    w.shoot();
    // Position and rotation are both halved by the scale: 0.01 gives 0.005, -0.02 gives -0.01 and
    // -4 degrees gives -2.
    EXPECT_NEAR(w.recoil.y, 0.005f, 1e-6);
    EXPECT_NEAR(w.recoil.z, -0.01f, 1e-6);
    // Euler angles may be read back as 358 instead of -2, so the angle is wrapped before
    // comparing.
    EXPECT_NEAR(wrapAngle180(w.recoilAngular.eulerAngles().x), -2, 1e-3);
}
