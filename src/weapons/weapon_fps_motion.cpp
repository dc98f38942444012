// The weapon's motion in front of the camera: the posture it seeks (raised, aiming with two sight
// positions, lowered, reloading, turned aside), aiming input, the field-of-view blend, crosshair
// rules, the factors written to the player, and in the physics step the sway, the smoothing toward
// the posture, the clamps and the recoil recovery.
//
// Index: field list · aiming · field of view and crosshair · posture offsets · look keys and aim
// input · physics step.
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/scene/character_controller.h"
#include "player/fpc.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "shell/cam_control.h"
#include "shell/gui_control.h"
#include "shell/main_control.h"
#include "text/settings_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/wep_gui.h"

namespace tarvex {

// Works out where the weapon should sit and then carries it there. The step methods rebuild
// currentOffSet and currentRotOffSet, the zoom blend and the crosshair state, while fixedUpdate
// adds sway and recoil and moves the transform toward the result. lookStep adds to the offsets
// that offsetStep writes, so it has to follow it. The aiming state lives in the player object, so
// without a player the weapon counts as not aiming. The field list ties the tuning members to
// string names, and those strings must stay in step with the data that uses them.
void WeaponFPS::describeMotion(ClassInfo<WeaponFPS>& c) {
    c.field("headOffSet", &WeaponFPS::headOffSet).field("headRotOffSet", &WeaponFPS::headRotOffSet)
     .field("aimingOffSet", &WeaponFPS::aimingOffSet).field("aimRotOffSet", &WeaponFPS::aimRotOffSet)
     .field("aiming2OffSet", &WeaponFPS::aiming2OffSet).field("inactiveOffSet", &WeaponFPS::inactiveOffSet)
     .field("reloadOffSet", &WeaponFPS::reloadOffSet).field("reloadRotOffSet", &WeaponFPS::reloadRotOffSet)
     .field("lookZ_OffSet", &WeaponFPS::lookZ_OffSet).field("lookZ_RotOffSet", &WeaponFPS::lookZ_RotOffSet)
     .field("lookX_OffSet", &WeaponFPS::lookX_OffSet).field("lookX_RotOffSet", &WeaponFPS::lookX_RotOffSet)
     .field("clampMin", &WeaponFPS::clampMin).field("clampMax", &WeaponFPS::clampMax)
     .field("clampRotMin", &WeaponFPS::clampRotMin).field("clampRotMax", &WeaponFPS::clampRotMax)
     .field("translateFactor", &WeaponFPS::translateFactor).field("rotateFactor", &WeaponFPS::rotateFactor)
     .field("lookFactor", &WeaponFPS::lookFactor).field("dampFactor", &WeaponFPS::dampFactor)
     .field("amplitude", &WeaponFPS::amplitude).field("freq", &WeaponFPS::freq)
     .field("swing", &WeaponFPS::swing).field("freqSwing", &WeaponFPS::freqSwing)
     .field("aim", &WeaponFPS::aim).field("freqAim", &WeaponFPS::freqAim)
     .field("crouchingFactor", &WeaponFPS::crouchingFactor).field("runningFactor", &WeaponFPS::runningFactor)
     .field("factorX", &WeaponFPS::factorX).field("factorY", &WeaponFPS::factorY)
     .field("aimingFactor", &WeaponFPS::aimingFactor)
     .field("crouchingSpeedFactor", &WeaponFPS::crouchingSpeedFactor)
     .field("runningSpeedFactor", &WeaponFPS::runningSpeedFactor)
     .field("aimingSpeedFactor", &WeaponFPS::aimingSpeedFactor)
     .field("aimingCrouchHeightDelta", &WeaponFPS::aimingCrouchHeightDelta)
     .field("useAimMode", &WeaponFPS::useAimMode).field("normalFOV", &WeaponFPS::normalFOV)
     .field("aimFOV", &WeaponFPS::aimFOV).field("aimSpeed", &WeaponFPS::aimSpeed)
     .field("hideCHWhenActive", &WeaponFPS::hideCHWhenActive).field("hideCHWhenAiming", &WeaponFPS::hideCHWhenAiming)
     .field("hideLaserWhenAiming", &WeaponFPS::hideLaserWhenAiming)
     .field("hideLaserWhenAiming2", &WeaponFPS::hideLaserWhenAiming2)
     .field("recoilA", &WeaponFPS::recoilA).field("recoilRotA", &WeaponFPS::recoilRotA);
}

namespace {

/// Critically damped smoothing of `current` toward `target` over about `smoothTime` seconds, with
/// the velocity kept in `vel` between steps; it never overshoots the target.
float smoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    if (dt <= 0) return current;
    // The floor keeps the division below finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the value has reached or passed the target from either side; it then snaps there
    // and drops its velocity, so it cannot swing back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        vel = 0;
    }
    return out;
}

