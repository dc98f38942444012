#pragma once
// The first-person body: reads the movement keys and the touch stick, walks, runs, crouches and
// jumps a character controller, applies gravity, plays footstep, jump and landing sounds, bobs the
// camera head while walking, lowers it while crouched and widens the field of view when running
// starts. Its look record turns the view. PlayerFPS on the same object is its public face.
#include <memory>
#include <vector>

#include "platform/core/class_registry.h"
#include "player/camera_effects.h"
#include "player/mouse_look_fpc.h"

namespace tarvex {

class AudioClip;
class CharacterController;
class PlayerFPS;
struct ControllerColliderHit;

class FPC : public Component {
public:
    Ref<PlayerFPS> playerFPS;  ///< its own object's when empty
    bool m_IsWalking = true;   ///< false while the run input is held
    bool m_IsCrouching = false;
    bool m_IsRunning = false;  ///< the speed chosen this frame is a running speed
    bool Lock_Move = false;    ///< movement input is ignored
    bool allowJump = true;
    float crouchHeightDelta = -0.35f;  ///< m of camera height while crouched
    float Slow_y = 0;                  ///< m, smoothed camera height offset
    float m_WalkSpeed = 10;            ///< m/s
    float m_CrouchSpeed = 3;           ///< m/s
    float m_RunSpeed = 20;             ///< m/s
    float m_RunstepLenghten = 0.7f;    ///< step-cycle lengthening while running
    float m_JumpSpeed = 5;             ///< m/s upward at take-off
    float m_StickToGroundForce = 10;   ///< m/s downward while grounded
    float m_GravityMultiplier = 2;     ///< scale of world gravity while airborne
    MouseLookFPC m_MouseLook;
    bool m_UseFovKick = true;
    FOVKick m_FovKick;
    bool m_UseHeadBob = true;
    CurveControlledBob m_HeadBob;
    LerpControlledBob m_JumpBob;
    float m_StepInterval = 5;  ///< step-cycle length between footsteps (also the head-bob base interval)
    std::vector<std::shared_ptr<AudioClip>> m_FootstepSounds;  ///< slot 0 holds the last one played
    std::shared_ptr<AudioClip> m_JumpSound, m_LandSound;
    Ref<Transform> m_Camera;   ///< the camera head; the child "Camera" when empty
    /// The camera's field of view, degrees: the kick drives it, the camera reads it.
    float fieldOfView = 60;
    /// m, world height of the floor of the world: a body that falls below it is put back at its
    /// start point, at rest.
    float fallResetHeight = -50;
    bool m_Jump = false;       ///< a jump is requested for the next physics step
    Vec2 moveInput;            ///< smoothed movement input, x strafe, y forward
    Vec2 moveTarget;           ///< raw movement input of this frame
    Vec2 moveVel;              ///< smoothing velocities of moveInput
    Vec3 m_MoveDir;            ///< m/s, current velocity of the body
    int m_CollisionFlags = 0;  ///< CharacterController::Flags touched by the last move
    bool m_PreviouslyGrounded = true;
    Vec3 m_OriginalCameraPosition;
    float m_StepCycle = 0, m_NextStep = 0;
    bool m_Jumping = false;    ///< airborne because of a jump
    float speed = 0;           ///< m/s chosen this frame

    CharacterController* characterController() const { return m_CharacterController.get(); }
    /// Places the body at a world position, heading and camera pitch (degrees).
    void UpdatePosition(float x, float y, float z, float playerAngle, float cameraAngle);
    /// Places the body at a point's world position, heading and pitch.
    void UpdatePosition(const GameObject& point);
    Vec3 GetPosition() const;
    /// World heading, degrees 0..360.
    float GetPlayerAngle() const;
    /// The camera head's local pitch, degrees 0..360.
    float GetCameraAngle() const;
    void updatePositionDebug();
    /// Puts the body back where the scene started it (position, heading, pitch), at rest.
    void returnToStart();

    /// The speed for the current walking and crouching state, scaled by the player's factors.
    float currentSpeed() const;
    /// One frame of critically damped smoothing of `current` toward `target` (smooth time 0.1,
    /// maximum speed 1, step 1), with `vel` kept between calls.
    static float smoothAxis(float current, float target, float& vel);

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    static void describe(ClassInfo<FPC>& c);

private:
    void readMoveInput();
    void progressStepCycle(float spd, float dt);
    void playFootStepAudio();
    void playSound(const std::shared_ptr<AudioClip>& clip, float volume);
    void updateCameraPosition(float spd, float dt);
    void onHit(const ControllerColliderHit& hit);

    Ref<CharacterController> m_CharacterController;
    Vec3 startPosition_;
    float startPlayerAngle_ = 0, startCameraAngle_ = 0;
};

}  // namespace tarvex
