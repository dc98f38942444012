// The arsenal: selection into the slot, switching with kept state and rounds, shared reserves, the
// ammunition check, index lookups, stored options and presets, save records and restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "save/weapon_save_data.h"
#include "weapon_world.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_obj.h"
#include "weapons/weapon_slot.h"

using namespace tarvex;
using tarvex::test::WeaponWorld;

namespace {

/// The shipped arsenal and a weapon slot, in a world whose settings live in `settingsFile` (or memory).
struct Arsenal {
    std::unique_ptr<WeaponWorld> t;
    WeaponControl* wc = nullptr;
    WeaponSlot* slot = nullptr;

    explicit Arsenal(bool withSlot = true) {
        // Both flags are static and outlive a world, so they are reset before the new one is
        // built. Otherwise a test would start with whatever the previous one left in them.
        WeaponControl::configFirstTime = true;
        WeaponControl::equipFirstTime = false;
        t = std::make_unique<WeaponWorld>();
        build(withSlot);
    }
    void build(bool withSlot) {
        // Instantiating the template publishes the new controller in `WeaponControl::current`, so
        // the pointer is read only afterwards.
        t->world.instantiate(Template::load("weapons/weapon_control"));
        wc = WeaponControl::current;
        if (withSlot) addSlot();
    }
    // Registering a slot can itself create a weapon: if one was chosen or loaded beforehand,
    // `held()` is set as soon as this returns, with no frame in between.
    void addSlot() { slot = t->world.createObject("Slot")->addComponent<WeaponSlot>(); }
    WeaponFPS* held() const { return wc ? wc->currentWeapon.get() : nullptr; }
    // Chooses by arsenal index, not inventory number, with key mode off. At 60 frames a second the
    // 20 frames last 1/3 s, so the weapon put away is gone before the caller looks.
    void select(int index) {
        WeaponControl::CreateWeapon(index, false);
        t->frames(20);  // the put-away weapon goes 0.25 s later
    }
    // One trigger pull per shot: the button goes down on frame 1 and up on frame 2, then the
    // action has the rest of 40 frames (2/3 s) to cycle. Script frames count from the call, so
    // each round of the loop can reuse the same text.
    void fire(int shots) {
        for (int i = 0; i < shots; ++i) {
            t->script("f1 down Mouse0\nf2 up Mouse0");
            t->frames(40);
        }
    }
};

}  // namespace

TEST(Arsenal, SelectingCreatesTheWeaponInTheSlotWithItsRounds) {
    Arsenal a;
    ASSERT_NE(a.wc, nullptr);
    a.select(1);
    WeaponFPS* w = a.held();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->transform().parent(), &a.slot->transform());
    EXPECT_EQ(w->invIndex, 101);
    EXPECT_EQ(w->Ammo(), 7);
    EXPECT_EQ(w->AmmoTotal(), 42);
    EXPECT_EQ(a.wc->currentIndexProjectile, 1);
    EXPECT_TRUE(WeaponControl::IsEquipped());
    a.fire(2);
    // The count lives in the controller's list under the weapon's index: 7 rounds less two shots.
    EXPECT_EQ(a.wc->ammo[1], 5);
}

TEST(Arsenal, SwitchingKeepsEachWeaponsMechanismStateAndRounds) {
    Arsenal a;
    a.select(3);  // the select-fire rifle
    // Mode 1 is also the state to be remembered, and it makes each pull one shot, so the three
    // pulls below take 30 rounds to 27.
    a.t->script("f1 down F\nf2 up F");  // selector to single shot
    a.t->frames(3);
    ASSERT_EQ(a.held()->selectedFireMode, 1);
    a.fire(3);
    a.select(1);  // the pistol: fire it dry, its slide stays back
    a.fire(7);
    ASSERT_TRUE(a.held()->isLocked);
    ASSERT_EQ(a.held()->Ammo(), 0);
    a.select(3);
    WeaponFPS* r = a.held();
    EXPECT_EQ(r->invIndex, 103);
    EXPECT_EQ(r->selectedFireMode, 1);
    EXPECT_EQ(r->Ammo(), 27);
    EXPECT_TRUE(r->isChambered);
    a.select(1);
    WeaponFPS* p = a.held();
    EXPECT_TRUE(p->isLocked);
    EXPECT_FALSE(p->isChambered);
    EXPECT_EQ(p->Ammo(), 0);
    // Firing the pistol dry used only its loaded rounds. The reserve of 42 moves only on a reload.
    EXPECT_EQ(p->AmmoTotal(), 42);
}

