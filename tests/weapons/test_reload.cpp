// Reload scenarios over frames: refusals, the transfer from the reserve, the chamber round, the bolt
// settling after an empty reload, tube reloads round by round with break-off, and the sounds.
#include <gtest/gtest.h>

#include "platform/anim/animator_component.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_voice.h"
#include "weapon_world.h"

using namespace tarvex;
using tarvex::test::WeaponWorld;

namespace {

struct ReloadCase {
    const char* name;
    std::function<void(WeaponFPS&)> setup;  ///< on a closed-bolt 30-round rifle with a timed 1 s reload
    bool accepted;
    int ammo, reserve;  ///< after the reload has finished
    bool chambered;
};

void rifle(WeaponFPS& w) {
    w.magazine = 30;
    w.reloadTime = 1;
    w.allowHammer = false;
}

const ReloadCase kReloads[] = {
    {"FullMagazineEmptyChamberRefusedSilently",
     [](WeaponFPS& w) { rifle(w); w.ammo = 30; w.ammoTotal = 60; w.isChambered = false; }, false, 30, 60, false},
    {"TopUpWithAChamberedRoundEndsAtMagazinePlusOne",
     [](WeaponFPS& w) { rifle(w); w.ammo = 29; w.ammoTotal = 60; }, true, 31, 58, true},
    {"SmallReserveGoesInWhole",
     [](WeaponFPS& w) { rifle(w); w.ammo = 5; w.ammoTotal = 10; }, true, 15, 0, true},
    {"UnlimitedReserveFillsAndStaysUnlimited",
     [](WeaponFPS& w) { rifle(w); w.ammo = 12; w.ammoTotal = -1; }, true, 31, -1, true},
    {"EmptyWeaponFillsToTheMagazineAndChambersOnTheReleasedBolt",
     [](WeaponFPS& w) { rifle(w); w.ammo = 0; w.ammoTotal = 100; w.isChambered = false; }, true, 30, 70, true},
    {"EmptyChamberAfterAPartMagazineGetsNoExtraRound",
     [](WeaponFPS& w) { rifle(w); w.ammo = 10; w.ammoTotal = 100; w.isChambered = false; }, true, 30, 80, true},
    // an over-full weapon: the transfer never takes the whole reserve in to make it fuller still
    {"OverFullWeaponTakesNothing",
     [](WeaponFPS& w) { rifle(w); w.ammo = 32; w.ammoTotal = 5; w.isChambered = false; }, true, 32, 5, true},
    {"NoExtraChamberRefusesAFullMagazine",
     [](WeaponFPS& w) { rifle(w); w.extraBulletChamber = false; w.ammo = 30; w.ammoTotal = 5; }, false, 30, 5, true},
    {"OpenBoltWithoutExtraChamberFillsToTheMagazine",
     [](WeaponFPS& w) { w.openBolt = true; w.extraBulletChamber = false; w.singleAction = false; w.magazine = 32;
                        w.ammo = 10; w.ammoTotal = 96; }, true, 32, 74, false},
    {"BoltActionWithASpentCaseFillsOnlyTheMagazine",
     [](WeaponFPS& w) { w.boltMode = true; w.autoCycleMode = false; w.magazine = 5; w.ammo = 2; w.ammoTotal = 20;
                        w.selectedFireMode = 1; w.autoShot = false; },
     true, 5, 17, true},
};

void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class Reload : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(Reload, Transfer) {
    const ReloadCase& c = GetParam();
    WeaponWorld t;
    WeaponFPS& w = t.make(nullptr);
    c.setup(w);
    if (w.boltMode) {  // a spent case left by a shot without automatic cycling
        w.isChambered = true;
        w.isShot = true;
    }
    w.reload();
    EXPECT_EQ(w.isReloading, c.accepted);
    t.frames(120);  // 1 s, one frame, 0.6 s of bolt settling
    EXPECT_FALSE(w.isReloading);
    EXPECT_TRUE(w.isActive);
    EXPECT_EQ(w.Ammo(), c.ammo);
    EXPECT_EQ(w.AmmoTotal(), c.reserve);
    if (!w.openBolt) {
        EXPECT_EQ(w.isChambered, c.chambered);
        EXPECT_FALSE(w.isLocked);
    }
}

INSTANTIATE_TEST_SUITE_P(Weapon, Reload, ::testing::ValuesIn(kReloads),
                         [](const ::testing::TestParamInfo<ReloadCase>& i) { return std::string(i.param.name); });

TEST(ReloadRules, EmptyReserveForcesTheOutOfAmmoMessageAndRefuses) {
    WeaponWorld t;
    WeaponFPS& w = t.make([](WeaponFPS& x) { x.ammo = 3; x.ammoTotal = 0; });
    w.showOutOfAmmo(false);  // a message a moment ago: the next one would wait 30 s
    t.frames(60);
    const double before = w.lastAmmoMsg;
    t.script("f1 down R\nf2 up R");
    t.frames(3);
    EXPECT_FALSE(w.isReloading);
    EXPECT_GT(w.lastAmmoMsg, before);
    EXPECT_EQ(w.Ammo(), 3);
}

TEST(ReloadRules, RefusedOutsideFreePlayOrWithoutFireMode) {
    for (int mode : {0, 2}) {
        WeaponWorld t;
        WeaponFPS& w = t.make([](WeaponFPS& x) { x.ammo = 3; x.ammoTotal = 30; });
        MainControl::GameMode(mode == 0 ? 1 : mode);
        if (mode == 0) w.selectedFireMode = 0;
        w.reload();
        EXPECT_FALSE(w.isReloading) << mode;
    }
}

TEST(ReloadRules, ReloadKeyNeedsHalfASecondSinceTheLastReload) {
    WeaponWorld t;
    WeaponFPS& w = t.make([](WeaponFPS& x) { x.ammo = 3; x.ammoTotal = 300; x.reloadTime = 0.1f; });
    t.script("f1 down R\nf2 up R");
    t.frames(2);
    ASSERT_TRUE(w.isReloading);
    t.frames(10);
    ASSERT_FALSE(w.isReloading);
    w.ammo = 3;
    t.script("f1 down R\nf2 up R");  // 0.2 s after the last reload began
    t.frames(2);
    EXPECT_FALSE(w.isReloading);
    t.frames(20);
    t.script("f1 down R\nf2 up R");
    t.frames(2);
    EXPECT_TRUE(w.isReloading);
}

// ---- the empty weapon's bolt ------------------------------------------------------------------

TEST(ReloadBolt, EmptyLockBoltWeaponReleasesItsBoltHalfASecondAfterTheRaise) {
    WeaponWorld t;
    WeaponFPS& w = t.make([](WeaponFPS& x) { x.ammo = 0; x.ammoTotal = 90; x.reloadTime = 1; x.lockBolt = true; });
    EXPECT_FALSE(w.isChambered);
    w.reload();
    EXPECT_TRUE(w.isLocked);  // pulled back before the magazine change
    t.frames(61);             // 1 s, then raised
    EXPECT_TRUE(w.isActive);
    EXPECT_TRUE(w.isReloading);
    EXPECT_TRUE(w.isLocked);
    t.frames(31);  // the bolt runs forward 0.5 s later
    EXPECT_FALSE(w.isLocked);
    t.frames(8);
    EXPECT_FALSE(w.isReloading);
    EXPECT_TRUE(w.isChambered);
    EXPECT_TRUE(w.isHammer);
}

TEST(ReloadBolt, WithoutSelfCyclingTheBoltStaysBackForThePlayer) {
    WeaponWorld t;
    WeaponFPS& w = t.make([](WeaponFPS& x) { x.ammo = 0; x.ammoTotal = 90; x.autoCycleMode = false; });
    w.setLocked(true);  // held back by hand
    w.reload();
    t.frames(120);
    EXPECT_FALSE(w.isReloading);
    EXPECT_TRUE(w.isLocked);
    EXPECT_FALSE(w.isChambered);
    EXPECT_EQ(w.Ammo(), 30);
    t.script("f1 down Space\nf2 up Space");  // the press releases the locked bolt onto a round
    t.frames(3);
    EXPECT_FALSE(w.isLocked);
    EXPECT_TRUE(w.isChambered);
    EXPECT_EQ(w.Ammo(), 30);
}

// ---- tube reloads -------------------------------------------------------------------------------

struct Tube : ::testing::Test {
    WeaponWorld t;
    WeaponFPS* w = nullptr;
    void SetUp() override {
        w = &t.make([](WeaponFPS& x) {
            x.boltMode = true;
            x.lockBolt = false;
            x.magazine = 6;
            x.selectedFireMode = 1;
            x.autoShot = false;
            x.allowHammer = false;
            x.waitAnimReload = true;
            auto* a = x.gameObject().addComponent<AnimatorComponent>();
            a->setController(AnimatorController::loadAsset("anim/shotgun_pump"));
            x.animator = a;
        });
    }
    /// Steps until `pred` holds (at most `limit` frames); the frames taken.
    int until(const std::function<bool()>& pred, int limit = 600) {
        int n = 0;
        while (!pred() && n < limit) {
            t.frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(Tube, LoadsRoundByRoundAndTakesItsAuthoredTime) {
    w->ammo = 2;
    w->ammoTotal = 10;
    w->reload();
    EXPECT_EQ(w->reloadCycles, 5);  // four to the tube and the chamber's extra round
    EXPECT_EQ(w->Ammo(), 7);
    int frames = until([&] { return !w->waitReloading; });
    // 0.35 s to open, 0.45 s per shell up to the last shell's event (0.4 s into its loop)
    EXPECT_NEAR(frames / 60.0, 0.35 + 0.45 * 4 + 0.4, 0.12);
    until([&] { return !w->isReloading; });
    EXPECT_EQ(w->Ammo(), 7);
    EXPECT_EQ(w->AmmoTotal(), 5);
    EXPECT_TRUE(w->isChambered);
    EXPECT_FALSE(w->isShot);
}

TEST_F(Tube, TriggerStopsTheReloadAtTheNextShellAndTheRestGoBack) {
    w->ammo = 0;
    w->isChambered = false;
    w->ammoTotal = 10;
    w->reload();
    ASSERT_EQ(w->reloadCycles, 6);
    until([&] { return w->reloadCycles == 4; });  // two shells in
    t.script("f1 down R\nf2 up R");
    t.frames(2);
    EXPECT_TRUE(w->breakReload);
    until([&] { return !w->isReloading; });
    EXPECT_EQ(w->Ammo(), 3);  // the third shell's event ends it
    EXPECT_EQ(w->AmmoTotal(), 7);
    EXPECT_TRUE(w->isChambered);  // the empty gun's action ran forward onto a shell
    EXPECT_FALSE(w->isLocked);
}

TEST_F(Tube, TheStartingPressIsNotABreakRequest) {
    w->ammo = 4;
    w->ammoTotal = 10;
    t.script("f1 down R\nf2 up R");
    t.frames(2);
    ASSERT_TRUE(w->isReloading);
    until([&] { return !w->isReloading; });
    EXPECT_EQ(w->Ammo(), 7);
    EXPECT_EQ(w->AmmoTotal(), 7);
}

TEST(ReloadAnim, WithoutAnAnimatorAnAnimatedReloadDoesNotHang) {
    WeaponWorld t;
    WeaponFPS& w = t.make([](WeaponFPS& x) { x.waitAnimReload = true; x.ammo = 3; x.ammoTotal = 30; });
    w.reload();
    t.frames(10);
    EXPECT_FALSE(w.isReloading);
    EXPECT_EQ(w.Ammo(), 31);
}

// ---- sounds on the weapon's source --------------------------------------------------------------

TEST(WeaponSounds, ShotAndReloadPlayOnTheWeaponsSource) {
    WeaponWorld t;
    auto shot = AudioClip::load("sounds/shot_rifle_556.wav");
    auto mag = AudioClip::load("sounds/mag_in.wav");
    ASSERT_TRUE(shot && mag);
    WeaponFPS& w = t.make([&](WeaponFPS& x) {
        x.audioSource = x.gameObject().addComponent<AudioSource>();
        x.audioSource->playOnAwake = false;
        x.shotSnd = shot;
        x.reloadSnd = mag;
        x.ammo = 10;
        x.ammoTotal = 30;
        x.pitchMin = 0.9f;
        x.pitchMax = 1.1f;
    });
    t.script("f1 down Mouse0\nf2 up Mouse0");
    t.frames(2);
    EXPECT_TRUE(w.audioSource->isClipPlaying(shot));
    EXPECT_FALSE(w.audioSource->isClipPlaying(mag));
    w.reload();
    EXPECT_TRUE(w.audioSource->isClipPlaying(mag));
    EXPECT_FLOAT_EQ(w.audioSource->pitch, 1);
}

}  // namespace
