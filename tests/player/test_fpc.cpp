/*
 * Runs the player on scripted keys, in steps of 0.02 s, and checks the positions, sounds, camera
 * and field of view that result. Most tests spawn the player template, which also lets it settle
 * for 50 frames, then hand over a script whose frame numbers count from that moment, and run far
 * enough for the keys to take effect. The last test loads whole scenes and steps the world itself,
 * so it resets the static state that PlayerWorld would otherwise reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_voice.h"
#include "player/camera_effects.h"
#include "player_world.h"
#include "scripting/audio_obj.h"

using namespace tarvex;
using tarvex::test::kDt;
using tarvex::test::PlayerWorld;

TEST(PlayerTemplate, BuildsTheBodyWithCameraAndWeaponSlot) {
    PlayerWorld w;
    w.spawn();
    ASSERT_NE(w.fpc, nullptr);
    ASSERT_NE(w.pfps, nullptr);
    ASSERT_NE(w.camera, nullptr);
    EXPECT_NE(w.player->getComponent<CharacterController>(), nullptr);
    EXPECT_EQ(w.camera->gameObject().tag, "MainCamera");
    EXPECT_NE(w.camera->find("WeaponSlot"), nullptr);
    EXPECT_EQ(PlayerFPS::selectedPlayer, w.pfps);
    EXPECT_TRUE(w.pfps->playerActive);
    EXPECT_NE(w.pfps->playerSnd.get(), nullptr);
    EXPECT_EQ(w.fpc->m_FootstepSounds.size(), 4u);
    EXPECT_TRUE(w.player->getComponent<CharacterController>()->isGrounded());
    EXPECT_NEAR(w.camera->localPosition.y, 0.8f, 1e-4f);
    // Setting up the field-of-view kick can fail with an error, as the CameraEffects test shows;
    // the template must start without such a line in the log.
    for (const auto& l : w.log) EXPECT_EQ(l.find("FOVKick"), std::string::npos) << l;
}

// Speeds with the defaults: walking 10, running 20, crouched 3, crouched running 6.5 m/s, each then
// scaled by the factors the weapon writes.
TEST(PlayerMovement, WalksTheAuthoredDistanceForEachGait) {
    struct Case {
        const char* name;
        bool run, crouch, aiming;
        float aimingFactor;
        float expected;  // m/s
    };
    const Case cases[] = {
        {"walk", false, false, false, 1, 10},
        {"run", true, false, false, 1, 20},
        {"crouch", false, true, false, 1, 3},
        {"crouch run", true, true, false, 1, 6.5f},
        {"walk aiming", false, false, true, 0.5f, 5},
    };
    // A new world for each case, so no held key, crouch or speed factor carries over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w;
        w.spawn();
        w.pfps->isAiming = c.aiming;
        w.pfps->aimingSpeedFactor = c.aimingFactor;
        // Keys that go down stay down for the whole case, while crouching is a toggle and needs a
        // tap.
        std::string lines = "1 down W\n";
        if (c.run) lines += "1 down LeftShift\n";
        if (c.crouch) lines += "1 tap LeftControl\n";
        w.script(lines);
        w.run(30);  // input ramps to 1 within 10 frames
        EXPECT_FLOAT_EQ(w.fpc->speed, c.expected);
        const Vec3 a = w.pos();
        w.run(100);  // 2 s
        const Vec3 b = w.pos();
        // Allows 2 % of the distance plus 5 cm: walking covers 20 m in 2 s, give or take 0.45 m.
        EXPECT_NEAR(b.z - a.z, 2 * c.expected, 0.02f * 2 * c.expected + 0.05f);
        EXPECT_NEAR(b.x - a.x, 0, 0.01f);
        EXPECT_NEAR(b.y, a.y, 0.02f);
        EXPECT_EQ(w.pfps->isCrouching, c.crouch);
        EXPECT_EQ(w.pfps->isRunning, c.run);
        EXPECT_TRUE(w.pfps->isMoving);
    }
}

TEST(PlayerMovement, ReversingCutsToAQuarterThenRampsAtMostATenthPerFrame) {
    PlayerWorld w;
    w.spawn();
    w.script("1 down W\n30 up W\n30 down S");
    w.run(29);
    EXPECT_FLOAT_EQ(w.fpc->moveInput.y, 1);
    // W goes up and S goes down in this same frame, so the input reverses without passing through
    // a frame of no keys.
    w.run(1);
    // cut to 0.25, then at most 0.1 toward -1
    EXPECT_LT(w.fpc->moveInput.y, 0.25f);
    EXPECT_GE(w.fpc->moveInput.y, 0.15f - 1e-5f);
    float last = w.fpc->moveInput.y;
    for (int i = 0; i < 30; ++i) {
        w.run(1);
        const float now = w.fpc->moveInput.y;
        // From 0.15, for example, the cut gives 0.0375, and the step of at most 0.1 ends no lower
        // than -0.0625. Below zero there is no cut, just the step.
        const float from = last > 0 ? last * 0.25f : last;  // cut again while still forward
        EXPECT_LE(now, from);
        EXPECT_GE(now, from - 0.1f - 1e-5f);
        EXPECT_GE(now, -1);
        last = now;
    }
    EXPECT_FLOAT_EQ(last, -1);
}

TEST(PlayerMovement, DiagonalInputHasLengthOne) {
    PlayerWorld w;
    w.spawn();
    w.script("1 down W\n1 down D");
    w.run(40);
    // W and D together would give a length of about 1.41 and a walk of 14 m in the second measured
    // below, instead of 10.
    EXPECT_NEAR(w.fpc->moveInput.length(), 1, 1e-5f);
    const Vec3 a = w.pos();
    w.run(50);
    const Vec3 d = w.pos() - a;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 10, 0.3f);
}

TEST(PlayerMovement, LockAndOutOfPlayIgnoreTheKeys) {
    PlayerWorld w;
    w.spawn();
    w.pfps->lockPlayerMove(true);
    w.script("1 down W");
    w.run(40);
    EXPECT_NEAR(w.pos().z, 0, 0.01f);
    w.pfps->lockPlayerMove(false);
    // The lock is already lifted here, so it is the game mode alone that holds the player. W stays
    // down throughout, and the last run shows that the held key works again without a new press.
    MainControl::GameMode(0);
    w.run(40);
    EXPECT_NEAR(w.pos().z, 0, 0.01f);
    MainControl::GameMode(1);
    w.run(40);
    EXPECT_GT(w.pos().z, 1);
}

TEST(PlayerJump, RisesAndLandsWithTheLandingSound) {
    PlayerWorld w;
    w.spawn();
    w.run(20);  // past the first second after loading and enabling
    const float startY = w.pos().y;
    w.script("1 tap Space");
    float peak = startY;
    bool airborne = false, landed = false, landSound = false;
    AudioSource* src = w.player->getComponent<AudioSource>();
    // The player starts on the ground, so a landing counts only after a frame in the air. At most
    // 3 s are allowed; the flight takes about 2 * 5 / 19.62 = 0.5 s.
    for (int i = 0; i < 150 && !landed; ++i) {
        w.run(1);
        peak = std::max(peak, w.pos().y);
        const bool grounded = w.player->getComponent<CharacterController>()->isGrounded();
        if (!grounded) airborne = true;
        if (airborne && grounded) {
            w.run(1);  // the frame notices the landing
            landed = true;
            landSound = src->isClipPlaying(w.fpc->m_LandSound);
        }
    }
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(landSound);
    // v²/2g' with 5 m/s and twice the gravity
    EXPECT_NEAR(peak - startY, 25.0f / (2 * 9.81f * 2), 0.15f);
    EXPECT_NEAR(w.pos().y, startY, 0.05f);
    EXPECT_FALSE(w.fpc->m_Jumping);
    EXPECT_FALSE(w.fpc->m_Jump);
}

TEST(PlayerJump, ALandingSoonAfterEnablingIsSilent) {
    PlayerWorld w;
    w.floor();
    // Placed by hand, because spawn would run a full second and use up the silent period. From 1.5
    // the body drops about 0.6 m to its standing height of 0.92, well within the 40 frames, or 0.8
    // s, that follow.
    w.player = w.world.instantiate(Template::load("player/player"), {0, 1.5f, 0}, Quat::identity());
    w.fpc = w.player->getComponent<FPC>();
    AudioSource* src = w.player->getComponent<AudioSource>();
    bool heard = false;
    for (int i = 0; i < 40; ++i) {
        w.run(1);
        heard = heard || src->isClipPlaying(w.fpc->m_LandSound);
    }
    EXPECT_TRUE(w.player->getComponent<CharacterController>()->isGrounded());
    EXPECT_FALSE(heard);
}

TEST(PlayerCrouch, LowersTheCameraAndRaisesItAgain) {
    PlayerWorld w;
    w.spawn();
    w.script("1 tap LeftControl");
    w.run(80);
    EXPECT_TRUE(w.fpc->m_IsCrouching);
    EXPECT_TRUE(w.pfps->isCrouching);
    EXPECT_NEAR(w.camera->localPosition.y, 0.8f - 0.35f, 0.005f);
    w.pfps->isAiming = true;
    // The aiming offset adds to the crouch: 0.35 + 0.1 = 0.45 below the standing height. Aiming
    // stays on below, yet standing up returns the camera to 0.8, so the offset applies to
    // crouching alone.
    w.pfps->aimingCrouchHeightDelta = -0.1f;
    w.run(80);
    EXPECT_NEAR(w.camera->localPosition.y, 0.8f - 0.45f, 0.005f);
    w.script("1 tap RightControl");
    w.run(80);
    EXPECT_FALSE(w.pfps->isCrouching);
    EXPECT_NEAR(w.camera->localPosition.y, 0.8f, 0.005f);
}

TEST(PlayerCrouch, TouchToggleAndKeyboardDoNotFight) {
    PlayerWorld w;
    w.spawn();
    InputAndroid::sendInput(InputAndroid::KeyButton::Crouch, true);  // touch: crouch on
    w.run(2);
    EXPECT_TRUE(w.fpc->m_IsCrouching);
    w.script("1 tap LeftControl");  // the keyboard stands up although the touch toggle is still on
    // Several frames, so that a touch toggle applied again each frame, and not just when it
    // changes, would show up as a new crouch.
    w.run(5);
    EXPECT_FALSE(w.fpc->m_IsCrouching);
}

TEST(PlayerFootsteps, FewClipsOrAZeroIntervalNeitherCrashNorPoisonThePose) {
    struct Case {
        const char* name;
        int clips;
        float interval;
    };
    const Case cases[] = {{"no clips", 0, 5}, {"one clip", 1, 5}, {"zero interval", 4, 0}, {"NaN interval", 4, NAN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w;
        w.floor();
        GameObject* g = w.world.createObject("P");
        // Inactive until it is complete, so that the interval and the clips are in place when the
        // components start.
        g->setActive(false);
        g->transform().localPosition = {0, 0.92f, 0};
        w.world.createObject("Camera", &g->transform())->transform().localPosition = {0, 0.8f, 0};
        g->addComponent<CharacterController>()->height = 1.8f;
        g->addComponent<AudioSource>()->playOnAwake = false;
        g->addComponent<AudioObj>();
        FPC* f = g->addComponent<FPC>();
        g->addComponent<PlayerFPS>();
        f->m_StepInterval = c.interval;
        for (int i = 0; i < c.clips; ++i)
            f->m_FootstepSounds.push_back(AudioClip::loadAsset("sounds/footstep_grass_" + std::to_string(i + 1) + ".wav"));
        g->setActive(true);
        w.player = g;
        w.run(30);
        w.script("1 down W\n1 down LeftShift");
        w.run(150);
        const Vec3 p = w.pos();
        const Vec3 cam = g->transform().find("Camera")->localPosition;
        // A NaN would spread from the step cycle into the positions and stay there. The distance
        // check after these two shows that the player really ran, so steps were due.
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_TRUE(std::isfinite(cam.x) && std::isfinite(cam.y) && std::isfinite(cam.z));
        EXPECT_GT(p.z, 20);
    }
}

TEST(PlayerFootsteps, NeverRepeatTheLastClip) {
    PlayerWorld w;
    w.spawn();
    w.fpc->m_StepInterval = 0.5f;
    w.script("1 down W");
    std::shared_ptr<AudioClip> last = w.fpc->m_FootstepSounds[0];
    int changes = 0;
    for (int i = 0; i < 200; ++i) {
        w.run(1);
        // Compares which clip object is in the slot. A repeated clip would leave it unchanged and
        // go uncounted.
        if (w.fpc->m_FootstepSounds[0] != last) {
            ++changes;
            last = w.fpc->m_FootstepSounds[0];
        }
    }
    EXPECT_GT(changes, 20);  // a new clip in slot 0 at every step
}

TEST(CameraEffects, HeadBobCycleWrapsAndFovKickReturnsExactly) {
    CurveControlledBob bob;
    bob.Setup({0, 0.8f, 0}, 2);
    for (int i = 0; i < 1000; ++i) {
        // 1000 frames are 20 s, long enough for the cycle to wrap. The offset is measured from the
        // height of 0.8 given to Setup.
        const Vec3 p = bob.DoHeadBob(7, 0.02f);
        ASSERT_LE(std::fabs(p.y - 0.8f), bob.VerticalBobRange + 1e-4f);
        ASSERT_LE(bob.m_CyclePositionX, bob.m_Time);
    }
    CurveControlledBob zero;
    zero.Setup({0, 0.8f, 0}, 0);
    EXPECT_TRUE(std::isfinite(zero.DoHeadBob(7, 0.02f).y));

    FOVKick kick;
    float fov = 60;
    Status s = kick.Setup(&fov);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("Increase curve"), std::string::npos);
    // This kick still has no curve either, so the message also shows that the camera is checked
    // first.
    s = kick.Setup(nullptr);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("camera is null"), std::string::npos);
}

TEST(PlayerFov, RunningKicksTheFieldOfViewAndWalkingBringsItBack) {
    PlayerWorld w;
    w.spawn();
    w.script("1 down W\n20 down LeftShift\n100 up LeftShift");
    // Running starts at frame 20, which leaves 70 frames for the view to widen by 3 degrees; the
    // second run leaves 70 after Shift is released.
    w.run(90);
    EXPECT_NEAR(w.fpc->fieldOfView, 63, 0.2f);
    EXPECT_NEAR(w.pfps->fieldOfView(), w.fpc->fieldOfView, 1e-6f);
    w.run(80);
    EXPECT_FLOAT_EQ(w.fpc->fieldOfView, 60);
}

TEST(PlayerFall, BelowTheFloorOfTheWorldTheBodyReturnsToItsStartAtRest) {
    PlayerWorld w;
    w.spawn({0, 0.92f, 0}, {6, 1, 6});  // a ledge 3 m ahead
    const Vec3 start = w.pos();
    // W is released after half a second, so that the player does not walk off the ledge again once
    // it is put back.
    w.script("1 down W\n25 up W");
    float lowest = start.y;
    bool back = false;
    for (int i = 0; i < 400 && !back; ++i) {
        w.run(1);
        lowest = std::min(lowest, w.pos().y);
        // Being near the start counts only after a deep fall, or the first frame would pass. The
        // margin of 5 m is there because the return can come before a position below the reset
        // height is ever seen between frames.
        back = lowest < w.fpc->fallResetHeight + 5 && (w.pos() - start).length() < 0.5f;
    }
    ASSERT_TRUE(back) << "lowest " << lowest << ", now at y " << w.pos().y;
    EXPECT_LT(lowest, w.fpc->fallResetHeight + 5) << "it fell off the ledge first";
    EXPECT_NEAR(w.fpc->GetPlayerAngle(), 0, 0.1f);
    w.run(50);
    EXPECT_LT((w.pos() - start).length(), 0.1f) << "put back at rest, it stays on the ledge";
    EXPECT_LT(w.fpc->characterController()->velocity().length(), 0.5f);
}

// Each open-air range is closed all round: a player running at its fences, berms and backstop from
// inside stays on its ground. The ranges are `lanes` lanes of 4 m wide (plus `side` metres of ground
// beyond each outer lane) and `length` metres deep; their fences stand 6 m outside the lanes.
TEST(RangeBounds, EveryWayOffTheRangeIsClosed) {
    struct Range {
        const char* file;
        const char* root;
        int lanes;
        float side, length;
    };
    const Range ranges[] = {
        {"plates_range", "Plates", 13, 1, 530},
        {"targets_range", "Targets", 9, 2, 240},
        {"outdoor_range", "Outdoor", 11, 0, 330},
        {"desert_range", "Desert", 13, 0, 620},
    };
    struct Case {
        const char* name;
        float x;        // in half-widths of the ground from the middle
        float z;        // metres downrange from the firing line, or short of the far end
        bool fromFar;
        float heading;  // degrees, 0 = downrange (+z)
    };
    const Case cases[] = {
        {"behind the firing line", 0, -3, false, 180},
        {"left behind the berm", -0.9f, -10, false, 270},
        {"right behind the berm", 0.9f, -10, false, 90},
        {"the back left corner", -0.9f, -15, false, 225},
        {"left at the far end", -0.9f, 10, true, 270},
        {"right at the far end", 0.9f, 10, true, 90},
        {"into the backstop", 0, 10, true, 0},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.file);
        World world(WorldOptions{.headless = true});
        tarvex::test::resetStatics();
        ASSERT_TRUE(world.loadSceneNow(std::string(TARVEX_SOURCE_DIR "/assets/scenes/") + r.file + ".json"));
        world.runFrames(5, kDt);
        GameObject* player = world.find("Player");
        ASSERT_NE(player, nullptr);
        FPC* fpc = player->getComponent<FPC>();
        ASSERT_NE(fpc, nullptr);
        // the pad behind booth 1 would open level 1 and put the player in its booth
        GameObject* pad = world.find(std::string(r.root) + "/World/ToLevel1");
        ASSERT_NE(pad, nullptr);
        pad->setActive(false);
        // Half the width of the ground: for plates_range 13 * 2 + 1 = 27 m, so its fences are at
        // 33 m.
        const float half = r.lanes * 2.0f + r.side;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // For plates_range, 10 m short of the far end is z = 520.
            const float z = c.fromFar ? r.length - c.z : c.z;
            fpc->UpdatePosition(c.x * half, 1, z, c.heading, 0);
            MainControl::GameMode(1);
            const long long f = world.time().frameCount();
            // These frame numbers are absolute, unlike those of the other tests, so they are built
            // on the current count. The keys are held for 600 frames, or 12 s, which at 20 m/s is
            // far more than the way to a fence, and 20 more frames let the player come to rest.
            world.setInputScript(InputScript::parse("f" + std::to_string(f + 1) + " down W\nf" + std::to_string(f + 1) +
                                                    " down LeftShift\nf" + std::to_string(f + 600) + " up W\nf" +
                                                    std::to_string(f + 600) + " up LeftShift\n").value());
            float lowest = 1;
            for (int i = 0; i < 620; ++i) {
                world.runFrames(1, kDt);
                // Sampled after each frame, since a body that falls far enough is put back at its
                // start and would look fine at the end.
                lowest = std::min(lowest, player->transform().position().y);
            }
            EXPECT_GT(lowest, -1) << "fell off the range";
            const Vec3 p = player->transform().position();
            EXPECT_LT(std::fabs(p.x), half + 6) << "through a fence or a berm";
            EXPECT_GT(p.z, -19.5f) << "through the back fence";
            EXPECT_LT(p.z, r.length) << "into the backstop";
        }
    }
}
