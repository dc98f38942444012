/*
 * Drives the first-person body in two rhythms. update() samples keys and touch input once a frame,
 * smooths the movement axes, picks the speed, latches a jump and detects landings. fixedUpdate()
 * uses those stored values to turn the view, build a velocity, move the character controller and
 * then advance footsteps and camera height. Both share m_MoveDir, m_Jump and m_Jumping, so a jump
 * asked for in a frame waits in m_Jump until a physics step takes it. start() records the camera
 * rest position and the start pose on which head bob and returnToStart() depend.
 */
#include "player/fpc.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/scene/character_controller.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "scripting/audio_obj.h"
#include "shell/main_control.h"

namespace tarvex {

TARVEX_COMPONENT(FPC);

void FPC::describe(ClassInfo<FPC>& c) {
    c.field("playerFPS", &FPC::playerFPS).field("m_IsCrouching", &FPC::m_IsCrouching)
        .field("Lock_Move", &FPC::Lock_Move).field("allowJump", &FPC::allowJump)
        .field("crouchHeightDelta", &FPC::crouchHeightDelta).field("m_WalkSpeed", &FPC::m_WalkSpeed)
        .field("m_CrouchSpeed", &FPC::m_CrouchSpeed).field("m_RunSpeed", &FPC::m_RunSpeed)
        .field("m_RunstepLenghten", &FPC::m_RunstepLenghten).field("m_JumpSpeed", &FPC::m_JumpSpeed)
        .field("m_StickToGroundForce", &FPC::m_StickToGroundForce)
        .field("m_GravityMultiplier", &FPC::m_GravityMultiplier).field("m_MouseLook", &FPC::m_MouseLook)
        .field("m_UseFovKick", &FPC::m_UseFovKick).field("m_FovKick", &FPC::m_FovKick)
        .field("m_UseHeadBob", &FPC::m_UseHeadBob).field("m_HeadBob", &FPC::m_HeadBob)
        .field("m_JumpBob", &FPC::m_JumpBob).field("m_StepInterval", &FPC::m_StepInterval)
        .field("m_FootstepSounds", &FPC::m_FootstepSounds).field("m_JumpSound", &FPC::m_JumpSound)
        .field("m_LandSound", &FPC::m_LandSound).field("m_Camera", &FPC::m_Camera)
        .field("fieldOfView", &FPC::fieldOfView).field("fallResetHeight", &FPC::fallResetHeight)
        .method("updatePositionDebug", &FPC::updatePositionDebug).method("returnToStart", &FPC::returnToStart);
}

void FPC::awake() {
    m_MouseLook.FPSController = this;
    if (!playerFPS) playerFPS = getComponent<PlayerFPS>();
    m_CharacterController = getComponent<CharacterController>();
    if (!m_Camera) m_Camera = transform().find("Camera");
    // The callback captures this, so it may be called only while this component is alive.
    if (auto* cc = m_CharacterController.get())
        cc->onControllerColliderHit = [this](const ControllerColliderHit& h) { onHit(h); };
}

void FPC::start() {
    if (!m_CharacterController) Log::warn("FPC '" + gameObject().name + "': no CharacterController, the body cannot move");
    Transform* cam = m_Camera.get();
    m_OriginalCameraPosition = cam ? cam->localPosition : Vec3{};
    // The kick is given the address of fieldOfView and works on that field directly, so the field
    // has to stay in place.
    if (m_UseFovKick)
        if (Status s = m_FovKick.Setup(&fieldOfView); !s) Log::error(s.error());
    // Written as a negated test so that NaN is refused together with zero and negative values.
    if (!(m_StepInterval > 0))
        Log::warn("FPC '" + gameObject().name + "': m_StepInterval must be positive; no footsteps or head bob");
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval > 0 ? m_StepInterval : 0.0f);
    m_StepCycle = m_NextStep = 0;
    m_Jumping = false;
    // Starting as grounded keeps a body that already stands on the floor from being treated as
    // landing in its first frame.
    m_PreviouslyGrounded = true;
    if (cam) m_MouseLook.Init(transform(), *cam);
    startPosition_ = GetPosition();
    startPlayerAngle_ = GetPlayerAngle();
    startCameraAngle_ = GetCameraAngle();
}