// Each axis has its own velocity, so the axes settle independently.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& vel, float smoothTime, float dt) {
    return {smoothDamp(current.x, target.x, vel.x, smoothTime, dt), smoothDamp(current.y, target.y, vel.y, smoothTime, dt),
            smoothDamp(current.z, target.z, vel.z, smoothTime, dt)};
}

/// Euler angle from [0, 360) to (-180, 180].
float signedAngle(float a) { return a < 180 ? a : a - 360; }

Vec3 clampVec(Vec3 v, Vec3 lo, Vec3 hi) { return {clamp(v.x, lo.x, hi.x), clamp(v.y, lo.y, hi.y), clamp(v.z, lo.z, hi.z)}; }

}  // namespace

// ---- aiming -------------------------------------------------------------------------------------

bool WeaponFPS::isAiming() const {
    const PlayerFPS* p = playerFPS.get();
    return p && p->isAiming;
}

void WeaponFPS::setAiming(bool aiming) {
    // Without a player the request is lost, and isAiming() goes on returning false.
    if (PlayerFPS* p = playerFPS.get()) p->isAiming = aiming;
}

void WeaponFPS::motionEnable() {
    currentOffSet = isActive ? headOffSet : inactiveOffSet;
    currentRotOffSet = isActive ? Quat::euler(headRotOffSet) : Quat::identity();
    // The blend starts at the unzoomed end, whatever state the weapon was in when it was last
    // disabled.
    t = 0;
    currentFOV = normalFOV > 0 ? normalFOV : CameraControl::DefaultFOV;
    CameraControl::SetFOV(normalFOV);
}

void WeaponFPS::onDestroy() {
    // a zoomed weapon destroyed before its blend ran back leaves the camera at its default
    if (t > 0) CameraControl::SetFOV(0);
}

// ---- field of view and crosshair ----------------------------------------------------------------

void WeaponFPS::fieldOfViewStep() {
    const float normal = normalFOV > 0 ? normalFOV : CameraControl::DefaultFOV;
    // With normal at 60 and aimFOV at 40, a blend value of 0.25 gives 55.
    auto blend = [&](float v) { return normal + clamp01(v) * (aimFOV - normal); };
    const float dt = deltaTime();
    // the camera gets the value computed before the step, so it lags the blend by one frame
    if (isAiming() && !isReloading) {
        // At full zoom the camera already has aimFOV, so nothing more is sent.
        if (t >= 1) return;
        currentFOV = blend(t);
        t += dt * aimSpeed;
        // t starts within 0 to 1 and grows here, so it can fall below 0 only with a negative
        // aimSpeed.
        if (t < 0) {
            t = 0;
            CameraControl::SetFOV(currentFOV);
        } else if (t > 1) {
            t = 1;
            CameraControl::SetFOV(aimFOV);
        } else {
            CameraControl::SetFOV(t == 1 ? aimFOV : currentFOV);
        }
    } else if (t > 0) {
        currentFOV = blend(t);
        t -= dt * aimSpeed;
        if (t < 0) {
            t = 0;
            // The exact end value is sent because this branch is not entered again once t is 0;
            // the lagging value would leave a trace of zoom.
            CameraControl::SetFOV(normal);
        } else if (t > 1) {
            t = 1;
            CameraControl::SetFOV(currentFOV);
        } else {
            CameraControl::SetFOV(t == 0 ? normal : currentFOV);
        }
    }
}

