/*
 * Adds mouse and touch movement to two target rotations, body about Y and camera about X, and
 * slerps the real rotations toward them each physics step. LookRotation and endFrame share a frame
 * number and a carry, so a frame's mouse movement counts once whether the frame had no step or
 * several. setTargetLook replaces the targets, and input stays out of them until the view arrives.
 */
#include "player/mouse_look_fpc.h"

#include <cmath>

#include "platform/core/input.h"
#include "platform/physics/scene/character_controller.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "player/fpc.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "shell/main_control.h"
#include "text/settings_control.h"

namespace tarvex {

namespace {

// A bound value is finite and inside ±limit; anything else (a NaN axis) counts as no input.
float bounded(float v, float limit) { return std::isfinite(v) ? clamp(v, -limit, limit) : 0.0f; }

// Scales q so that w is 1; for a turn about one axis, that axis's component is then the tangent of
// half the angle. A w near zero is left alone because the division would blow up.
Quat overW(Quat q) {
    if (std::fabs(q.w) < 1e-9f) return q;
    return {1, q.x / q.w, q.y / q.w, q.z / q.w};
}

// Shifts by one turn at most, so v has to lie within -360..720. 0 becomes 360, which keeps a range
// such as 315..360 in order.
float wrapBound(float v) {
    if (v <= 0) return v + 360;
    if (v >= 360) return v - 360;
    return v;
}

}  // namespace

void MouseLookFPC::Init(const Transform& character, const Transform& camera) {
    m_CharacterTargetRot = character.localRotation;
    m_CameraTargetRot = camera.localRotation;
}

// With limits -90..90, a pitch of 100 degrees has x / w = tan 50; it is read back as 100, cut to
// 90 and stored as tan 45 = 1.
Quat MouseLookFPC::ClampRotationAroundXAxis(Quat q, float minDeg, float maxDeg) {
    q = overW(q);
    float angle = 2 * kRad2Deg * std::atan(q.x);
    angle = clamp(angle, minDeg, maxDeg);
    q.x = std::tan(0.5f * kDeg2Rad * angle);
    return q.normalized();
}

float MouseLookFPC::ClampHeading(float h, float ref, float minDeg, float maxDeg) {
    h = wrapAngle360(h);
    const float lo = wrapBound(ref + minDeg);
    const float hi = wrapBound(ref + maxDeg);
    if (lo <= hi) {
        if (h < lo) return lo;
        // just west of north while the range starts just east of it: the near bound is lo
        if (h >= 300 && lo <= 10 && h > lo) return lo;
        return h < hi ? h : hi;
    }
    // the range crosses north
    if (h >= lo || h <= hi) return h;
    // h lies in the gap between the bounds, so the nearer one wins. With lo 315 and hi 45, heading
    // 100 is 215 from lo and 55 from hi and gives 45; heading 200 gives 315.
    return (lo - h) <= (h - hi) ? lo : hi;
}

Quat MouseLookFPC::ClampRotationAroundYAxis(Quat q) const {
    q = overW(q);
    const float h = wrapAngle360(2 * kRad2Deg * std::atan(q.y));
    const float clamped = wrapAngle180(ClampHeading(h, refForwardY, MinimumY, MaximumY));
    q.y = std::tan(0.5f * kDeg2Rad * clamped);
    return q.normalized();
}

void MouseLookFPC::clampTargets(Quat& character, Quat& camera) const {
    if (clampVerticalRotation) camera = ClampRotationAroundXAxis(camera, MinimumX, MaximumX);
    if (clampHorizontalRotation) character = ClampRotationAroundYAxis(character);
}

Vec2 MouseLookFPC::takeMouseMovement(const Input& in, long long frame) {
    Vec2 m = mouseCarry_;
    mouseCarry_ = {};
    if (mouseFrame_ != frame) {
        // Marked even with the cursor unlocked, so that movement is dropped, and further steps in
        // this frame get zero.
        mouseFrame_ = frame;
        if (in.cursorLocked()) m += Vec2{in.getAxis(Inputs::axisX), in.getAxis(Inputs::axisY)};
    }
    return m;
}

// Two frames without a step that moved 0.2 and 0.3, then a stepping frame that moved 0.1, give
// that step 0.6.
void MouseLookFPC::endFrame(const Input& in, long long frame) {
    if (mouseFrame_ == frame) return;
    mouseFrame_ = frame;
    if (in.cursorLocked()) mouseCarry_ += Vec2{in.getAxis(Inputs::axisX), in.getAxis(Inputs::axisY)};
}

void MouseLookFPC::LookRotation(Transform& character, Transform& camera, float dt) {
    if (!FPSController) return;
    PlayerFPS* player = FPSController->playerFPS.get();
    const Input& in = FPSController->input();
    // Mouse and look-area movement arrive per frame but turn the view per physics step: each is
    // taken once, on the step after it happened, however many steps a frame has.
    const long long frame = FPSController->time().frameCount();
    // the click that fires (or grabs) must not also jerk the view
    if (in.getKeyDown(Inputs::mouseLeft)) {
        // Marking the frame as taken also keeps endFrame from carrying the click's movement into
        // the next step.
        mouseFrame_ = frame;
        mouseCarry_ = {};
        return;
    }
    // Taken before the play check, so movement made while looking is blocked is discarded instead
    // of turning the view later.
    const Vec2 mouse = takeMouseMovement(in, frame);
    const Vec2 touchMove = InputAndroid::takeLookMovement();

    yRot = xRot = 0;
    const bool play = MainControl::gameMode == 1;
    if (play && MainControl::IsInteractable) {
        // a look stick holds a rate, applied every step; a look area's movement is in touchMove
        const Vec2 touch = (InputAndroid::lookIsArea ? Vec2{} : InputAndroid::inputRotation) + touchMove;
        const bool crouchAim = player && player->isCrouching && player->isAiming;
        const float f = 10 * (crouchAim ? player->crouchFactor : 1.0f);
        const float fx = player ? player->factorX : 1.0f, fy = player ? player->factorY : 1.0f;
        yRot = Inputs::mouseSensibility * XSensitivity * fx * f * (mouse.x + touch.x);
        const float v = Inputs::mouseSensibility * YSensitivity * fy * f * (mouse.y + touch.y);
        xRot = Inputs::invertMouse ? -v : v;
        if (SettingsControl::android) {
            yRot *= androidFactor;
            xRot *= androidFactor;
        }
        // The targets accumulate, so a single NaN increment would spoil them for good.
        yRot = bounded(yRot, 90);
        xRot = bounded(xRot, 90);
        const bool jumpKey = (in.getKeyDown(Inputs::Space) && !(player && player->weaponTakesSpace)) || InputAndroid::Jump;
        if (jumpKey && !targetOverride && player && player->allowHeadLevel)
            m_CameraTargetRot = Quat::identity();
    }

    if (!targetOverride && play) {
        const Quat yaw = Quat::euler(0, yRot, 0);
        const Quat pitch = Quat::euler(-xRot, 0, 0);
        // Input is dropped while the body is 90 degrees or more from its target, which stops a
        // fast flick from running the target far ahead of the view.
        if (angleBetween(character.localRotation, m_CharacterTargetRot) < 90) {
            m_CharacterTargetRot = (m_CharacterTargetRot * yaw).normalized();
            m_CameraTargetRot = (m_CameraTargetRot * pitch).normalized();
        }
        clampTargets(m_CharacterTargetRot, m_CameraTargetRot);
        const bool keepSmooth = player && player->smoothAim && player->isAiming;
        // Without smoothing the same increments also go straight into the real rotations, which
        // then need their own clamp.
        if (!Inputs::smoothMode && !keepSmooth) {
            if (angleBetween(character.localRotation, m_CharacterTargetRot) < 90) {
                character.localRotation = (character.localRotation * yaw).normalized();
                camera.localRotation = (camera.localRotation * pitch).normalized();
            }
            clampTargets(character.localRotation, camera.localRotation);
        }
    }

    const float smooth = player ? player->smoothFactor : 3.0f;
    // With dt 0.02, smoothFactor 3 and the other factors 1, t is 0.06: a step closes 6 percent of
    // the remaining angle.
    const float t = dt * smooth * Inputs::sensFactor * lookVel;
    character.localRotation = Quat::slerp(character.localRotation, m_CharacterTargetRot, t);
    camera.localRotation = Quat::slerp(camera.localRotation, m_CameraTargetRot, t);

    if (lookAngleCamera > 0 || lookAngleCharacter > 0) {
        lookAngleCharacter = angleBetween(character.localRotation * Vec3::forward(), m_CharacterTargetRot * Vec3::forward());
        lookAngleCamera = angleBetween(camera.localRotation * Vec3::forward(), m_CameraTargetRot * Vec3::forward());
        if (player) player->lookFinished = false;
    }
    const float limit = player ? player->angleLimit : 0.05f;
    if (lookAngleCamera < limit && lookAngleCharacter < limit) {
        lookAngleCamera = lookAngleCharacter = 0;
        if (targetOverride) {
            targetOverride = false;
            lookVel = 1;
            FPSController->Lock_Move = false;
        }
        if (player) player->lookFinished = true;
    }
}

void MouseLookFPC::setTargetLook(Quat characterRot, Quat cameraRot, float lookVelocity) {
    if (FPSController) {
        if (PlayerFPS* p = FPSController->playerFPS.get()) p->lookFinished = false;
        FPSController->Lock_Move = true;
    }
    // A non-zero start value makes LookRotation measure the true angles on its next full step
    // instead of ending the look at once.
    lookAngleCamera = lookAngleCharacter = 10;
    // A speed of zero would keep t at 0, and the steered look would never arrive.
    lookVel = std::isfinite(lookVelocity) && lookVelocity > 0 ? lookVelocity : 1.0f;
    targetOverride = true;
    m_CharacterTargetRot = characterRot;
    m_CameraTargetRot = cameraRot;
}

}  // namespace tarvex