// Eases an axis with a rational approximation of exponential decay. With these constants omega and
// x are 20, decay is 1/2093 and maxChange is 0.1. From 0 toward 1 with vel 0, change is -0.1, goal
// 0.1 and temp -2, so the result is about 0.099 and vel about 0.019. A full deflection therefore
// takes around ten calls, whatever the frame time.
float FPC::smoothAxis(float current, float target, float& vel) {
    constexpr float smoothTime = 0.1f, maxSpeed = 1, step = 1;
    const float omega = 2 / smoothTime;
    const float x = omega * step;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (vel + omega * change) * step;
    vel = (vel - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    // the carried velocity could push one frame past the limit; an axis moves at most maxChange
    out = clamp(out, current - maxChange, current + maxChange);
    // never pass the target
    if ((target - current > 0) == (out > target)) {
        // Landing exactly on the target also clears the velocity, otherwise the next call would
        // start with a push past it.
        out = target;
        vel = 0;
    }
    return out;
}

// With the default speeds, walking gives 10, running 20, crouching 3, and crouching with run held
// (3 + 10) / 2 = 6.5. The player's factors multiply, so several states at once scale the speed
// together.
float FPC::currentSpeed() const {
    float s = 0;
    if (m_IsCrouching) s = m_IsWalking ? m_CrouchSpeed : (m_CrouchSpeed + m_WalkSpeed) / 2;
    else s = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    if (const PlayerFPS* p = playerFPS.get()) {
        if (p->isCrouching) s *= p->crouchingSpeedFactor;
        if (p->isRunning) s *= p->runningSpeedFactor;
        if (p->isAiming) s *= p->aimingSpeedFactor;
    }
    return s;
}

void FPC::readMoveInput() {
    const Input& in = input();
    const bool play = MainControl::gameMode == 1 && MainControl::IsInteractable;
    if (play && !Lock_Move) {
        auto held = [&](int a, int b) { return in.getKey(a) || in.getKey(b) ? 1.0f : 0.0f; };
        moveTarget.x = held(Inputs::D, Inputs::RightArrow) - held(Inputs::A, Inputs::LeftArrow);
        moveTarget.y = held(Inputs::W, Inputs::UpArrow) - held(Inputs::S, Inputs::DownArrow);
        const Vec2 stick = InputAndroid::inputMove;
        // A stick that is off centre replaces the keys instead of adding to them. The squared
        // limit 1e-10 means a length of 1e-5, below which the keys count, and a non-finite stick
        // value is ignored.
        if (std::isfinite(stick.x) && std::isfinite(stick.y) && stick.sqrLength() >= 1e-10f) moveTarget = stick;
        // reversing: the old direction is first cut to a quarter
        if (moveTarget.x * moveInput.x < 0) moveInput.x *= 0.25f;
        // For example, moving at 0.8 with a target of -1 drops to 0.2 before smoothing, so the
        // turnaround does not have to work off the whole old value.
        if (moveTarget.y * moveInput.y < 0) moveInput.y *= 0.25f;
        moveInput.x = smoothAxis(moveInput.x, moveTarget.x, moveVel.x);
        moveInput.y = smoothAxis(moveInput.y, moveTarget.y, moveVel.y);
        // Keeps diagonals from being faster than straight movement: (1, 1) has length 1.41 and
        // becomes about (0.71, 0.71). Shorter inputs keep their length, so a half-pushed stick
        // walks slower.
        if (moveInput.sqrLength() > 1) moveInput = moveInput / moveInput.length();
    } else {
        // Clearing the smoothed value as well stops the horizontal drive at once instead of
        // letting it ease out.
        moveTarget = moveInput = Vec2{};
    }
    // Lock_Move is not tested here, so crouching can still be toggled while movement is locked.
    if (play) {
        const bool key = in.getKeyDown(Inputs::LeftControl) || in.getKeyDown(Inputs::RightControl);
        // the touch crouch button is a toggle the keyboard may overrule without the two fighting
        const bool touch = InputAndroid::Crouch != m_IsCrouching && InputAndroid::Crouch != InputAndroid::Crouch_Last;
        if (key || touch) {
            // Storing the old state lets a key press win over the touch flag. Say Crouch is true
            // and the body crouches: a key press sets Crouch_Last to true and stands the body up.
            // Crouch now differs from m_IsCrouching but equals Crouch_Last, so the touch test
            // stays false and the body is not crouched again next frame.
            InputAndroid::Crouch_Last = m_IsCrouching;
            m_IsCrouching = !m_IsCrouching;
        }
    }
    const bool wasWalking = m_IsWalking;
    m_IsWalking = !in.getKey(Inputs::LeftShift) && !in.getKey(Inputs::RightShift) && !InputAndroid::Run;
    m_IsRunning = !m_IsWalking;
    // Computed after the crouch and run flags are settled, because currentSpeed() reads both; the
    // physics steps use this value until the next frame.
    speed = currentSpeed();
    const CharacterController* cc = m_CharacterController.get();
    // Only a change between walking and running while the body moves starts a kick, so pressing
    // run on the spot leaves the field of view alone.
    if (m_IsWalking != wasWalking && m_UseFovKick && m_FovKick.Camera && cc && cc->velocity().sqrLength() > 0) {
        stopAllRoutines();  // also cuts a landing dip short
        // The stopped landing routine can no longer bring its offset back, so the camera would
        // stay lowered without this reset.
        m_JumpBob.m_Offset = 0;
        startRoutine(m_IsWalking ? m_FovKick.FOVKickDown(*this) : m_FovKick.FOVKickUp(*this));
    }
}

void FPC::update() {
    readMoveInput();
    const Input& in = input();
    m_MouseLook.endFrame(in, time().frameCount());
    const PlayerFPS* owner = playerFPS.get();
    const bool spaceIsBolt = owner && owner->weaponTakesSpace;
    // Once set, m_Jump is not sampled again until a physics step or a landing clears it, so a key
    // press that falls between two physics steps is not lost. While the weapon claims Space, only
    // the touch button can jump.
    if (allowJump && !m_Jump && MainControl::gameMode == 1 && !Lock_Move)
        m_Jump = (!spaceIsBolt && in.getKeyDown(Inputs::Space)) || InputAndroid::Jump;
    const CharacterController* cc = m_CharacterController.get();
    const bool grounded = cc && cc->isGrounded();
    if (!m_PreviouslyGrounded && grounded) {
        startRoutine(m_JumpBob.DoBobCycle(*this));
        const PlayerFPS* p = playerFPS.get();
        // Mutes the landing sound during the first second after a level load or after the player
        // was enabled, when the body may merely be settling onto the floor. The camera dip still
        // plays.
        const bool settled = time().timeSinceLevelLoad() > 1 && (!p || since(p->timeLastEnable) > 1);
        if (settled) {
            playSound(m_LandSound, 0.5f);
            // Puts the next footstep half a cycle unit after the landing, so that it follows
            // shortly once the body walks on.
            m_NextStep = m_StepCycle + 0.5f;
        }
        m_MoveDir.y = 0;
        m_Jumping = false;
        // Drops a jump still waiting when the landing is noticed, including one requested earlier
        // in this same frame, so a press made in the air does not bounce the body.
        m_Jump = false;
    }
    // Walking off an edge: grounded steps hold the vertical speed at -m_StickToGroundForce, and
    // without this reset the fall would begin at that speed, 10 m/s by default, instead of at
    // rest.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
    m_PreviouslyGrounded = grounded;
}

void FPC::fixedUpdate() {
    CharacterController* cc = m_CharacterController.get();
    if (!cc) return;
    const float dt = time().fixedDeltaTime();
    Transform& body = transform();
    // The view turns first so that the forward and right vectors below come from the current
    // heading.
    if (Transform* cam = m_Camera.get()) m_MouseLook.LookRotation(body, *cam, dt);

    Vec3 desired = body.forward() * moveInput.y + body.right() * moveInput.x;
    // walk along the surface underfoot
    if (auto* physics = PhysicsSystem::of(&world())) {
        // Sweeps a sphere of the controller's radius down by half its height, on all layers but
        // not triggers, to find the surface normal. Without a hit the direction stays level.
        auto hit = physics->sphereCast(body.position(), cc->radius, Vec3::down(), cc->height / 2, 0xFFFFFFFFu,
                                       QueryTriggerInteraction::Ignore);
        if (hit && hit->normal.sqrLength() > 0) desired = projectOnPlane(desired, hit->normal);
    }
    const float len = desired.length();
    // Projection shortens the vector, so it is brought back to length 1, or to zero when too short
    // to give a direction. Its size is then reapplied from speed and input: speed 10 with an input
    // length of 0.5 gives 5 m/s.
    desired = len > 1e-5f ? desired / len : Vec3{};
    const float amount = speed * moveInput.length();
    // Only the horizontal part is taken, as y belongs to jumping and gravity. On a 45 degree
    // slope, moving straight up it at 10 m/s gives about 7.1 m/s horizontally.
    m_MoveDir.x = desired.x * amount;
    m_MoveDir.z = desired.z * amount;

    if (cc->isGrounded()) {
        // The steady downward speed presses the body onto the ground, so it keeps contact on steps
        // and downhill slopes; a jump overwrites it in the same step.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            playSound(m_JumpSound, 0.5f);
            m_Jump = false;
            // Tells update() that leaving the ground was a jump, so that it does not zero the
            // upward speed as it does when the body walks off an edge.
            m_Jumping = true;
        }
    } else {
        const Vec3 g = PhysicsSystem::of(&world()) ? PhysicsSystem::of(&world())->gravity() : Vec3{0, -9.81f, 0};
        // Adds up over the airborne steps. With gravity -9.81, multiplier 2 and a step of 0.02 s,
        // each step takes about 0.39 m/s from the vertical speed.
        m_MoveDir += g * m_GravityMultiplier * dt;
    }
    m_CollisionFlags = cc->move(m_MoveDir * dt);
    if (body.position().y < fallResetHeight) {
        Log::info("FPC '" + gameObject().name + "': fell below the floor of the world; back at the start point");
        returnToStart();
        // Leaves before the step cycle and the camera update, since this step's movement no longer
        // applies to the body's new place.
        return;
    }
    progressStepCycle(speed, dt);
    updateCameraPosition(speed, dt);
}

