// The bolt key: cycling and ejection, the delayed closing, holding the bolt back, open-bolt release,
// and the visible-rounds displays.
#include <gtest/gtest.h>

#include "weapon_world.h"
#include "weapons/ammo_visible.h"
#include "weapons/capsule.h"

using namespace tarvex;
using tarvex::test::WeaponWorld;

namespace {

// Counts live rounds and spent cases alike, since both are thrown out as objects with a Capsule.
int casings(WeaponWorld& t) { return static_cast<int>(t.world.findObjectsOfType<Capsule>().size()); }

/// A closed-bolt rifle with an extractor, spent cases and live rounds to eject.
void rifle(WeaponFPS& w) {
    // With the hammer control off, F no longer cocks or decocks, so the tests can hold it together
    // with the bolt key.
    w.allowHammer = false;
    w.ammo = 30;
    w.ammoTotal = 60;
    // The ejection point is a child of the weapon, so it moves with it.
    w.extractor = &w.gameObject().world().createObject("Extractor", &w.transform())->transform();
    w.capsule = Template::load("weapons/casings/556_case");
    w.capsuleFull = Template::load("weapons/casings/556_round");
}

}  // namespace

TEST(BoltKey, CyclingALoadedRifleEjectsALiveRoundAndChambersTheNext) {
    WeaponWorld t;
    WeaponFPS& w = t.make(rifle);
    // The key is still down after the first ten frames, so the first checks see the bolt held
    // back; the release at frame 20 falls within the twelve that follow.
    t.script("f1 down Space\nf20 up Space");
    t.frames(10);
    EXPECT_TRUE(w.isLocked);
    EXPECT_TRUE(w.isBolting);
    EXPECT_FALSE(w.isChambered);
    EXPECT_EQ(w.Ammo(), 29);
    // The ejected live round goes back to the reserve: 30 and 60 become 29 and 61, so the sum
    // stays 90.
    EXPECT_EQ(w.AmmoTotal(), 61);
    EXPECT_EQ(casings(t), 1);
    t.frames(12);
    EXPECT_FALSE(w.isLocked);
    EXPECT_FALSE(w.isBolting);
    EXPECT_TRUE(w.isChambered);
    // Ammo() includes the chambered round, so closing the bolt moves a round from magazine to
    // chamber without changing the count: 29 is now 28 and 1.
    EXPECT_EQ(w.Ammo(), 29);
}

TEST(BoltKey, QuickReleaseClosesTheBoltBoltTimeLaterAndAPressMeanwhileDoesNothing) {
    WeaponWorld t;
    // At 60 frames per second 0.25 s is 15 frames, so a release at frame 2 closes the bolt at
    // frame 17.
    WeaponFPS& w = t.make([](WeaponFPS& x) { rifle(x); x.boltTime = 0.25f; });
    t.script("f1 down Space\nf2 up Space\nf5 down Space\nf6 up Space");
    t.frames(2);
    EXPECT_TRUE(w.isLocked);
    // The closing waits as a delayed call under this name. The key is already up, yet the bolt
    // must stay back until the call runs.
    EXPECT_TRUE(w.isInvoking("endCycleBolt"));
    t.frames(10);  // the second press falls in the pending closing
    EXPECT_TRUE(w.isLocked);
    EXPECT_EQ(w.Ammo(), 29);  // only one round dumped
    t.frames(5);              // 0.25 s after the release at frame 2
    EXPECT_FALSE(w.isLocked);
    EXPECT_TRUE(w.isChambered);
    EXPECT_EQ(w.Ammo(), 29);
}

TEST(BoltKey, HoldingFLeavesTheBoltBackUntilTheWeaponIsLoweredAndRaised) {
    WeaponWorld t;
    WeaponFPS& w = t.make(rifle);
    // F goes down before Space comes up and is let go after it, so it is held at the moment of
    // release, which is what leaves the bolt back.
    t.script("f1 down Space\nf10 down F\nf12 up Space\nf14 up F");
    t.frames(16);
    EXPECT_TRUE(w.isLocked);
    EXPECT_TRUE(w.isBolting);
    // Frame numbers in a new script count from the next frame, not from the start of the world.
    t.script("f1 down Space\nf3 up Space");
    t.frames(30);
    EXPECT_TRUE(w.isLocked);  // a cycle in progress ignores the key
    EXPECT_EQ(w.Ammo(), 29);
    // The first G lowers the weapon, the second raises it, and only then is the bolt key pressed.
    t.script("f1 down G\nf2 up G\nf4 down G\nf5 up G\nf8 down Space\nf9 up Space");
    t.frames(30);
    EXPECT_TRUE(w.isActive);
    EXPECT_FALSE(w.isLocked);
    EXPECT_TRUE(w.isChambered);
    // Still 29: closing the bolt this time chambered a round without throwing another one out.
    EXPECT_EQ(w.Ammo(), 29);
}

