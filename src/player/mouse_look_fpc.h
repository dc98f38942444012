#pragma once
// The look record of the first-person body: turns mouse and touch look input into target rotations
// of the body (yaw) and of the camera head (pitch), smooths the real rotations toward them, clamps
// them, and steers the view toward a target on request.
#include "platform/core/class_registry.h"

namespace tarvex {

class FPC;
class Input;
class PlayerFPS;
class Transform;

class MouseLookFPC {
public:
    FPC* FPSController = nullptr;  ///< the owning body (set by FPC)
    float XSensitivity = 1;
    float YSensitivity = 1;
    float androidFactor = 0.1f;     ///< extra scale of the look on phones
    bool clampVerticalRotation = true;
    bool clampHorizontalRotation = false;
    float MinimumX = -90, MaximumX = 90;  ///< degrees of camera pitch
    float refForwardY = 0;                ///< degrees: heading about which the horizontal clamp is centred
    float MinimumY = -45, MaximumY = 45;  ///< degrees of heading around refForwardY
    Quat m_CharacterTargetRot, m_CameraTargetRot;
    float lookAngleCamera = 0, lookAngleCharacter = 0;  ///< degrees still to turn during a steered look
    bool targetOverride = false;  ///< a steered look is running
    float lookVel = 1;            ///< speed factor of the smoothing
    float yRot = 0, xRot = 0;     ///< this step's look increments, degrees

    /// Takes the body's and the camera head's local rotations as the targets.
    void Init(const Transform& character, const Transform& camera);
    /// One physics step of looking (`dt` seconds).
    void LookRotation(Transform& character, Transform& camera, float dt);
    /// End of a frame: mouse movement of a frame that had no look step is kept for the next step.
    void endFrame(const Input& in, long long frame);
    /// Starts a steered look to a body rotation and a camera pitch rotation at `lookVelocity`.
    void setTargetLook(Quat characterRot, Quat cameraRot, float lookVelocity);

    /// `q`'s pitch clamped to min..max degrees (read as 2 atan(x / w)).
    static Quat ClampRotationAroundXAxis(Quat q, float minDeg, float maxDeg);
    /// A heading (degrees, any range) clamped to refForwardY + MinimumY .. refForwardY + MaximumY,
    /// with ranges crossing north kept whole; result in 0..360.
    static float ClampHeading(float h, float ref, float minDeg, float maxDeg);
    /// `q`'s heading clamped as ClampHeading does.
    Quat ClampRotationAroundYAxis(Quat q) const;

    static void describe(StructInfo<MouseLookFPC>& s) {
        s.field("XSensitivity", &MouseLookFPC::XSensitivity).field("YSensitivity", &MouseLookFPC::YSensitivity)
            .field("androidFactor", &MouseLookFPC::androidFactor)
            .field("clampVerticalRotation", &MouseLookFPC::clampVerticalRotation)
            .field("clampHorizontalRotation", &MouseLookFPC::clampHorizontalRotation)
            .field("MinimumX", &MouseLookFPC::MinimumX).field("MaximumX", &MouseLookFPC::MaximumX)
            .field("refForwardY", &MouseLookFPC::refForwardY).field("MinimumY", &MouseLookFPC::MinimumY)
            .field("MaximumY", &MouseLookFPC::MaximumY);
    }

private:
    /// This frame's mouse movement (once per frame) plus what frames without a step left over.
    Vec2 takeMouseMovement(const Input& in, long long frame);
    void clampTargets(Quat& character, Quat& camera) const;

    long long mouseFrame_ = -1;  ///< the frame whose mouse movement has been taken
    Vec2 mouseCarry_;            ///< movement of frames without a look step
};

}  // namespace tarvex