void FPC::returnToStart() {
    UpdatePosition(startPosition_.x, startPosition_.y, startPosition_.z, startPlayerAngle_, startCameraAngle_);
    // Without clearing velocity, inputs and a pending jump, the body would carry its fall or run
    // on from the start point.
    m_MoveDir = Vec3{};
    moveInput = moveTarget = moveVel = Vec2{};
    m_Jump = m_Jumping = false;
    m_PreviouslyGrounded = true;
}

void FPC::progressStepCycle(float spd, float dt) {
    const CharacterController* cc = m_CharacterController.get();
    if (!cc || !(m_StepInterval > 0)) return;
    // Cycle units are speed times time, counting both actual and chosen speed. Walking at 10 m/s
    // gives 20 units per second, so an interval of 5 makes a step every 0.25 s. Running at 20 with
    // the 0.7 factor gives 34 per second, a step about every 0.15 s. A body that is pushed without
    // input makes no steps.
    if (cc->velocity().sqrLength() > 0 && moveInput.sqrLength() > 0)
        m_StepCycle += (cc->velocity().length() + spd * (m_IsWalking ? 1.0f : m_RunstepLenghten)) * dt;
    if (!(m_StepCycle > m_NextStep)) return;
    // Counted from the present cycle value and set before the grounded test in
    // playFootStepAudio(), so a step that falls due in the air is skipped and not made up on
    // landing.
    m_NextStep = m_StepCycle + m_StepInterval;
    playFootStepAudio();
}