void WeaponFPS::crossHairStep() {
    // the crosshair calls are idempotent, so applying the wanted state each frame is the same as
    // applying it only when it differs
    const bool aiming = isAiming();
    if (hideCHWhenActive) {
        if (!isActive) {
            if (MainControl::gameMode == 1 && MainControl::IsInteractable) GuiControl::ShowCrossHair();
        } else if (!aiming) {
            // While aiming, this rule leaves the crosshair alone and hideCHWhenAiming decides.
            GuiControl::HideCrossHair();
        }
    }
    if (hideCHWhenAiming) {
        if (isActive && aiming) GuiControl::HideCrossHair();
        else if (!aiming && !hideCHWhenActive) GuiControl::ShowCrossHair();
    }
}

// ---- posture offsets ----------------------------------------------------------------------------

void WeaponFPS::offsetStep() {
    Input& in = input();
    const bool touch = SettingsControl::android;
    PlayerFPS* p = playerFPS.get();
    const bool aiming = isAiming();
    if (isActive) {
        Quat rot = Quat::identity();
        // firstAim picks the second sight directly on touch; with a mouse the held right button
        // does, and firstAim serves to tell clicks apart in aimInputStep.
        const bool secondSight = (!touch && in.getKey(Inputs::mouseRight)) || (touch && firstAim);
        if (aiming) {
            if (secondSight) {
                // The second sight is stored relative to the first, so moving aimingOffSet moves
                // both.
                currentOffSet = aimingOffSet + aiming2OffSet;
                if (p) {
                    // The second sight applies half of the change that aiming brings: an
                    // aimingFactor of 0.4 becomes 0.7.
                    p->factorX = factorX * (aimingFactor + 1) * 0.5f;
                    p->factorY = factorY * (aimingFactor + 1) * 0.5f;
                    p->aimingSpeedFactor = (aimingSpeedFactor + 1) * 0.5f;
                }
                WepGUI::HideAimPoint(hideLaserWhenAiming2);
            } else {
                currentOffSet = aimingOffSet;
                if (p) {
                    p->factorX = factorX * aimingFactor;
                    p->factorY = factorY * aimingFactor;
                    p->aimingSpeedFactor = aimingSpeedFactor;
                }
                WepGUI::HideAimPoint(hideLaserWhenAiming);
            }
            rot = Quat::euler(aimRotOffSet);
        } else {
            currentOffSet = headOffSet;
            rot = Quat::euler(headRotOffSet);
            if (p) {
                // The player keeps the last factors written, so the aiming values have to be
                // replaced once aiming ends.
                p->aimingSpeedFactor = 1;
                p->factorX = factorX;
                p->factorY = factorY;
            }
            if (hideLaserWhenAiming || hideLaserWhenAiming2) WepGUI::HideAimPoint(false);
        }
        // reload() clears isActive, but reloadWeapon sets it again before it clears isReloading,
        // so both hold for the last part of a reload.
        if (isReloading) {
            currentOffSet += reloadOffSet;
            rot = rot * Quat::euler(reloadRotOffSet);
        }
        currentRotOffSet = rot;
    } else {
        // updateData makes this a single reset, so a lowered weapon does not keep writing 1 into
        // the player's factors.
        if (updateData) {
            updateData = false;
            if (p) {
                p->factorX = p->factorY = 1;
                p->crouchingSpeedFactor = p->runningSpeedFactor = p->aimingSpeedFactor = 1;
                p->aimingCrouchHeightDelta = 1;
            }
            currentOffSet = inactiveOffSet;
        }
        if (!isReloading) {
            currentRotOffSet = Quat::identity();
        } else {
            // A reload starts from the raised posture, not from inactiveOffSet, even though the
            // weapon is marked inactive.
            currentOffSet = headOffSet + reloadOffSet;
            currentRotOffSet = Quat::euler(headRotOffSet) * Quat::euler(reloadRotOffSet);
        }
    }
    // This comes after the reset above, so a reloading weapon still applies its crouching and
    // running factors.
    if ((isActive || isReloading) && p) {
        p->crouchingSpeedFactor = p->isCrouching ? crouchingSpeedFactor : 1;
        p->runningSpeedFactor = p->isRunning ? runningSpeedFactor : 1;
        p->aimingCrouchHeightDelta = aimingCrouchHeightDelta;
    }

    // look-around keys
    if (in.getKeyDown(Inputs::Z)) isLookingZ = true;
    if (in.getKeyUp(Inputs::Z)) isLookingZ = false;
    if (in.getKeyDown(Inputs::X)) isLookingX = true;
    if (in.getKeyUp(Inputs::X)) isLookingX = false;
    if (touch) {
        isLookingZ = InputAndroid::LookZ || in.getKey(Inputs::Z);
        isLookingX = InputAndroid::LookX || in.getKey(Inputs::X);
    }
    if ((isLookingZ || isLookingX) && isAiming()) setAiming(false);
}

