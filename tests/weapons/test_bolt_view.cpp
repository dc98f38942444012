// Space with a raised weapon works its bolt: the view keeps its pitch and the player stays on the
// ground; with the weapon lowered Space is a jump again and levels the view.
#include <gtest/gtest.h>

#include <cmath>

#include "player/player_world.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/weapon_slot.h"

using namespace tarvex;
using tarvex::test::PlayerWorld;

namespace {

/// Camera pitch in degrees, positive looking down.
float pitchOf(const Transform& camera) {
    const Vec3 f = camera.rotation() * Vec3::forward();
    return -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRad2Deg;
}

/// The player holding the shipped bolt rifle, looking down at a target below the eye.
struct BoltRifleWorld : PlayerWorld {
    WeaponFPS* wep = nullptr;
    BoltRifleWorld() {
        WeaponControl::configFirstTime = true;
        WeaponControl::equipFirstTime = false;
        world.instantiate(Template::load("weapons/weapon_control"));
        spawn();
        camera->find("WeaponSlot")->gameObject().addComponent<WeaponSlot>();
        WeaponControl::CreateWeapon(5, false);
        script("1 lock\n2 move 0 -10");
        run(100);
        wep = WeaponControl::current ? WeaponControl::current->currentWeapon.get() : nullptr;
    }
};

}  // namespace

TEST(BoltKeyView, ABoltCycleKeepsThePitchAndTheFeetOnTheGround) {
    BoltRifleWorld w;
    ASSERT_NE(w.wep, nullptr);
    ASSERT_TRUE(w.wep->boltMode);
    const float pitch = pitchOf(*w.camera);
    ASSERT_GT(pitch, 3.0f) << "the mouse did not tilt the view down";
    const float y = w.pos().y;
    const int ammo = w.wep->Ammo();

    w.script("1 down Mouse0\n2 up Mouse0\n20 down Space\n40 up Space");
    float highest = y;
    for (int i = 0; i < 120; ++i) {
        w.run(1);
        highest = std::max(highest, w.pos().y);
    }
    EXPECT_EQ(w.wep->Ammo(), ammo - 1) << "the shot was not fired";
    EXPECT_TRUE(w.wep->isChambered) << "the bolt cycle did not chamber the next round";
    EXPECT_NEAR(pitchOf(*w.camera), pitch, 0.5f);
    EXPECT_LT(highest, y + 0.01f) << "Space jumped";
}

TEST(BoltKeyView, WithTheWeaponLoweredSpaceJumpsAndLevelsTheView) {
    BoltRifleWorld w;
    ASSERT_NE(w.wep, nullptr);
    w.script("1 tap G");
    w.run(60);
    ASSERT_FALSE(w.wep->isActive);
    ASSERT_GT(pitchOf(*w.camera), 3.0f);
    const float y = w.pos().y;
    float highest = y;
    w.script("1 tap Space");
    for (int i = 0; i < 40; ++i) {
        w.run(1);
        highest = std::max(highest, w.pos().y);
    }
    w.run(100);
    EXPECT_GT(highest, y + 0.2f) << "no jump";
    EXPECT_NEAR(pitchOf(*w.camera), 0.0f, 0.5f);
}