void FPC::playFootStepAudio() {
    const CharacterController* cc = m_CharacterController.get();
    if (!cc || !cc->isGrounded()) return;
    const int n = static_cast<int>(m_FootstepSounds.size());
    if (n == 0) return;
    // A single clip is handled apart because the random choice below starts at slot 1.
    if (n == 1) return playSound(m_FootstepSounds[0], 0.5f);
    // any but the last one played, which then moves to slot 0
    const int i = Random::range(1, n);
    playSound(m_FootstepSounds[static_cast<size_t>(i)], 0.5f);
    // With clips A, B, C and i = 2, C plays and the order becomes C, B, A, so the next choice is
    // between B and A.
    std::swap(m_FootstepSounds[static_cast<size_t>(i)], m_FootstepSounds[0]);
}

void FPC::playSound(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip) return;
    const PlayerFPS* p = playerFPS.get();
    if (AudioObj* snd = p ? p->playerSnd.get() : nullptr) snd->playSnd(clip, volume);
}

void FPC::updateCameraPosition(float spd, float dt) {
    Transform* cam = m_Camera.get();
    const CharacterController* cc = m_CharacterController.get();
    if (!cam || !cc) return;
    const bool grounded = cc->isGrounded();
    float baseY = m_OriginalCameraPosition.y;
    if (m_UseHeadBob && cc->velocity().sqrLength() > 0 && grounded) {
        // Uses the same sum as progressStepCycle(), which keeps the bob in pace with the
        // footsteps.
        const float bobSpeed = cc->velocity().length() + spd * (m_IsWalking ? 1.0f : m_RunstepLenghten);
        const Vec3 bob = m_HeadBob.DoHeadBob(bobSpeed, dt);
        cam->localPosition.x = bob.x;
        cam->localPosition.z = m_OriginalCameraPosition.z;
        baseY = bob.y;
    }
    const PlayerFPS* p = playerFPS.get();
    float target = 0;
    if (grounded && m_IsCrouching) target = crouchHeightDelta + (p && p->isAiming ? p->aimingCrouchHeightDelta : 0.0f);
    // Closes a tenth of the gap on each physics step: toward -0.35 the offset goes 0, -0.035,
    // -0.0665 and so on. Standing up or leaving the ground eases back to 0 in the same way.
    Slow_y += (target - Slow_y) * 0.1f;
    // Height is rebuilt from the base on every step instead of being added to, so bob, landing
    // dip, crouch and head offset never accumulate.
    cam->localPosition.y = baseY - m_JumpBob.Offset() + Slow_y + (p ? p->headYOffSet : 0.0f);
}