TEST(BoltKey, BoltLockedByTheLastShotIsReleasedByTheFirstPress) {
    WeaponWorld t;
    // The single round is fired at once, and with lockBolt set the empty weapon stays open.
    WeaponFPS& w = t.make([](WeaponFPS& x) { rifle(x); x.ammo = 1; x.selectedFireMode = 1; x.lockBolt = true; });
    t.script("f1 down Mouse0\nf2 up Mouse0");
    t.frames(3);
    // Fatal on failure, because the rest of the test means nothing unless the bolt is locked.
    ASSERT_TRUE(w.isLocked);
    w.ammo = 5;  // a magazine put in by hand
    t.script("f1 down Space\nf2 up Space");
    t.frames(20);
    EXPECT_FALSE(w.isLocked);
    EXPECT_TRUE(w.isChambered);
    // All five rounds remain, so the press closed the bolt and did not start a cycle that would
    // dump a live round.
    EXPECT_EQ(w.Ammo(), 5);
}

TEST(BoltKey, ManualBoltActionKeepsTheCaseUntilCycled) {
    WeaponWorld t;
    WeaponFPS& w = t.make([](WeaponFPS& x) {
        rifle(x);
        x.ammo = 5;
        x.boltMode = true;
        // Without automatic cycling the shot leaves its case in the chamber, and the bolt key has
        // to clear it.
        x.autoCycleMode = false;
        x.lockBolt = false;
        x.selectedFireMode = 1;
        x.autoShot = false;
    });
    // The pulls are nine frames apart, more than the six that 600 rpm requires, so the rate of
    // fire is not what stops the second one.
    t.script("f1 down Mouse0\nf2 up Mouse0\nf10 down Mouse0\nf11 up Mouse0");
    t.frames(12);
    EXPECT_EQ(t.shots(), 1);  // the second pull falls on the spent case
    EXPECT_TRUE(w.isShot);
    EXPECT_EQ(casings(t), 0);
    t.script("f1 down Space\nf15 up Space");
    t.frames(16);
    // The cycle throws out the spent case, not a live round, so it costs no ammunition.
    EXPECT_EQ(casings(t), 1);
    EXPECT_FALSE(w.isShot);
    EXPECT_TRUE(w.isChambered);
    t.script("f1 down Mouse0\nf2 up Mouse0");
    t.frames(3);
    EXPECT_EQ(t.shots(), 2);
    // Two shots from five rounds leave three; the bolt cycle between them took none.
    EXPECT_EQ(w.Ammo(), 3);
}