// ---- look offsets and aim input (only while the weapon may act) ---------------------------------

void WeaponFPS::lookStep() {
    // The offsets are added, not set: calling this twice without a rebuild by offsetStep would
    // shift the weapon twice. With both looks on, the two offsets stack.
    if (isLookingZ) {
        currentOffSet += lookZ_OffSet;
        currentRotOffSet = currentRotOffSet * Quat::euler(lookZ_RotOffSet);
    }
    if (isLookingX) {
        currentOffSet += lookX_OffSet;
        currentRotOffSet = currentRotOffSet * Quat::euler(lookX_RotOffSet);
    }
}

void WeaponFPS::aimInputStep() {
    if (!useAimMode) return;
    Input& in = input();
    const bool aiming = isAiming();
    if (!SettingsControl::android) {
        if (in.getKeyDown(Inputs::mouseRight)) {
            timeLastRightMouse = now();
            if (aiming) {
                // Marks this as the second press, so a quick release will end aiming instead of
                // starting it.
                firstAim = false;
            } else {
                setAiming(true);
                firstAim = true;
                // offsetStep ends aiming while a look flag is set, so the flags must go or the new
                // aim would be cancelled at once.
                isLookingZ = isLookingX = false;
            }
        }
        // Aiming is read afresh, because a press handled just above may have changed it, and a
        // look key may have ended it while the button was down.
        if (in.getKeyUp(Inputs::mouseRight) && isAiming()) {
            // hold to aim with the second sight; a click toggles aiming with the first
            const bool quick = !(since(timeLastRightMouse) > 0.4);
            // From the hip, a 0.2 s click leaves firstAim false and the first sight up; a 1 s hold
            // ends aiming on release. While already aiming, a quick click lowers the sights, and a
            // long hold matches no branch, so the first sight stays.
            if (firstAim && !quick) {
                setAiming(false);
                firstAim = true;
            } else if (firstAim) {
                firstAim = false;
            } else if (quick) {
                setAiming(false);
                firstAim = true;
            }
        }
        if (InputAndroid::Aim) setAiming(!isAiming());
        return;
    }
    // touch: each press cycles hip -> first sight -> second sight -> hip
    if (!InputAndroid::Aim) return;
    if (!aiming) {
        setAiming(true);
        firstAim = false;
    } else if (!firstAim) {
        firstAim = true;
    } else {
        setAiming(false);
    }
}

// ---- physics step -------------------------------------------------------------------------------