TEST(Arsenal, SwitchingAwayDuringAReloadMovesNoRoundsIntoTheNextWeapon) {
    Arsenal a;
    a.select(3);
    a.fire(2);
    a.t->script("f1 down R\nf2 up R");
    a.t->frames(10);
    ASSERT_TRUE(a.held()->isReloading);
    a.select(1);
    // The wait of over 3 s is there so that a transfer still pending from the rifle's reload would
    // show up in the pistol's counts.
    a.t->frames(200);
    EXPECT_EQ(a.wc->ammo[1], 7);
    EXPECT_EQ(a.wc->ammoTotal[1], 42);
    // the animated reload had moved its rounds at once: the restarted reload is refused and the
    // weapon it had lowered comes back up
    a.select(3);
    EXPECT_FALSE(a.held()->isReloading);
    // Two shots left 28 rounds, one of them in the chamber. The reload fills the magazine to 30
    // and the chambered round stays, which makes 31.
    EXPECT_EQ(a.held()->Ammo(), 31);
    EXPECT_TRUE(a.held()->isActive);
}

TEST(Arsenal, ReselectingRaisesALoweredWeaponButNotOneReloading) {
    Arsenal a;
    a.select(3);
    a.held()->setActive(false, false);
    a.select(3);
    EXPECT_TRUE(a.held()->isActive);
    // The shot makes room in the magazine for the reload. Selecting the same index again must then
    // leave that reload running instead of raising the weapon.
    a.fire(1);
    a.held()->reload();
    a.select(3);
    EXPECT_TRUE(a.held()->isReloading);
}

TEST(Arsenal, WeaponsOfOneProjectileShareTheirReserve) {
    Arsenal a;
    a.wc->weaponsString.push_back("104_smg");  // index 8, firing projectile type 4
    // Only the loaded count gets an entry for index 8. `ammoTotal` stays at eight entries, so this
    // weapon has no reserve under its own index.
    a.wc->ammo.push_back(32);
    a.select(4);
    a.held()->reload();  // 32 of 32, open bolt: refused
    a.fire(1);
    a.held()->reload();
    a.t->frames(200);
    // The refused reload took nothing and the second replaced the one fired round, so the reserve
    // goes from 96 to 95.
    EXPECT_EQ(a.wc->ammoTotal[4], 95);
    // the copy reads the same reserve when its template says so
    a.select(8);
    // The weapon and the controller each hold a projectile index, so both are pointed at type 4
    // before the reserve is read.
    a.held()->indexProjectile = 4;
    a.wc->currentIndexProjectile = 4;
    EXPECT_EQ(a.held()->AmmoTotal(), 95);
}

TEST(Arsenal, IndexOutsideTheCountListsReadsZeroAndWritesNothing) {
    Arsenal a;
    a.wc->weaponsString.push_back("101_pistol");  // index 8: no entry in ammo or ammoTotal
    a.select(8);
    WeaponFPS* w = a.held();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Ammo(), 0);
    EXPECT_EQ(w->AmmoTotal(), 0);
    // Index 8 is one past the end of both lists. The setters must neither write there nor grow the
    // lists, so the count still reads 0 afterwards.
    w->setAmmo(5);
    w->setAmmoTotal(5);
    EXPECT_EQ(a.wc->ammo.size(), 8u);
    EXPECT_EQ(a.wc->ammoTotal.size(), 8u);
    EXPECT_EQ(w->Ammo(), 0);
}

TEST(Arsenal, CheckCurrentAmmoCountsRoundsReserveAndMagazines) {
    Arsenal a;
    a.wc->currentIndex = 3;
    // The index is set without creating a weapon, and -1 marks the projectile type as unknown, so
    // the check has to look it up and store it.
    a.wc->currentIndexProjectile = -1;
    a.wc->ammo[3] = 10;
    a.wc->ammoTotal[3] = 45;
    // A negative argument asks for that many magazines: -2 means 2 × 30 = 60 rounds, against 10
    // loaded plus 45 in reserve.
    EXPECT_FALSE(WeaponControl::CheckCurrentAmmo(-2));  // 55 < 60, read from the template
    EXPECT_EQ(a.wc->currentIndexProjectile, 3);
    // A positive argument is a plain number of rounds, and having exactly that many is enough.
    EXPECT_TRUE(WeaponControl::CheckCurrentAmmo(55));
    a.wc->ammoTotal[3] = -1;
    // A negative reserve counts as unlimited: 10 loaded rounds alone would not make up two
    // magazines.
    EXPECT_TRUE(WeaponControl::CheckCurrentAmmo(-2));
    a.wc->currentIndex = 0;
    // Index 0 is the empty hand, which has no ammunition even for a single round.
    EXPECT_FALSE(WeaponControl::CheckCurrentAmmo(1));
}

