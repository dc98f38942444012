// The weapon's motion: the recoil kick and its recovery to rest, the raised clamps, aiming with the
// right button (click and hold), the field-of-view blend to the zoom and back, the look key cancelling
// the aim, and the camera control's default lens.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hud_world.h"
#include "platform/core/transform.h"
#include "weapons/wep_rot_sights.h"

using namespace tarvex;
using tarvex::test::HudWorld;

namespace {

float angleOf(Quat q) { return angleBetween(q, Quat::identity()); }

struct RecoilCase {
    const char* name;
    Vec3 rot;        ///< degrees of kick per shot (min = max)
    Vec3 pos;        ///< metres of kick per shot
    float vRecoil;   ///< scales the kick by clamp(0.25 v, 0, 1) when positive
    bool crouching;  ///< the rotation kick is halved
    float dampFactor;
};

}  // namespace

TEST(WeaponMotion, RecoilKicksAndRecoversToRest) {
    const std::vector<RecoilCase> cases = {
        {"pistol", {-6, 1, 0}, {0, 0.01f, -0.04f}, 0, false, 0.1f},
        {"light rifle, scaled by vRecoil", {-3, 0, 0}, {0, 0, -0.02f}, 1.1f, false, 0.1f},
        {"shotgun crouched", {-10, 2, 3}, {0, 0.02f, -0.08f}, 4, true, 0.1f},
        {"slow recovery", {-8, 0, 0}, {0, 0, -0.05f}, 0, false, 0.3f},
    };
    for (const RecoilCase& c : cases) {
        SCOPED_TRACE(c.name);
        HudWorld w;
        w.player->isCrouching = c.crouching;
        WeaponFPS& wep = w.hold([&](WeaponFPS& x) {
            x.headOffSet = {0.2f, -0.2f, 0.4f};
            x.recoilRotMin = x.recoilRotMax = c.rot;
            x.recoilMin = x.recoilMax = c.pos;
            x.vRecoil = c.vRecoil;
            x.dampFactor = c.dampFactor;
        });
        w.frames(60);  // glide into the raised position
        EXPECT_LT(distance(wep.transform().localPosition, wep.headOffSet), 1e-3f);

        w.script("f1 down Mouse0\nf2 up Mouse0");
        w.frames(1);
        ASSERT_EQ(w.shots(), 1);
        const float scale = c.vRecoil > 0 ? std::min(0.25f * c.vRecoil, 1.0f) : 1.0f;
        const float rotScale = scale * (c.crouching ? wep.recoilCrouchFactor : 1.0f);
        const float kick = angleOf(Quat::euler(c.rot * rotScale));
        // at most one physics step of recovery has run since the shot
        EXPECT_GT(angleOf(wep.recoilAngular), 0.5f * kick);
        EXPECT_LE(angleOf(wep.recoilAngular), kick + 1e-3f);
        EXPECT_GT(wep.recoil.length(), 0.5f * (c.pos * scale).length());

        // recovery never swings past rest: the kick only shrinks
        float last = angleOf(wep.recoilAngular);
        for (int i = 0; i < 120; ++i) {
            w.frames(1);
            const float a = angleOf(wep.recoilAngular);
            EXPECT_LE(a, last + 1e-4f) << "frame " << i;
            last = a;
        }
        EXPECT_LT(angleOf(wep.recoilAngular), 0.01f);
        EXPECT_LT(wep.recoil.length(), 1e-4f);
        EXPECT_LT(distance(wep.transform().localPosition, wep.headOffSet), 1e-3f);
        EXPECT_LT(angleOf(wep.transform().localRotation), 0.05f);
    }
}

TEST(WeaponMotion, RaisedWeaponStaysInsideItsClampsLoweredDoesNot) {
    HudWorld w;
    WeaponFPS& wep = w.hold([](WeaponFPS& x) {
        x.recoilRotMin = x.recoilRotMax = {-60, 0, 0};  // far beyond the 20 degree bound
        x.recoilMin = x.recoilMax = {0, 0, -5};         // far beyond the 2 m bound
        x.rpmFire = 1200;
        x.inactiveOffSet = {0, -3, 0};
    });
    w.script("f1 down Mouse0\nf20 up Mouse0");
    for (int i = 0; i < 40; ++i) {
        w.frames(1);
        const Vec3 p = wep.transform().localPosition;
        EXPECT_GE(p.z, -2.0f - 1e-4f);
        Vec3 e = wep.transform().localRotation.eulerAngles();
        EXPECT_LE(std::fabs(wrapAngle180(e.x)), 20.0f + 1e-2f);
    }
    EXPECT_GE(w.shots(), 4);
    // lowered: the offset below the bound is reached
    wep.setActive(false, false);
    w.frames(90);
    EXPECT_LT(wep.transform().localPosition.y, -2.9f);
}