TEST(BoltKey, OpenBoltHeldBackFiresWhenReleasedWithTheTriggerHeld) {
    WeaponWorld t;
    WeaponFPS& w = t.make([](WeaponFPS& x) {
        x.openBolt = true;
        x.extraBulletChamber = false;
        x.singleAction = false;
        x.selectedFireMode = 1;
        // With single fire as the selected mode, holding the trigger does not repeat the shot, so
        // a second one must come from the bolt.
        x.autoShot = false;
        x.ammo = 20;
    });
    // The trigger stays down past the twelve frames run here. The pull fires once, and working the
    // bolt at frames 10 and 11 fires again, taking 20 rounds to 18.
    t.script("f1 down Mouse0\nf10 down Space\nf11 up Space\nf20 up Mouse0");
    t.frames(12);
    EXPECT_EQ(t.shots(), 2);
    EXPECT_EQ(w.Ammo(), 18);
    bool logged = false;
    // The message may stand on any line of the log, so the results are combined over all of them.
    for (const auto& l : t.log) logged |= l.find("NEGLIGENT DISCHARGE!!!!") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- visible rounds -----------------------------------------------------------------------------

struct VisibleCase {
    const char* name;
    bool arrayMode, inverse;
    // A count of -1 stands for unlimited rounds.
    int ammo;
    bool chambered, locked, reloading;
    std::vector<bool> shown;  ///< list entries, or the single object
};

// Lets the test framework print a failing parameter by its name instead of as raw bytes.
void PrintTo(const VisibleCase& c, std::ostream* os) { *os << c.name; }

// The list rows fit one rule: with m the rounds besides the chambered one, entries 0 to m are
// shown. Two rounds and an empty chamber give m = 2 and three entries; one chambered round gives m
// = 0 and entry 0 alone. Zero ammo or a reload clears the list, and the inverse list shows the
// complement. The single object needs m of at least 1.
const VisibleCase kVisible[] = {
    {"ListChamberedRoundIsNotInTheMagazine", true, false, 1, true, false, false, {true, false, false}},
    {"ListPartMagazine", true, false, 2, false, false, false, {true, true, true}},
    {"ListFullShowsAll", true, false, 5, true, false, false, {true, true, true}},
    {"ListEmpty", true, false, 0, false, false, false, {false, false, false}},
    {"InverseListShowsTheMissingRounds", true, true, 1, true, false, false, {false, true, true}},
    {"ListClearedWhileReloading", true, false, 5, true, false, true, {false, false, false}},
    {"ListLockedClosedBoltCountsTheChamberRoundAsMagazine", true, false, 1, true, true, false, {true, true, false}},
    {"SingleShownWithRoundsBesidesTheChamber", false, false, 2, true, false, false, {true}},
    {"SingleHiddenWithOnlyTheChamberRound", false, false, 1, true, false, false, {false}},
    {"SingleShownWithOneRoundAndAnEmptyChamber", false, false, 1, false, false, false, {true}},
    {"SingleHiddenWhenUnlimited", false, false, -1, true, false, false, {false}},
};

class Visible : public ::testing::TestWithParam<VisibleCase> {};

TEST_P(Visible, Rounds) {
    const VisibleCase& c = GetParam();
    WeaponWorld t;
    WeaponFPS& w = t.make(nullptr);
    GameObject* holder = t.world.createObject("rounds");
    // Kept inactive until the display and the weapon state are both filled in, because enabling is
    // what triggers the refresh under test.
    holder->setActive(false);
    auto* v = holder->addComponent<AmmoVisible>();
    v->weaponFPS = &w;
    v->arrayMode = c.arrayMode;
    v->inverseArrayMode = c.inverse;
    std::vector<GameObject*> objs;
    for (size_t i = 0; i < c.shown.size(); ++i) objs.push_back(t.world.createObject("r" + std::to_string(i)));
    // A list row creates as many objects as it has expected values; a single-object row has one,
    // used directly.
    if (c.arrayMode)
        for (GameObject* o : objs) v->ammos.emplace_back(o);
    else
        v->ammoVisible = objs[0];
    // The state is written straight into the weapon and no frame is run afterwards, so the
    // weapon's own update cannot change it before the check.
    w.ammo = c.ammo;
    w.isChambered = c.chambered;
    w.isLocked = c.locked;
    w.isReloading = c.reloading;
    holder->setActive(true);  // a display updates itself when enabled
    for (size_t i = 0; i < objs.size(); ++i) EXPECT_EQ(objs[i]->activeSelf(), c.shown[i]) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Weapon, Visible, ::testing::ValuesIn(kVisible),
                         [](const ::testing::TestParamInfo<VisibleCase>& i) { return std::string(i.param.name); });

TEST(VisibleRounds, ShotsAndReloadsRefreshTheWeaponsDisplays) {
    WeaponWorld t;
    GameObject* mag = nullptr;
    AmmoVisible* v = nullptr;
    // The setup also builds the display and hands it out through the captured pointers, which are
    // null until make has run it.
    WeaponFPS& w = t.make([&](WeaponFPS& x) {
        // One round in the chamber and one in the magazine, so a single shot empties the magazine.
        x.ammo = 2;
        x.ammoTotal = 10;
        x.selectedFireMode = 1;
        x.autoShot = false;
        x.reloadTime = 0.2f;
        mag = t.world.createObject("Mag", &x.transform());
        v = x.gameObject().addComponent<AmmoVisible>();
        v->weaponFPS = &x;
        v->ammoVisible = mag;
        // Links the display to the weapon, which then refreshes it on shots and reloads.
        x.ammoVisibleMag = v;
    });
    w.updateAllAmmoVisible();
    EXPECT_TRUE(mag->activeSelf());
    t.script("f1 down Mouse0\nf2 up Mouse0");
    t.frames(3);
    EXPECT_FALSE(mag->activeSelf());  // one round left, in the chamber
    w.reload();
    // Starting the reload must not show the magazine; it reappears once the reload has finished,
    // 0.2 s or 12 frames later, well within the 30 run.
    EXPECT_FALSE(mag->activeSelf());
    t.frames(30);
    EXPECT_FALSE(w.isReloading);
    EXPECT_TRUE(mag->activeSelf());
}