TEST(Arsenal, WeaponIndexByInventoryNumber) {
    Arsenal a;
    a.wc->weaponsString.push_back("10");   // too short to carry a three-digit id
    a.wc->weaponsString.push_back("");
    EXPECT_EQ(WeaponControl::GetWepIndex(103), 3);
    EXPECT_EQ(WeaponControl::GetWepIndex(106), 6);
    EXPECT_EQ(WeaponControl::GetWepIndex(107), 7);
    // 0 doubles as the answer for "not found", which works because index 0 holds no weapon. The
    // short entry "10" must not match the number 10.
    EXPECT_EQ(WeaponControl::GetWepIndex(10), 0);
    EXPECT_EQ(WeaponControl::GetWepIndex(999), 0);
}

TEST(Arsenal, WeaponChosenWithoutASlotAppearsFreshWhenOneRegisters) {
    Arsenal a(false);
    WeaponControl::CreateWeapon(5, false);
    EXPECT_EQ(a.held(), nullptr);
    // Without a slot the choice is only remembered. The flag marks it as pending, and the slot
    // that registers later clears it.
    EXPECT_TRUE(WeaponControl::equipFirstTime);
    a.wc->isChambered = false;  // a stale snapshot is not restored
    a.addSlot();
    ASSERT_NE(a.held(), nullptr);
    EXPECT_EQ(a.held()->invIndex, 105);
    EXPECT_TRUE(a.held()->isChambered);
    EXPECT_FALSE(WeaponControl::equipFirstTime);
}

TEST(Arsenal, KeyModeNeedsAllowKeyboardAndBadIndicesSelectNothing) {
    Arsenal a;
    WeaponControl::CreateWeapon(1, true);
    EXPECT_EQ(a.held(), nullptr);
    // One index below the list and one past its end: both are ignored, without disturbing the
    // empty hand.
    for (int bad : {-1, 99}) WeaponControl::CreateWeapon(bad, false);
    EXPECT_EQ(a.held(), nullptr);
    // A weapon is held first so that selecting 0 has something to put away.
    a.select(2);
    a.select(0);
    EXPECT_EQ(a.held(), nullptr);
    EXPECT_EQ(a.wc->currentIndex, 0);
}

TEST(Arsenal, SaveAndLoadCopyTheStateAndCounts) {
    Arsenal a;
    a.select(3);
    a.t->script("f1 down F\nf2 up F");
    a.t->frames(3);
    a.fire(4);
    WeaponSaveData d;
    a.wc->SaveData(d);
    EXPECT_EQ(d.currentIndex, 3);
    EXPECT_EQ(d.selectedFireMode, 1);
    ASSERT_TRUE(d.ammo);
    EXPECT_EQ((*d.ammo)[3], 26);
    a.fire(1);
    EXPECT_EQ((*d.ammo)[3], 26);  // the record is not the live list
    // Restart also drops the slot, which is why a new one is added below. The record is loaded
    // before that, because registering the slot builds the weapon from the loaded index, mechanism
    // state and counts.
    WeaponControl::Restart();
    a.t->frames(2);
    a.wc->LoadData(d);
    (*d.ammo)[3] = 0;
    // Loading copies as well: zeroing the record afterwards does not reach the live list.
    EXPECT_EQ(a.wc->ammo[3], 26);
    a.addSlot();
    WeaponFPS* w = a.held();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->invIndex, 103);
    EXPECT_EQ(w->selectedFireMode, 1);
    EXPECT_TRUE(w->isChambered);
    EXPECT_TRUE(w->isHammer);
    EXPECT_EQ(w->Ammo(), 26);
}

