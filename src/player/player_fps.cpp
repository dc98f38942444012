/*
 * Connects the rest of the game to the first-person body held in agent. Each update copies the
 * body's speed, crouching and running into this component and its animator, and pushes the
 * movement lock and jump permission the other way. One player at a time is selected; the static
 * entry points and the PlayerCalls hooks act on that one. Steered looks are worked out here as two
 * rotations and carried out by the body's m_MouseLook.
 */
#include "player/player_fps.h"

#include <cmath>

#include "platform/anim/animator_component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/scene/character_controller.h"
#include "player/fpc.h"
#include "scripting/audio_obj.h"
#include "scripting/pending_calls.h"

namespace tarvex {

TARVEX_COMPONENT(PlayerFPS);

namespace {
// the scripted actions' steered look reaches the selected player through these
void steerLook(Transform* target, float lookVelocity) { PlayerFPS::LookTo(target, lookVelocity); }
bool steeredLookRunning() { return PlayerFPS::IsLooking(); }
}  // namespace

void PlayerFPS::describe(ClassInfo<PlayerFPS>& c) {
    c.field("isCrouching", &PlayerFPS::isCrouching).field("isRunning", &PlayerFPS::isRunning)
        .field("isAiming", &PlayerFPS::isAiming).field("factorX", &PlayerFPS::factorX)
        .field("factorY", &PlayerFPS::factorY).field("crouchFactor", &PlayerFPS::crouchFactor)
        .field("crouchingSpeedFactor", &PlayerFPS::crouchingSpeedFactor)
        .field("runningSpeedFactor", &PlayerFPS::runningSpeedFactor)
        .field("aimingSpeedFactor", &PlayerFPS::aimingSpeedFactor)
        .field("aimingCrouchHeightDelta", &PlayerFPS::aimingCrouchHeightDelta)
        .field("lockPlayer", &PlayerFPS::lockPlayer).field("allowJump", &PlayerFPS::allowJump)
        .field("allowHeadLevel", &PlayerFPS::allowHeadLevel).field("smoothFactor", &PlayerFPS::smoothFactor)
        .field("smoothAim", &PlayerFPS::smoothAim).field("angleLimit", &PlayerFPS::angleLimit)
        .field("headYOffSet", &PlayerFPS::headYOffSet).field("useAnimation", &PlayerFPS::useAnimation)
        .field("coefAnim", &PlayerFPS::coefAnim).field("animator", &PlayerFPS::animator)
        .field("playerSnd", &PlayerFPS::playerSnd).field("crouchSnd", &PlayerFPS::crouchSnd)
        .field("standSnd", &PlayerFPS::standSnd).field("agent", &PlayerFPS::agent)
        .field("cameraHead", &PlayerFPS::cameraHead).field("forceEnableCam", &PlayerFPS::forceEnableCam)
        .field("targetLookDebug", &PlayerFPS::targetLookDebug)
        .method("levelLook", &PlayerFPS::levelLook).method("lockPlayerMove", &PlayerFPS::lockPlayerMove)
        .method("allowPlayerJump", &PlayerFPS::allowPlayerJump).method("selectPlayer", &PlayerFPS::selectPlayer)
        .method("contextSetTargetLook", &PlayerFPS::contextSetTargetLook)
        .method("contextSetPosition", &PlayerFPS::contextSetPosition)
        .method("contextSetPositionAll", &PlayerFPS::contextSetPositionAll);
}

// References that are already set are kept, and the object itself is searched before its children.
// agent has to be resolved first, because the camera head is taken from it before falling back to
// a child named "Camera".
void PlayerFPS::awake() {
    if (!agent) agent = getComponent<FPC>();
    if (!playerSnd) playerSnd = getComponent<AudioObj>();
    if (!playerSnd) playerSnd = getComponentInChildren<AudioObj>(true);
    if (!cameraHead) {
        if (FPC* a = agent.get()) cameraHead = a->m_Camera;
        if (!cameraHead) cameraHead = transform().find("Camera");
    }
    if (useAnimation && !animator) animator = getComponentInChildren<AnimatorComponent>(true);
    // The indices are looked up only here and stay -1 without an animator, so an animator assigned
    // later is not driven until they are looked up again.
    if (AnimatorComponent* a = animator.get()) {
        walkVelParam_ = a->parameterIndex("WalkVel");
        walkingParam_ = a->parameterIndex("Walking");
    }
}

void PlayerFPS::onEnable() {
    timeLastEnable = now();
    selectPlayer();
}

// The player's own flags are reset in any case, but the shared pointer and hooks only if they are
// still this player's. If a second player has taken over, disabling the first leaves the second
// one's hooks in place.
void PlayerFPS::deselect() {
    playerActive = false;
    isMoving = false;
    isAiming = false;
    lookFinished = true;
    if (selectedPlayer == this) {
        selectedPlayer = nullptr;
        PlayerCalls::lookTo = nullptr;
        PlayerCalls::isLooking = nullptr;
    }
}

void PlayerFPS::selectPlayer() {
    // The old player goes first, because its deselect() clears the hooks that are set below.
    if (selectedPlayer && selectedPlayer != this) selectedPlayer->deselect();
    selectedPlayer = this;
    playerActive = true;
    PlayerCalls::lookTo = steerLook;
    PlayerCalls::isLooking = steeredLookRunning;
}

void PlayerFPS::onDisable() { deselect(); }

void PlayerFPS::onDestroy() {
    // selectedPlayer is a raw pointer and would dangle if the object went away while selected.
    if (selectedPlayer == this) deselect();
}

float PlayerFPS::fieldOfView() const {
    const FPC* a = agent.get();
    return a ? a->fieldOfView : 60.0f;
}

void PlayerFPS::update() {
    FPC* a = agent.get();
    if (!a) return;
    const CharacterController* cc = a->characterController();
    const float walkVel = cc ? cc->velocity().length() : 0.0f;
    if (useAnimation) {
        if (AnimatorComponent* anim = animator.get()) {
            if (walkVelParam_ >= 0) anim->setFloat(walkVelParam_, walkVel * coefAnim);
            if (walkingParam_ >= 0) anim->setBool(walkingParam_, isMoving);
        }
    }
    // The body owns the crouch state; comparing it with the copy here plays the sound once per
    // change, not every frame.
    if (a->m_IsCrouching != isCrouching) {
        isCrouching = a->m_IsCrouching;
        AudioObj* snd = playerSnd.get();
        if (snd && isCrouching && crouchSnd) snd->playSnd(crouchSnd, 1);
        else if (snd && !isCrouching && standSnd) snd->playSnd(standSnd, 1);
    }
    // Taken from the real velocity, so a body pushing against a wall without moving does not
    // count, while falling does. isRunning also needs movement input, so holding run while
    // standing still gives false.
    isMoving = walkVel != 0;
    isRunning = a->m_IsRunning && a->moveInput.sqrLength() != 0;
    // lockPlayer and allowJump are the master values: a differing value written directly to the
    // body is replaced here at the next update.
    if (a->Lock_Move != lockPlayer) a->Lock_Move = lockPlayer;
    if (a->allowJump != allowJump) a->allowJump = allowJump;
}

void PlayerFPS::setPosition(const GameObject& point, bool lookTo) {
    FPC* a = agent.get();
    if (!a) return;
    if (lookTo) return a->UpdatePosition(point);
    const Vec3 p = point.transform().position();
    // Passing the current angles back moves the body without turning the view.
    a->UpdatePosition(p.x, p.y, p.z, a->GetPlayerAngle(), a->GetCameraAngle());
}

void PlayerFPS::setTargetLook(const Transform& target, float lookVelocity) {
    FPC* a = agent.get();
    const Transform* head = cameraHead.get();
    if (!a) return;
    const Vec3 from = head ? head->position() : transform().position();
    const Vec3 dir = target.position() - from;
    // A target exactly at the eye point gives no direction to look in, so the request is ignored.
    if (dir.sqrLength() <= 0) return;
    const Vec3 e = Quat::lookRotation(dir).eulerAngles();  // 0..360
    // The heading goes to the body, the pitch to the camera head, and roll is dropped: angles of x
    // 20 and y 90 become euler(0, 90, 0) and euler(20, 0, 0).
    setTargetLook(Quat::euler(0, e.y, 0), Quat::euler(e.x, 0, 0), lookVelocity);
}

void PlayerFPS::setTargetLook(Quat characterRot, Quat cameraRot, float lookVelocity) {
    if (FPC* a = agent.get()) a->m_MouseLook.setTargetLook(characterRot, cameraRot, lookVelocity);
    lookFinished = false;
}

void PlayerFPS::levelLook() {
    // Only the target changes, so the view eases to level in later look steps and no steered look
    // is started.
    if (FPC* a = agent.get()) a->m_MouseLook.m_CameraTargetRot = Quat::identity();
}

void PlayerFPS::lockPlayerMove(bool lock) {
    lockPlayer = lock;
    // Written through at once, so the lock does not wait for the next update().
    if (FPC* a = agent.get()) a->Lock_Move = lock;
}

void PlayerFPS::allowPlayerJump(bool allow) {
    allowJump = allow;
    if (FPC* a = agent.get()) a->allowJump = allow;
}

PlayerFPSData PlayerFPS::SaveData() const {
    PlayerFPSData d;
    const FPC* a = agent.get();
    d.isEnabled = a ? a->enabled() : enabled();
    // Without a body, the position and angles keep the defaults of PlayerFPSData.
    if (a) {
        const Vec3 p = a->GetPosition();
        d.position = {p.x, p.y, p.z};
        d.playerAngle = a->GetPlayerAngle();
        d.cameraAngle = a->GetCameraAngle();
    }
    d.isSelected = selectedPlayer == this;
    d.lockPlayer = lockPlayer;
    d.allowJump = allowJump;
    d.smoothFactor = smoothFactor;
    d.angleLimit = angleLimit;
    d.isMoving = isMoving;
    d.isCrouching = isCrouching;
    d.isAiming = isAiming;
    d.useAnimation = useAnimation;
    d.factorX = factorX;
    d.factorY = factorY;
    return d;
}

void PlayerFPS::LoadData(const PlayerFPSData& d) {
    // Comes before the fields are restored, because disabling runs deselect(), which resets
    // isMoving and isAiming, and because selection at the end depends on enabled().
    setEnabled(d.isEnabled);
    if (FPC* a = agent.get()) {
        auto ok = [](float v) { return std::isfinite(v); };
        // Position and angles are applied together or not at all: one NaN among the five leaves
        // the body where it is.
        if (ok(d.position[0]) && ok(d.position[1]) && ok(d.position[2]) && ok(d.playerAngle) && ok(d.cameraAngle))
            a->UpdatePosition(d.position[0], d.position[1], d.position[2], d.playerAngle, d.cameraAngle);
        // Set on the body as well as on this component below, so the next update() sees no change
        // and plays no crouch or stand sound.
        a->m_IsCrouching = d.isCrouching;
    }
    lockPlayerMove(d.lockPlayer);
    allowPlayerJump(d.allowJump);
    if (std::isfinite(d.smoothFactor)) smoothFactor = d.smoothFactor;
    if (std::isfinite(d.angleLimit)) angleLimit = d.angleLimit;
    isMoving = d.isMoving;
    isCrouching = d.isCrouching;
    isAiming = d.isAiming;
    useAnimation = d.useAnimation;
    if (std::isfinite(d.factorX)) factorX = d.factorX;
    if (std::isfinite(d.factorY)) factorY = d.factorY;
    // A record that was not selected does not deselect anyone here; it only leaves out this call.
    if (d.isSelected && enabled()) selectPlayer();
}

void PlayerFPS::contextSetTargetLook() {
    if (const Transform* t = targetLookDebug.get()) setTargetLook(*t, 1);
}
void PlayerFPS::contextSetPosition() {
    if (const Transform* t = targetLookDebug.get()) setPosition(t->gameObject(), false);
}
void PlayerFPS::contextSetPositionAll() {
    if (const Transform* t = targetLookDebug.get()) setPosition(t->gameObject(), true);
}

void PlayerFPS::LookTo(const Transform* target, float lookVelocity) {
    if (selectedPlayer && target) selectedPlayer->setTargetLook(*target, lookVelocity);
}
void PlayerFPS::LookTo(const GameObject* target, float lookVelocity) {
    if (target) LookTo(&target->transform(), lookVelocity);
}
bool PlayerFPS::IsLooking() {
    const FPC* a = selectedPlayer ? selectedPlayer->agent.get() : nullptr;
    // Asks the look record itself, so the answer turns false in the very step that ends the
    // steered look.
    return a && a->m_MouseLook.targetOverride;
}
void PlayerFPS::LockPlayer(bool lock) {
    if (selectedPlayer) selectedPlayer->lockPlayerMove(lock);
}
void PlayerFPS::SetPosition(const GameObject* point, bool lookTo) {
    if (selectedPlayer && point) selectedPlayer->setPosition(*point, lookTo);
}

}  // namespace tarvex
