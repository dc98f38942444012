/*
 * Turns the player's view by mouse, touch and scripted looks and reads the angles back in degrees.
 * Apart from the clamp arithmetic, the tests spawn a player, feed input on numbered frames, run
 * past the last of them so the turn can finish, and then compare heading (0 is +Z, 90 is +X) and
 * pitch (negative is up). Touch input passes through the static InputAndroid::inputRotation, and
 * scripted looks reach the player through static hooks that are set while a selected player is
 * active.
 */
#include <gtest/gtest.h>

#include <functional>

#include "career/drill_script.h"
#include "platform/core/template.h"
#include "player/enable_android_gui.h"
#include "player/input_android_gui.h"
#include "player/mouse_look_fpc.h"
#include "scripting/look_to_obj.h"
#include "scripting/pending_calls.h"
#include "player_world.h"

using namespace tarvex;
using tarvex::test::PlayerWorld;

namespace {
// Wrapped to the half turn on either side of level, so that looking straight up reads -90 and not
// 270.
float pitch(const PlayerWorld& w) { return wrapAngle180(w.fpc->GetCameraAngle()); }
float heading(const PlayerWorld& w) { return w.fpc->GetPlayerAngle(); }
}  // namespace

TEST(PlayerLook, PitchClampsAtTheLimitsAndMouseCountsOnlyWhileLocked) {
    PlayerWorld w;
    w.spawn();
    w.world.input().setCursorLocked(false);
    w.script("1 move 300 -300");
    w.run(10);
    EXPECT_NEAR(pitch(w), 0, 1e-3f);
    EXPECT_NEAR(heading(w), 0, 1e-3f);

    w.world.input().setCursorLocked(true);
    std::string lines;
    // At 1° per pixel each line asks for 80°, so the second is already past the 90° limit.
    for (int i = 1; i <= 40; ++i) lines += std::to_string(i) + " move 0 80\n";  // upward, far past the limit
    w.script(lines);
    w.run(60);
    EXPECT_NEAR(pitch(w), -90, 0.5f);  // looking straight up
    lines.clear();
    for (int i = 1; i <= 80; ++i) lines += std::to_string(i) + " move 0 -80\n";
    w.script(lines);
    w.run(100);
    EXPECT_NEAR(pitch(w), 90, 0.5f);
}

TEST(PlayerLook, InvertFlipsOnlyTheVerticalAndTouchLooksWithTheCursorFree) {
    PlayerWorld w;
    w.spawn();
    w.world.input().setCursorLocked(true);
    Inputs::invertMouse = true;
    w.script("1 move 10 10");  // 1° per pixel: 10° right and 10° up, inverted to down
    w.run(20);
    EXPECT_NEAR(heading(w), 10, 0.1f);
    EXPECT_NEAR(pitch(w), 10, 0.1f);

    Inputs::invertMouse = false;
    w.world.input().setCursorLocked(false);
    InputAndroid::inputRotation = {1, 0};  // 10° per step
    w.run(3);
    // inputRotation is static and keeps its value; left at 1 it would go on turning the view
    // through the next 20 frames. Three 10° turns take the heading from 10 to 40.
    InputAndroid::inputRotation = {};
    w.run(20);
    EXPECT_NEAR(heading(w), 40, 0.1f);
}

TEST(PlayerLook, HeadingClampKeepsRangesThatCrossNorth) {
    struct Case {
        // lo and hi are offsets from ref. With ref 5 and ±15 the range runs from 350 to 20.
        // Heading 100 is 80° from 20 and 110° from 350, so it becomes 20, while 185 is 165° from
        // both and takes the lower bound.
        float h, ref, lo, hi, expected;
    };
    const Case cases[] = {
        {0, 5, -15, 15, 0},       // 350..20: inside across north
        {355, 5, -15, 15, 355},   // inside
        {100, 5, -15, 15, 20},    // nearer the upper bound
        {200, 5, -15, 15, 350},   // nearer the lower bound
        {185, 5, -15, 15, 350},   // a tie goes to the lower bound
        {50, 90, -30, 30, 60},    // below an ordinary range
        {150, 90, -30, 30, 120},  // above it
        {90, 90, -30, 30, 90},
        {330, 45, -40, 40, 5},    // west of north with the range starting just east of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        EXPECT_NEAR(MouseLookFPC::ClampHeading(c.h, c.ref, c.lo, c.hi), c.expected, 1e-4f);
    }
    // the quaternion form agrees
    MouseLookFPC look;
    // Here the reference and limits come from the object's fields, with the values of the third
    // case above, so 100 must again become 20.
    look.refForwardY = 5;
    look.MinimumY = -15;
    look.MaximumY = 15;
    EXPECT_NEAR(look.ClampRotationAroundYAxis(Quat::euler(0, 100, 0)).eulerAngles().y, 20, 1e-3f);
    EXPECT_NEAR(MouseLookFPC::ClampRotationAroundXAxis(Quat::euler(120, 0, 0), -90, 90).eulerAngles().x, 90, 1e-2f);
}