TEST(Arsenal, RestartReturnsToTheStartingCounts) {
    Arsenal a;
    a.select(1);
    a.fire(3);
    // The starting reserve here is 36, so a restart has to undo additions as well as the shots
    // fired above.
    a.wc->ammoTotal[2] = 500;  // bought
    a.wc->useWind = true;
    WeaponControl::Restart();
    EXPECT_EQ(a.wc->currentIndex, 0);
    EXPECT_EQ(a.wc->ammo[1], 7);
    EXPECT_EQ(a.wc->ammoTotal[2], 36);
    EXPECT_FALSE(a.wc->useWind);
    EXPECT_FALSE(a.wc->currentSlot);
}

TEST(Arsenal, ProjectileWithoutFactorsGivesFactorsOfOne) {
    Arsenal a;
    // A leftover from an earlier projectile, which selecting the pistol has to overwrite.
    a.wc->pointsFactor = 3;
    a.select(1);
    EXPECT_FLOAT_EQ(a.wc->pointsFactor, 1);
    EXPECT_FLOAT_EQ(a.wc->APFactor, 1);
    EXPECT_FLOAT_EQ(a.wc->DamFactor, 1);
}

TEST(Arsenal, ASecondArsenalDestroysItself) {
    Arsenal a;
    a.t->world.instantiate(Template::load("weapons/weapon_control"));
    // The second controller gets one frame to remove itself before the objects are counted. The
    // first stays current throughout.
    a.t->frames(1);
    EXPECT_EQ(WeaponControl::current, a.wc);
    EXPECT_EQ(a.t->world.findObjectsOfType<WeaponControl>().size(), 1u);
}

// ---- options ------------------------------------------------------------------------------------

struct Options : ::testing::Test {
    // The process id keeps test runs going on at the same time from sharing a settings file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("tarvex_wc_options_" + std::to_string(::getpid()) + ".json");
    void TearDown() override { std::filesystem::remove(file); }
    // Each call stands for a fresh start of the game: the static flag goes back to true and a new
    // world reads the same settings file. The caller lets the previous world go first, so only the
    // file carries anything over.
    std::unique_ptr<World> world() {
        WeaponControl::configFirstTime = true;
        auto w = std::make_unique<World>(WorldOptions{.settingsFile = file.string()});
        w->instantiate(Template::load("weapons/weapon_control"));
        return w;
    }
};

TEST_F(Options, FirstStartStoresTheDefaultsAndOffersThePresets) {
    auto w = world();
    SettingsStore& s = w->settings();
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(s.getInt("WCautoCycle", -1), 0);
    EXPECT_EQ(s.getInt("WCautoReload", -1), 0);
    EXPECT_EQ(s.getInt("WClaserPoint", -1), 1);
    EXPECT_EQ(s.getInt("WCrealBallistics", -1), 1);
    EXPECT_EQ(s.getInt("WCsightsMovement", -1), 1);
    // Storing the defaults does not count as choosing: the key stays absent and the flag true
    // until a preset is applied.
    EXPECT_FALSE(s.hasKey("WCconfigFirstTime"));
    EXPECT_TRUE(WeaponControl::configFirstTime);
}

TEST_F(Options, SettersSurviveARestartAndReachTheHeldWeapon) {
    {
        auto w = world();
        WeaponControl::current->setAutoReload(true);
        WeaponControl::current->setRealBallistics(false);
    }
    auto w = world();
    WeaponControl* wc = WeaponControl::current;
    ASSERT_NE(wc, nullptr);
    EXPECT_TRUE(wc->autoReload);
    EXPECT_FALSE(wc->realBallistics);
    EXPECT_FALSE(wc->autoCycle);
    w->createObject("Slot")->addComponent<WeaponSlot>();
    wc->createWeapon(5);
    ASSERT_TRUE(wc->currentWeapon);
    EXPECT_TRUE(wc->currentWeapon->autoReload);
    EXPECT_FALSE(wc->currentWeapon->autoCycleMode);  // the template's automatic cycling yields to the option
    // The setter reaches the weapon already in hand at once, without selecting it again.
    wc->setAutoCycle(true);
    EXPECT_TRUE(wc->currentWeapon->autoCycleMode);
}

