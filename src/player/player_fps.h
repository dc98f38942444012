#pragma once
// The first-person player: the public face of the body for the rest of the game. It holds the
// factors the held weapon changes while aiming, mirrors crouching and running for the weapon and
// the animation, locks movement and jumping, turns the view toward points, places the body, and
// saves and restores the body's state.
#include <memory>

#include "platform/core/class_registry.h"
#include "save/player_fps_data.h"

namespace tarvex {

class AnimatorComponent;
class AudioClip;
class AudioObj;
class FPC;

class PlayerFPS : public Component {
public:
    /// The active player; set when a player is enabled, cleared when it is disabled.
    static inline PlayerFPS* selectedPlayer = nullptr;

    bool isMoving = false;
    bool isCrouching = false;
    bool isRunning = false;
    bool isAiming = false;  ///< set and cleared by the weapon
    bool lookFinished = true;  ///< no steered look is running
    bool playerActive = false;
    float factorX = 1, factorY = 1;  ///< look-sensitivity factors the weapon sets while aiming
    float crouchFactor = 0.25f;      ///< extra look factor while crouched and aiming
    float crouchingSpeedFactor = 1, runningSpeedFactor = 1, aimingSpeedFactor = 1;  ///< walk-speed factors
    float aimingCrouchHeightDelta = 0;  ///< metres of camera height added while crouched and aiming
    bool lockPlayer = false;
    bool allowJump = true;
    bool allowHeadLevel = true;  ///< the jump input levels the view
    /// Set by the raised weapon each frame it takes Space as its bolt key: Space then neither
    /// jumps nor levels the view. Cleared when the weapon is lowered or goes.
    bool weaponTakesSpace = false;
    float smoothFactor = 3;      ///< look smoothing speed
    bool smoothAim = true;       ///< keep smoothing while aiming even with smoothing off
    float angleLimit = 0.05f;    ///< degrees: a steered look ends below this
    float headYOffSet = 0;       ///< m of camera height offset
    bool useAnimation = false;
    float coefAnim = 1;
    Ref<AnimatorComponent> animator;  ///< found on the object or below it with useAnimation
    Ref<AudioObj> playerSnd;          ///< the body's sound emitter; found on the object or below it
    std::shared_ptr<AudioClip> crouchSnd, standSnd;
    Ref<FPC> agent;                   ///< the body; its own object's when empty
    Ref<Transform> cameraHead;        ///< the camera head; the body's when empty
    double timeLastEnable = 0;        ///< game time of the last enabling
    bool forceEnableCam = false;
    Ref<Transform> targetLookDebug;   ///< target of the context commands

    /// The camera's field of view (degrees) the body drives; 60 without a body.
    float fieldOfView() const;

    void setPosition(const GameObject& point, bool lookTo);
    /// Steers the view toward `target` at `lookVelocity` (1 = normal speed); locks movement meanwhile.
    void setTargetLook(const Transform& target, float lookVelocity);
    void setTargetLook(Quat characterRot, Quat cameraRot, float lookVelocity);
    /// Levels the camera target (no pitch).
    void levelLook();
    void lockPlayerMove(bool lock);
    void allowPlayerJump(bool allow);
    /// Makes this the selected player (the previous one is deselected).
    void selectPlayer();
    PlayerFPSData SaveData() const;
    void LoadData(const PlayerFPSData& data);
    void contextSetTargetLook();
    void contextSetPosition();
    void contextSetPositionAll();

    // Static entry points acting on the selected player; nothing without one.
    static void LookTo(const Transform* target, float lookVelocity);
    static void LookTo(const GameObject* target, float lookVelocity);
    /// True while a steered look runs.
    static bool IsLooking();
    static void LockPlayer(bool lock);
    static void SetPosition(const GameObject* point, bool lookTo);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    static void describe(ClassInfo<PlayerFPS>& c);

private:
    void deselect();
    int walkVelParam_ = -1, walkingParam_ = -1;
};

}  // namespace tarvex