TEST(PlayerLook, SteeredLookTurnsToTheTargetAndFreesTheBody) {
    PlayerWorld w;
    w.spawn();
    GameObject* target = w.world.createObject("Target");
    target->transform().localPosition = w.camera->position() + Vec3{10, 0, 0};  // due east, level
    PlayerFPS::LookTo(target, 1);
    EXPECT_TRUE(PlayerFPS::IsLooking());
    // The lock is in place before a frame has run. It has to be released when the turn ends, or
    // the player could not walk on.
    EXPECT_TRUE(w.fpc->Lock_Move);
    EXPECT_FALSE(w.pfps->lookFinished);
    w.run(100);
    EXPECT_FALSE(PlayerFPS::IsLooking());
    EXPECT_TRUE(w.pfps->lookFinished);
    EXPECT_FALSE(w.fpc->Lock_Move);
    EXPECT_NEAR(heading(w), 90, 0.1f);
    EXPECT_NEAR(pitch(w), 0, 0.1f);
}

TEST(PlayerLook, ScriptedLooksTurnTheSelectedPlayer) {
    struct Case {
        const char* name;
        std::function<void(PlayerWorld&, Transform*)> start;
    };
    const Case cases[] = {
        {"look action",
         [](PlayerWorld& w, Transform* target) {
             auto* look = w.world.createObject("Look")->addComponent<LookToObj>();
             look->lookToTarget = target;
             look->lookVelocity = 1;
             look->waitLook = true;
             look->TriggerAction();
         }},
        {"drill start",
         [](PlayerWorld& w, Transform* target) {
             GameObject* g = w.world.createObject("Drill");
             // The drill is configured while inactive, and with runOnEnable off, waking it does
             // not start it; triggerScript does.
             g->setActive(false);
             auto* drill = g->addComponent<DrillScript>();
             drill->runOnEnable = false;
             drill->lookTo = target;
             drill->speedLookTo = 1;
             g->setActive(true);
             drill->triggerScript();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w;
        w.spawn();
        Transform* target = &w.world.createObject("Target")->transform();
        target->localPosition = w.camera->position() + Vec3{10, 0, 0};  // due east, level
        ASSERT_NEAR(heading(w), 0, 0.1f);
        c.start(w, target);
        w.run(150);
        EXPECT_NEAR(heading(w), 90, 0.1f);
        EXPECT_NEAR(pitch(w), 0, 0.1f);
        EXPECT_TRUE(w.pfps->lookFinished);
    }
}

TEST(PlayerLook, OnlyTheSelectedPlayerAnswersScriptedLooks) {
    PlayerWorld w;
    w.spawn();
    EXPECT_NE(PlayerCalls::lookTo, nullptr);
    Transform* target = &w.world.createObject("Target")->transform();
    target->localPosition = w.camera->position() + Vec3{0, 0, -10};
    // Disabling the player clears the hooks in PlayerCalls and enabling it fills them again. A
    // look asked for in between is dropped, and IsLooking answers false when there is no hook to
    // ask.
    w.player->setActive(false);
    EXPECT_EQ(PlayerCalls::lookTo, nullptr);
    EXPECT_EQ(PlayerCalls::isLooking, nullptr);
    PlayerCalls::LookTo(target, 1);
    EXPECT_FALSE(PlayerCalls::IsLooking());
    w.player->setActive(true);
    PlayerCalls::LookTo(target, 1);
    EXPECT_TRUE(PlayerCalls::IsLooking());
    w.run(150);
    EXPECT_NEAR(heading(w), 180, 0.1f);
}

TEST(PlayerState, SaveAndLoadRestorePlaceAnglesAndFlags) {
    PlayerWorld w;
    w.spawn();
    w.fpc->UpdatePosition(3, 0.92f, 4, 90, 20);
    w.pfps->factorX = 0.5f;
    w.pfps->lockPlayerMove(true);
    w.run(5);
    const PlayerFPSData saved = w.pfps->SaveData();
    EXPECT_NEAR(saved.position[0], 3, 0.01f);
    EXPECT_NEAR(saved.playerAngle, 90, 0.1f);
    EXPECT_NEAR(saved.cameraAngle, 20, 0.1f);
    EXPECT_TRUE(saved.isSelected);
    EXPECT_TRUE(saved.lockPlayer);

    PlayerWorld other;
    // Starts well away from the saved place, so a match after the load has to come from the data.
    other.spawn({-5, 0.92f, -5});
    other.pfps->LoadData(saved);
    other.run(5);
    EXPECT_NEAR(other.pos().x, 3, 0.02f);
    EXPECT_NEAR(other.pos().z, 4, 0.02f);
    EXPECT_NEAR(heading(other), 90, 0.1f);
    EXPECT_NEAR(pitch(other), 20, 0.1f);
    EXPECT_FLOAT_EQ(other.pfps->factorX, 0.5f);
    EXPECT_TRUE(other.fpc->Lock_Move);

    // a body whose mover was disabled comes back with the player component disabled
    other.fpc->setEnabled(false);
    // isEnabled is taken from the mover but applied to the player component, which then also gives
    // up its place as selectedPlayer.
    PlayerFPSData off = other.pfps->SaveData();
    EXPECT_FALSE(off.isEnabled);
    other.pfps->LoadData(off);
    EXPECT_FALSE(other.pfps->enabled());
    EXPECT_EQ(PlayerFPS::selectedPlayer, nullptr);
}

// Mouse and look-area movement come per frame, the view turns per physics step: at 60 frames per
// second every sixth frame has no step and at 25 every frame has two. A move must turn the view
// once, by the same amount, whichever frame it falls on.
TEST(PlayerLook, AMoveTurnsTheViewOnceWhicheverFrameItFallsOn) {
    struct Case {
        bool touch;
        float dt;
        int frame;  // frames from now of the move
    };
    std::vector<Case> cases;
    for (bool touch : {false, true}) {
        // Six frames cover one whole cycle of the steps at 60 per second, so the frame without a
        // step is among them. At 25 per second the frames are alike, and two are enough.
        for (int f = 1; f <= 6; ++f) cases.push_back({touch, 1.0f / 60, f});
        for (int f = 1; f <= 2; ++f) cases.push_back({touch, 0.04f, f});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.touch ? "touch" : "mouse") << " dt " << c.dt << " frame " << c.frame);
        PlayerWorld w;
        w.spawn();
        const float before = heading(w);
        if (c.touch) {
            SettingsControl::android = true;
            w.world.input().setCursorLocked(false);
            w.world.input().setScreenSize({1280, 720});
            w.world.instantiate(Template::load("ui/touch_controls"));
            GameObject* g = w.world.createObject("TouchInPlay");
            g->setActive(false);
            auto* e = g->addComponent<EnableAndroidGUI>();
            e->axisGUI = {-1};
            e->buttonsGUI = {-1};
            g->setActive(true);
            // The controls need some frames to show before the touch starts. The finger later
            // rests for three frames between its move and its release, which must add nothing to
            // the turn.
            w.world.runFrames(8, c.dt);
            // a finger on the look area (right half) moves 12 px right: 12° at the phone factor 0.1
            w.script("1 touch 3 began 900 500\n" + std::to_string(1 + c.frame) + " touch 3 moved 912 500\n" +
                     std::to_string(4 + c.frame) + " touch 3 ended 912 500");
        } else {
            w.world.input().setCursorLocked(true);
            w.script(std::to_string(c.frame) + " move 12 0");  // 1° per pixel
        }
        w.world.runFrames(30, c.dt);
        // The difference is wrapped as well, so a turn from 355 to 7 counts as 12 and not as -348.
        EXPECT_NEAR(wrapAngle180(heading(w) - before), 12, 0.05f);
        // instance is static, so the touch controls are switched off before their world goes and
        // the next case begins.
        if (InputAndroidGUI* gui = InputAndroidGUI::instance) gui->gameObject().setActive(false);
    }
}