TEST_F(Options, EachPresetIsStoredAndSurvivesARestart) {
    struct Case {
        const char* name;
        void (WeaponControl::*apply)();
        bool cycle, reload, laser, ballistics, sights;
    };
    const Case cases[] = {
        {"Simulation", &WeaponControl::setSimulation, false, false, true, true, true},
        {"Balanced", &WeaponControl::setBalanced, true, true, true, true, true},
        {"Casual", &WeaponControl::setCasual, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each preset starts without a file, so values stored by the one before cannot pass for
        // its own.
        std::filesystem::remove(file);
        {
            auto w = world();
            (WeaponControl::current->*c.apply)();
            EXPECT_FALSE(WeaponControl::configFirstTime);
        }
        auto w = world();  // a restart: the options come from the file
        const WeaponControl* wc = WeaponControl::current;
        ASSERT_NE(wc, nullptr);
        // `world()` has just set this flag to true, so false here can only come from the stored
        // settings.
        EXPECT_FALSE(WeaponControl::configFirstTime);
        EXPECT_EQ(wc->autoCycle, c.cycle);
        EXPECT_EQ(wc->autoReload, c.reload);
        EXPECT_EQ(wc->laserPoint, c.laser);
        EXPECT_EQ(wc->realBallistics, c.ballistics);
        EXPECT_EQ(wc->sightsMovement, c.sights);
        EXPECT_EQ(w->settings().getInt("WCrealBallistics", -1), c.ballistics ? 1 : 0);
    }
}

// ---- every action type reloads in full from empty -------------------------------------------------

// With automatic cycling the reload leaves a round chambered; without it the player charges the
// weapon with the bolt key (a revolver needs neither).
TEST(WeaponTemplatesReload, EveryActionTypeReloadsFromEmptyAndFiresAgain) {
    for (bool autoCycle : {true, false}) {
        for (int index = 1; index <= 6; ++index) {
            Arsenal a;
            // The option is set before the weapon is selected, because a weapon takes it over when
            // it is created.
            a.wc->autoCycle = autoCycle;
            a.select(index);
            WeaponFPS* w = a.held();
            ASSERT_NE(w, nullptr) << index;
            const std::string what = w->weaponName + (autoCycle ? " self-cycling" : " by hand");
            const int full = w->magazine;
            a.wc->ammo[static_cast<size_t>(index)] = 0;
            w->setDefault();
            a.t->frames(2);
            a.t->script("f1 down R\nf2 up R");
            a.t->frames(2);
            ASSERT_TRUE(w->isReloading) << what;
            // The loop ends with the reload, whose length differs by weapon. The limit of 600
            // frames (10 s) turns a reload that never finishes into a failed check instead of a
            // hang.
            for (int i = 0; i < 600 && w->isReloading; ++i) a.t->frames(1);
            EXPECT_FALSE(w->isReloading) << what;
            // Exactly a full magazine and not one more: the chamber was empty, so there was no
            // extra round to keep.
            EXPECT_EQ(w->Ammo(), full) << what;
            EXPECT_TRUE(w->isActive) << what;
            if (!autoCycle) {
                a.t->script("f1 down Space\nf3 up Space");
                a.t->frames(30);
            }
            a.t->script("f1 down Mouse0\nf30 up Mouse0");
            a.t->frames(40);
            // The trigger is held for about half a second, in which an automatic weapon may fire
            // several rounds, so the check only asks for fewer than full.
            EXPECT_LT(w->Ammo(), full) << what;
        }
    }
}

// ---- the weapon-giving action ----------------------------------------------------------------------

TEST(WeaponObjAction, ATriggerMessageGivesTheWeaponAfterItsWait) {
    Arsenal a;
    GameObject* rack = a.t->world.createObject("Rack");
    auto* give = rack->addComponent<WeaponObj>();
    give->wepIndex = 2;
    give->waitTime = 0.5f;
    give->runOnce = true;
    a.t->frames(2);
    rack->sendMessage("Trigger");
    a.t->frames(20);  // 1/3 s: still waiting
    EXPECT_EQ(a.held(), nullptr);
    // Together with the 20 frames before, this makes 2/3 s, past the wait of 0.5 s.
    a.t->frames(20);
    ASSERT_NE(a.held(), nullptr);
    EXPECT_EQ(a.wc->currentIndex, 2);
    a.t->frames(2);
    EXPECT_FALSE(give->enabled());  // ran once
    rack->sendMessage("Use");       // a receiver it does not listen to
    a.t->frames(40);
    EXPECT_EQ(a.wc->currentIndex, 2);
}