void FPC::onHit(const ControllerColliderHit& hit) {
    // Skips hits when the last finished move touched only what is below, so standing on a loose
    // body does not push it. The flags are assigned after move() returns, so a hit reported from
    // inside move() is judged by the previous step.
    if (m_CollisionFlags == CharacterController::Below) return;
    Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    if (!body || body->isKinematic) return;
    const CharacterController* cc = m_CharacterController.get();
    // The impulse is a tenth of the controller's velocity, so at 10 m/s it has size 1, and
    // applying it at the contact point lets an off-centre push turn the body.
    if (cc) body->addForceAtPosition(cc->velocity() * 0.1f, hit.point, ForceMode::Impulse);
}

// Teleports the body with this component and the controller switched off, so neither acts on a
// half-placed body. The caller's enabled state is put back at the end. Heading goes to the body
// and pitch to the camera head, matching how GetPlayerAngle() and GetCameraAngle() read them.
void FPC::UpdatePosition(float x, float y, float z, float playerAngle, float cameraAngle) {
    const bool wasEnabled = enabled();
    setEnabled(false);
    CharacterController* cc = m_CharacterController.get();
    if (cc) cc->setEnabled(false);
    transform().setPosition({x, y, z});
    transform().setRotation(Quat::euler(0, playerAngle, 0));
    Transform* cam = m_Camera.get();
    if (cam) {
        cam->localRotation = Quat::euler(cameraAngle, 0, 0);
        // The look record is set up again from the new rotations, as in start(), so that it does
        // not go on from the old view.
        m_MouseLook.Init(transform(), *cam);
    }
    if (cc) cc->setEnabled(true);
    setEnabled(wasEnabled);
}

void FPC::UpdatePosition(const GameObject& point) {
    const Transform& t = point.transform();
    const Vec3 p = t.position();
    const Vec3 e = t.eulerAngles();
    // Heading comes from the point's y angle and pitch from its x angle; its roll is dropped.
    UpdatePosition(p.x, p.y, p.z, e.y, e.x);
}

Vec3 FPC::GetPosition() const { return transform().position(); }
float FPC::GetPlayerAngle() const { return transform().eulerAngles().y; }
float FPC::GetCameraAngle() const {
    const Transform* cam = m_Camera.get();
    return cam ? cam->localEulerAngles().x : 0.0f;
}

void FPC::updatePositionDebug() { UpdatePosition(10, GetPosition().y, 10, 90, 45); }

}  // namespace tarvex