TEST(WeaponMotion, AimingBlendsTheFieldOfViewOverFramesAndBack) {
    HudWorld w;
    WeaponFPS& wep = w.hold([](WeaponFPS& x) { x.aimFOV = 30; });
    w.frames(5);
    ASSERT_FLOAT_EQ(w.cam->fieldOfView, 60);  // the camera's own default

    // hold the right button a second: second sight, zoom in, then release ends the aim
    w.script("f1 down Mouse1\nf60 up Mouse1");
    std::vector<float> fov;
    for (int i = 0; i < 59; ++i) {
        w.frames(1);
        fov.push_back(w.cam->fieldOfView);
    }
    EXPECT_TRUE(w.player->isAiming);
    EXPECT_FLOAT_EQ(w.player->factorX, (0.25f + 1) * 0.5f);
    EXPECT_FLOAT_EQ(w.player->aimingSpeedFactor, (0.35f + 1) * 0.5f);
    EXPECT_FLOAT_EQ(fov.back(), 30);
    // blended over several frames, never jumping straight to the zoom
    int between = 0;
    for (size_t i = 0; i < fov.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(fov[i], fov[i - 1] + 1e-4f);
        }
        if (fov[i] < 60 && fov[i] > 30) ++between;
    }
    EXPECT_GE(between, 4);
    EXPECT_LE(between, 7);

    std::vector<float> back;
    for (int i = 0; i < 15; ++i) {
        w.frames(1);
        back.push_back(w.cam->fieldOfView);
    }
    EXPECT_FALSE(w.player->isAiming);
    EXPECT_FLOAT_EQ(back.back(), 60);
    EXPECT_FLOAT_EQ(w.player->factorX, 1);
    EXPECT_EQ(wep.t, 0);
}

TEST(WeaponMotion, QuickClickAimsWithTheFirstSightSecondClickEndsIt) {
    HudWorld w;
    WeaponFPS& wep = w.hold([](WeaponFPS& x) {
        x.aimFOV = 40;
        x.aimingOffSet = {0, -0.1f, 0.3f};
    });
    w.frames(5);
    w.script("f1 down Mouse1\nf6 up Mouse1");
    w.frames(30);
    EXPECT_TRUE(w.player->isAiming);
    EXPECT_FALSE(wep.firstAim);
    EXPECT_FLOAT_EQ(w.player->factorX, 0.25f);  // first sight
    EXPECT_LT(distance(wep.currentOffSet, wep.aimingOffSet), 1e-6f);
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 40);

    w.script("f1 down Mouse1\nf6 up Mouse1");
    w.frames(30);
    EXPECT_FALSE(w.player->isAiming);
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 60);
}

TEST(WeaponMotion, LookKeyWhileAimingEndsTheAim) {
    HudWorld w;
    WeaponFPS& wep = w.hold([](WeaponFPS& x) { x.aimFOV = 40; });
    w.script("f1 down Mouse1\nf3 up Mouse1\nf20 down Z");
    w.frames(10);
    ASSERT_TRUE(w.player->isAiming);
    w.frames(30);
    EXPECT_FALSE(w.player->isAiming);
    EXPECT_TRUE(wep.isLookingZ);
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 60);
}

TEST(WeaponMotion, PausedAimHoldsTheBlend) {
    HudWorld w;
    WeaponFPS& wep = w.hold([](WeaponFPS& x) { x.aimFOV = 30; });
    w.script("f1 down Mouse1");
    w.frames(3);
    w.world.time().setTimeScale(0);
    w.frames(1);  // the camera catches up with the blend it lags by a frame
    const float mid = w.cam->fieldOfView;
    ASSERT_LT(mid, 60);
    ASSERT_GT(mid, 30);
    w.frames(30);
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, mid);
    w.world.time().setTimeScale(1);
    w.frames(30);
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 30);
    EXPECT_EQ(wep.t, 1);
}

TEST(CameraControl, SetFovZeroRestoresTheDefault) {
    HudWorld w;
    EXPECT_FLOAT_EQ(CameraControl::DefaultFOV, 60);
    CameraControl::SetFOV(25);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 25);
    CameraControl::SetFOV(0);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.cam->fieldOfView, 60);
}

TEST(WepRotSights, SightTurnsWithTheViewWhileAimingAndRestsAfter) {
    HudWorld w;
    WeaponFPS& wep = w.hold([](WeaponFPS& x) { x.aimFOV = 40; });
    GameObject* sight = w.world.createObject("Sight", &wep.transform());
    sight->transform().localRotation = Quat::euler(0, 90, 0);
    sight->setActive(false);
    auto* lag = sight->addComponent<WepRotSights>();
    lag->rotateObj = &sight->transform();
    lag->rotatePoint = &sight->transform();
    sight->setActive(true);
    ASSERT_TRUE(lag->enabled());
    ASSERT_EQ(WepRotSights::current, lag);
    const Quat rest = sight->transform().localRotation;

    w.script("f1 lock\nf1 down Mouse1\nf3 up Mouse1\nf5 move 40 0\nf6 move 40 0\nf7 move 40 0");
    w.frames(8);
    ASSERT_TRUE(w.player->isAiming);
    EXPECT_GT(angleBetween(sight->transform().localRotation, rest), 1.0f);

    // the aim ends: the part is back in its rest pose
    w.script("f1 down Mouse1\nf3 up Mouse1");
    w.frames(10);
    ASSERT_FALSE(w.player->isAiming);
    EXPECT_LT(angleBetween(sight->transform().localRotation, rest), 1e-3f);

    WepRotSights::Refresh(false);
    EXPECT_FALSE(lag->enabled());
    WepRotSights::Refresh(true);
    EXPECT_TRUE(lag->enabled());
}