void WeaponFPS::fixedUpdate() {
    const float dt = deltaTime();
    const PlayerFPS* p = playerFPS.get();
    const bool crouching = p && p->isCrouching, running = p && p->isRunning, moving = p && p->isMoving;
    const FPC* body = p ? p->agent.get() : nullptr;
    // The stick's deflection scales the sway where a body is known; otherwise moving counts as
    // full input.
    const float m = body ? body->moveInput.length() : (moving ? 1.0f : 0.0f);
    const float c = crouching ? crouchingFactor : 1, r = running ? runningFactor : 1;
    // A reload sways like hip carry even if the player is still marked as aiming.
    const bool aiming = isAiming() && !isReloading;

    // 1., 2. sway
    float f = 0, a = 0;
    if (!aiming) {
        f = moving ? freqSwing : freq;
        // The extra 0.1 keeps some swing at slight input: full input gives 1.1 times swing, half
        // input 0.6 times.
        a = moving ? swing * (m + 0.1f) : amplitude;
    } else {
        f = moving ? (freqSwing + freqAim) * 0.5f : freqAim;
        // Walking while aiming uses the mean of amplitude and aim. swayScale acts on the aimed
        // sway alone.
        a = (moving ? (amplitude + aim) * (m + 0.1f) * 0.5f : aim) * swayScale;
    }
    // Kept in double because the clock keeps growing, and a float would lose the fine steps the
    // sine needs.
    const double phase = static_cast<double>(f) * now() * static_cast<double>(c * r);
    sinH = static_cast<float>(std::sin(-phase));
    // Twice the sideways rate, so the muzzle traces a figure of eight.
    sinV = static_cast<float>(std::sin(-2 * phase));
    swingTarget = Quat::euler(a * c * sinV * r, a * c * sinH * r, 0);
    // The phase is rate times absolute time, so a change of rate makes the sine jump; moving a
    // tenth of the way per step smooths that out.
    swingAngular = Quat::slerp(swingAngular, swingTarget, 0.1f);

    Transform& tr = transform();
    // 3. position
    Vec3 target = currentOffSet + recoil;
    // Only the target is limited, not the stored recoil. A lowered weapon skips the limits, so its
    // offset is used as it is.
    if (isActive) target = clampVec(target, clampMin, clampMax);
    tr.localPosition = smoothDamp(tr.localPosition, target, translateVel, translateFactor, dt);

    // 4. rotation, turned at most rotateFactor (x lookFactor) degrees per step
    Quat q = currentRotOffSet * swingAngular * recoilAngular;
    if (isActive) {
        Vec3 e = q.eulerAngles();
        // The signs matter for the clamp: with limits of -20 and 20, an angle of 350 must count as
        // -10, or it would be cut to 20.
        e = {signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)};
        q = Quat::euler(clampVec(e, clampRotMin, clampRotMax));
    }
    const float k = isLookingZ || isLookingX || isReloading ? lookFactor : 1;
    // A quaternion and its negative are the same turn, hence the absolute value; the cap keeps
    // rounding from taking acos out of its range.
    const float d = std::min(std::fabs(dot(tr.localRotation, q)), 1.0f);
    // Below roughly 0.16 degrees the rotation is taken over directly, which also keeps the
    // division by the angle away from zero.
    if (d > 0.999999f) {
        tr.localRotation = q;
    } else {
        const float angle = 2 * std::acos(d) * 57.29578f;
        // With rotateFactor 2 and 10 degrees to go, the fraction is 0.2, a turn of 2 degrees. The
        // step does not scale with dt, so changing the physics rate changes the turning speed.
        tr.localRotation = Quat::slerp(tr.localRotation, q, std::min(rotateFactor * k / angle, 1.0f));
    }

    // 5. recoil recovery toward rest
    Vec3 e = recoilAngular.eulerAngles();
    // Without the signs, a kick stored as 350 would unwind through almost a full turn instead of
    // 10 degrees.
    e = {signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)};
    eulerAngles = smoothDamp(e, Vec3{}, recoilAngularVelocity, dampFactor, dt);
    recoilAngular = Quat::euler(eulerAngles);
    // Recovery runs after the pose has been set, so a new kick acts at full strength for one step
    // before it starts to fade.
    recoil = smoothDamp(recoil, Vec3{}, recoilVelocity, dampFactor, dt);
}

}  // namespace tarvex
