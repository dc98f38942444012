// The shipped weapon templates: they load, fire through their animation controllers, flash and eject.
#include <gtest/gtest.h>

#include "platform/anim/animator_component.h"
#include "weapon_world.h"
#include "weapons/capsule.h"
#include "weapons/muzzle.h"

using namespace tarvex;
using tarvex::test::WeaponWorld;

namespace {

// Drives shipped weapon templates with scripted mouse input in a headless world and checks ammo,
// bolt state, muzzle flash and casings. Each test builds its own WeaponWorld, and spawn loads a
// template into it, stores the weapon in t.wep and equips it. A failed load or instantiate returns
// null, so callers assert on the result before using it. Input must be scripted before the frames
// that consume it are run.
WeaponFPS* spawn(WeaponWorld& t, const std::string& path) {
    Template tpl = Template::load(path);
    EXPECT_TRUE(tpl.valid()) << path;
    if (!tpl) return nullptr;
    GameObject* g = t.world.instantiate(tpl, Vec3{0, 1.5f, 0}, Quat::identity());
    if (!g) return nullptr;
    t.wep = g->getComponent<WeaponFPS>();
    t.wep->equip(false, true);
    return t.wep;
}

int countTagged(World& w, const std::string& tag) { return static_cast<int>(w.findGameObjectsWithTag(tag).size()); }

}  // namespace

TEST(WeaponTemplates, EveryTemplateLoadsWithItsAnimatorAndSensibleValues) {
    for (const char* p : {"weapons/101_pistol", "weapons/102_revolver", "weapons/103_rifle", "weapons/104_smg",
                          "weapons/105_bolt_rifle"}) {
        WeaponWorld t;
        WeaponFPS* w = spawn(t, p);
        // A null weapon ends the whole test, skipping the remaining templates, while the EXPECT
        // checks below let the loop go on.
        ASSERT_NE(w, nullptr) << p;
        EXPECT_TRUE(w->animator && w->animator->runtime()) << p;
        EXPECT_TRUE(w->projectile.valid()) << p;
        // Skips the eight characters of "weapons/", so "weapons/101_pistol" yields "101", which
        // must equal the inventory index.
        EXPECT_EQ(std::string(p).substr(8, 3), std::to_string(w->invIndex)) << p;
        EXPECT_GT(w->rpmFire, 0) << p;
        EXPECT_GT(w->pitchMin, 0) << p;
        EXPECT_LT(w->pitchMin, 1) << p;
        EXPECT_GT(w->pitchMax, 1) << p;
        EXPECT_GT(w->Ammo(), 0) << p;
    }
}

TEST(WeaponTemplates, PistolShotFlashesBrieflyAndItsCasingFliesThenExpires) {
    WeaponWorld t;
    WeaponFPS* w = spawn(t, "weapons/101_pistol");
    ASSERT_NE(w, nullptr);
    GameObject& muzzle = w->muzzle->gameObject();
    t.script("f1 down Mouse0\nf3 up Mouse0");
    t.frames(1);
    EXPECT_EQ(countTagged(t.world, "WepProjectile"), 1);
    EXPECT_TRUE(muzzle.activeSelf());
    EXPECT_TRUE(muzzle.getComponent<Muzzle>()->flash->activeSelf());
    auto casings = t.world.findObjectsOfType<Capsule>();
    ASSERT_EQ(casings.size(), 1u);
    // A Ref tests false once its object is destroyed, which the last check relies on; a raw
    // pointer would dangle.
    Ref<GameObject> casing = &casings[0]->gameObject();
    Vec3 start = casing->transform().position();
    t.frames(6);  // one frame, 0.05 s, one frame
    EXPECT_FALSE(muzzle.activeSelf());
    ASSERT_TRUE(casing);
    EXPECT_NE(casing->transform().position(), start);
    t.world.runSeconds(10.1f, 1.0f / 60);
    EXPECT_FALSE(casing);
}

TEST(WeaponTemplates, BoltRifleCyclesUntilItsAnimationReadiesTheBolt) {
    WeaponWorld t;
    WeaponFPS* w = spawn(t, "weapons/105_bolt_rifle");
    ASSERT_NE(w, nullptr);
    t.script("f1 down Mouse0\nf2 up Mouse0\nf10 down Mouse0\nf11 up Mouse0");
    t.frames(12);
    // Had the second pull fired as well, 3 rounds would be left.
    EXPECT_EQ(w->Ammo(), 4);  // the second pull came during the bolt cycle
    EXPECT_TRUE(w->isBolting);
    EXPECT_EQ(t.world.findObjectsOfType<Capsule>().size(), 0u);
    t.frames(60);  // shot 0.25 s, bolt 0.6 s: the case leaves at 0.55 s, the cycle ends at 0.85 s
    EXPECT_FALSE(w->isBolting);
    EXPECT_EQ(t.world.findObjectsOfType<Capsule>().size(), 1u);
    // Frame numbers count from this call, although 72 frames have already run.
    t.script("f1 down Mouse0\nf2 up Mouse0");
    t.frames(3);
    EXPECT_EQ(w->Ammo(), 3);
}

TEST(WeaponTemplates, AnimatorFreezesWhileTheTimeScaleIsZero) {
    WeaponWorld t;
    WeaponFPS* w = spawn(t, "weapons/105_bolt_rifle");
    ASSERT_NE(w, nullptr);
    t.script("f1 down Mouse0\nf2 up Mouse0");
    t.frames(2);
    ASSERT_TRUE(w->isBolting);
    t.world.time().setTimeScale(0);
    // Twice the 60 frames that complete the cycle once time runs again, so only the zero scale can
    // be holding the bolt.
    t.frames(120);
    EXPECT_TRUE(w->isBolting);
    t.world.time().setTimeScale(1);
    t.frames(60);
    EXPECT_FALSE(w->isBolting);
}
