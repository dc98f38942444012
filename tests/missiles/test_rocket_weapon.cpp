// The rocket launcher weapon of the arsenal: its loaded rocket is the launcher's current missile, a
// shot launches it and leaves the launcher's queues, and every reload loads a fresh one that is
// shown and current, however many shots and reloads follow each other.
#include <gtest/gtest.h>

#include "missiles/missile.h"
#include "missiles/missile_launcher.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_slot.h"
#include "weapons/weapon_world.h"

using namespace tarvex;
using tarvex::test::WeaponWorld;

namespace {

// Holds one world with weapon 107 in a slot. held() and launcher() look the weapon up again on
// each call and give null when nothing is held, so a test that swaps weapons has to ask again.
struct RocketArsenal {
    WeaponWorld t;
    WeaponControl* wc = nullptr;

    RocketArsenal() {
        // Both flags are statics and outlive a test, so they are set before the control is
        // instantiated.
        WeaponControl::configFirstTime = true;
        WeaponControl::equipFirstTime = false;
        t.world.instantiate(Template::load("weapons/weapon_control"));
        wc = WeaponControl::current;
        t.world.createObject("Slot")->addComponent<WeaponSlot>();
        // CreateWeapon takes a position in the weapon list, not the inventory index: 107 sits at
        // position 7, which the second test passes directly.
        WeaponControl::CreateWeapon(WeaponControl::GetWepIndex(107), false);
        t.frames(20);
    }
    WeaponFPS* held() const { return wc ? wc->currentWeapon.get() : nullptr; }
    MissileLauncher* launcher() const { return held() ? held()->missileLauncher.get() : nullptr; }
    // The button is down for one frame only, and the 10 frames that follow are few enough that the
    // launched rocket still exists when the caller checks it.
    void fire() {
        t.script("f1 down Mouse0\nf2 up Mouse0");
        t.frames(10);
    }
    void reload() {
        t.script("f1 down R\nf2 up R");
        t.frames(240);
    }
};

}  // namespace

TEST(RocketWeapon, ShotsAndReloadsInARowKeepTheLoadedRocketCurrentAndShown) {
    RocketArsenal a;
    WeaponFPS* w = a.held();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->invIndex, 107);
    MissileLauncher* l = a.launcher();
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(w->currentMissile);
    EXPECT_EQ(l->currentMissile.get(), w->currentMissile.get());
    EXPECT_EQ(w->currentMissile->mode, Missile::MissileMode::Homing);
    EXPECT_EQ(w->currentMissile->targetType, Missile::TargetType::Air);
    EXPECT_EQ(w->AmmoTotal(), -1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Missile* loaded = w->currentMissile.get();
        ASSERT_NE(loaded, nullptr);
        // The weapon lets go of its rocket on firing, so this reference is taken first; it turns
        // false if the rocket is destroyed, which tells a launch from a deletion.
        Ref<Missile> flying = loaded;
        a.fire();
        ASSERT_TRUE(flying);
        EXPECT_TRUE(flying->rocketIsOn);
        EXPECT_FALSE(w->currentMissile);
        EXPECT_FALSE(l->currentMissile);
        EXPECT_FALSE(l->isActive);
        // The spent rocket must be in neither queue, or the reload below could find it there
        // instead of loading a fresh one.
        EXPECT_TRUE(l->missiles.empty());
        EXPECT_TRUE(l->missilesPool.empty());
        a.reload();
        Missile* next = w->currentMissile.get();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, loaded);
        EXPECT_TRUE(next->gameObject().activeInHierarchy());  // not pooled and hidden
        EXPECT_NEAR((next->transform().position() - w->slot->position()).length(), 0, 1e-4f);  // in the tube
        EXPECT_EQ(l->currentMissile.get(), next);
        EXPECT_TRUE(l->isActive);
        ASSERT_EQ(l->missiles.size(), 1u);
        EXPECT_EQ(l->missiles.front().get(), next);
        EXPECT_EQ(w->Ammo(), 1);
    }
}

TEST(RocketWeapon, AnEmptyLauncherTakenUpAgainHoldsNoDeadRocket) {
    RocketArsenal a;
    a.fire();
    WeaponControl::CreateWeapon(1, false);
    // The swap away and back happens with the tube empty, so taking the launcher up must neither
    // refill it nor bring back the fired rocket.
    a.t.frames(30);
    WeaponControl::CreateWeapon(7, false);
    a.t.frames(30);
    WeaponFPS* w = a.held();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->invIndex, 107);
    EXPECT_EQ(w->Ammo(), 0);
    MissileLauncher* l = a.launcher();
    ASSERT_NE(l, nullptr);
    a.t.frames(2);
    EXPECT_FALSE(l->currentMissile);
    EXPECT_TRUE(l->missiles.empty());
    a.reload();
    ASSERT_TRUE(l->currentMissile);
    EXPECT_TRUE(l->currentMissile->gameObject().activeInHierarchy());
}
