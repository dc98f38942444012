#pragma once
// The weapon in the player's hands, simulated as a mechanism: trigger and disconnector, hammer in
// single or double action, open or closed bolt, chamber, magazine count, fire-mode selector, rate of
// fire with random variation, delayed first shot, bursts, recoil kick, casings and the light.
//
// Index: settings (mechanism, rounds, templates, sounds, motion) · state · operations · frame update
// (weapon_fps.cpp) · fire decision, dry fire, shot and burst (weapon_fps_fire.cpp) · reload, transfer,
// per-round reloads, bolt key and bolt cycling, visible rounds (weapon_fps_reload.cpp) · posture
// offsets, aiming and field of view, sway and recoil recovery (weapon_fps_motion.cpp).
#include <memory>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class AudioClip;
class AudioSource;
class AmmoVisible;
class AnimatorComponent;
class AnimatorController;
class PlayerFPS;
class Missile;
class MissileLauncher;

class WeaponFPS : public Component {
public:
    // ---- identity and permissions
    int invIndex = 101;          ///< inventory number; template names begin with it in three digits
    std::string weaponName, caliberNamer;
    bool useControl = true;      ///< rounds and mechanism state are kept by the arsenal (when one is live)
    bool ignoreEquipped = false;
    bool allowShoot = true;      ///< the player may fire and reload it
    bool useEnableDisable = true;  ///< the player may raise and lower it
    bool useLight = true;
    Ref<GameObject> lightObj;

    // ---- fire modes: 0 none, 1 single, 2 burst, 3 automatic
    int selectedFireMode = 3;
    int defaultFireMode = -1;    ///< copied from selectedFireMode when created
    bool singleShot = true, burstShot = false, autoShot = true;
    bool autoBurstMode = false;  ///< bursts run continuously while the switch `isOn` is on
    float rpmFire = 600;         ///< rounds per minute
    float rpmVar = 0;            ///< rate variation drawn at every shot (rounds per minute)
    float burstLenght = 3;       ///< rounds per burst
    bool delayShot = false;
    float delayTime = 0.25f;     ///< seconds from pull to the first shot, with delayShot

    // ---- action
    bool singleAction = true;    ///< locking the bolt cocks the hammer; the trigger fires a cocked hammer
    bool allowDA = false;        ///< the trigger may cock the hammer itself
    bool doubleAction = false;   ///< pure double action: cock on press, fire on release
    bool allowHammer = true;     ///< the selector key cocks and decocks by hand
    bool openBolt = false;       ///< rests with the bolt back, fires when it flies forward

    // ---- bolt, chamber and reload settings
    bool lockBolt = true;        ///< the bolt locks back after the last round
    bool allowLockBolt = true, extraBulletChamber = true, boltMode = false, autoCycleMode = true;
    bool allowCycle = true, allowDumpCycle = true, useHandle = false, lockHandle = false;
    float boltTime = 0.125f;     ///< seconds
    int magazine = 30;
    float reloadTime = 1;        ///< seconds
    bool waitAnimReload = false, cycleBeforeReload = false, reloadAutoCycle = false, reloadAutoChamber = false;
    bool autoReload = false;
    float autoReloadTime = -1;   ///< seconds after the last shot; negative: none scheduled

    // ---- templates and parts
    Template projectile;         ///< created at the muzzle by each shot; may be empty
    int indexProjectile = -1;    ///< the arsenal's projectile index; -1 the weapon's own index
    Template capsule, capsuleFull;  ///< spent casing and live round ejected at the extractor
    Ref<Transform> muzzle, extractor;
    Ref<AmmoVisible> ammoVisibleMag, ammoVisible;  ///< visible-rounds displays (magazine first)
    Ref<AnimatorComponent> animator;
    float animVel = 1;           ///< playback speed of the shot and action animations
    Ref<PlayerFPS> playerFPS;    ///< found among the parents when empty

    // ---- rockets
    bool reloadToSlot = false, sendLaunchToSlot = false, autoCycleRockets = true;
    Template rocketPreFab;
    Ref<Transform> slot;
    Ref<MissileLauncher> missileLauncher;
    Ref<Missile> currentMissile;

    // ---- sound: every clip plays as a one-shot on the weapon's own source
    Ref<AudioSource> audioSource;
    float pitchMin = -0.3f, pitchMax = 0.1f;  ///< shot pitch range (see shotPitch())
    std::shared_ptr<AudioClip> shotSnd, selectSnd, emptySnd, hammerSnd, hammerOffSnd, trigResetSnd, lockSnd,
        unlockSnd, boltSnd, reloadSnd, soundOn, soundOff, equipSound, dropSound;
    std::vector<std::shared_ptr<AudioClip>> playArray;

    // ---- recoil kick (recovery comes with the weapon motion)
    Vec3 recoilRotMin, recoilRotMax;  ///< degrees per axis
    Vec3 recoilMin, recoilMax;        ///< metres per axis
    float recoilCrouchFactor = 0.5f;
    float recoilA = 1, recoilRotA = 1;
    float wepMass = 1;
    float vRecoil = 0;                ///< m/s: projectile recoil impulse / wepMass
    Vec3 recoil;                      ///< current recoil offset
    Quat recoilAngular;               ///< current recoil rotation

    // ---- motion: posture offsets in the slot's space (metres; rotations as Euler degrees)
    Vec3 headOffSet, headRotOffSet;          ///< raised
    Vec3 aimingOffSet, aimRotOffSet;         ///< aiming
    Vec3 aiming2OffSet{0.015f, -0.03f, 0.015f};  ///< added to aimingOffSet for the second sight
    Vec3 inactiveOffSet;                     ///< lowered (no rotation)
    Vec3 reloadOffSet, reloadRotOffSet;      ///< added while reloading
    Vec3 lookZ_OffSet, lookZ_RotOffSet{0, -15, 120};   ///< added while the look-Z key is held
    Vec3 lookX_OffSet, lookX_RotOffSet{0, -15, -120};  ///< added while the look-X key is held
    Vec3 clampMin{-2, -2, -2}, clampMax{2, 2, 2};          ///< raised local position bounds, metres
    Vec3 clampRotMin{-20, -20, -20}, clampRotMax{20, 20, 20};  ///< raised local rotation bounds, degrees
    float translateFactor = 0.1f;  ///< position smoothing time, seconds
    float rotateFactor = 2;        ///< largest rotation step, degrees per physics step
    float lookFactor = 1.5f;       ///< rotateFactor scale while looking aside or reloading
    float dampFactor = 0.1f;       ///< recoil recovery smoothing time, seconds
    float amplitude = 1, freq = 1; ///< sway standing still: degrees, rad/s
    float swing = 5, freqSwing = 5;  ///< sway moving: amplitude factor, rad/s
    float aim = 0.5f, freqAim = 0.5f;  ///< sway aiming still: degrees, rad/s
    float swayScale = 1;             ///< scale of the aiming sway (the sight's hold breath writes it)
    float crouchingFactor = 0.5f, runningFactor = 1.25f;  ///< sway scale crouching / running
    float factorX = 1, factorY = 1;  ///< look-sensitivity factors given to the player
    float aimingFactor = 0.25f;      ///< look-sensitivity scale while aiming
    float crouchingSpeedFactor = 0.35f, runningSpeedFactor = 1, aimingSpeedFactor = 0.35f;  ///< walk speed
    float aimingCrouchHeightDelta = 0.25f;  ///< metres of camera height for crouched aiming
    bool useAimMode = true;
    float normalFOV = 0;   ///< degrees when not aiming; 0 takes the camera default
    float aimFOV = 1;      ///< degrees when aiming
    float aimSpeed = 10;   ///< blend speed, per second
    bool hideCHWhenActive = false, hideCHWhenAiming = false;  ///< crosshair hidden raised / aiming
    bool hideLaserWhenAiming = true, hideLaserWhenAiming2 = false;  ///< HUD aim point hidden per sight

    // ---- motion state
    Vec3 currentOffSet;        ///< position target
    Quat currentRotOffSet;     ///< rotation target
    Vec3 translateVel;         ///< position smoothing velocity
    float sinH = 0, sinV = 0;  ///< sway phases
    Quat swingTarget, swingAngular;
    Vec3 recoilVelocity, eulerAngles, recoilAngularVelocity;
    bool isLookingZ = false, isLookingX = false;
    float t = 0;               ///< aim blend 0..1
    float currentFOV = 60;     ///< degrees
    bool firstAim = true;
    double timeLastRightMouse = -1000;  ///< game seconds

    // ---- mechanism state
    bool isActive = true, isOn = true;
    bool isTriggerDown = false, isDisconected = false, firstShot = false;
    bool isHammer = false, isLocked = false, isBolting = false, isChambered = true, isShot = false;
    bool isShooting = false, isBursting = false;
    bool isReloading = false, waitReloading = false, breakReload = false, callAutoReload = false;
    int reloadCycles = 0;
    double timeLastReload = -1000;  ///< game seconds
    bool isHandle = false, callShoot = false;
    double timeLastShot = -1000;    ///< game seconds
    float rpmCurrent = 600;         ///< rate drawn for the last shot
    double lastTimeBolt = -1000;
    bool fistAmmoMsg = true;
    double lastAmmoMsg = -1000;
    int ammo = 30, ammoTotal = -1;  ///< own counts, used without the arsenal; -1 unlimited
    bool updateData = true;

    // ---- counts
    /// Cartridges in the weapon (magazine plus chamber); -1 unlimited.
    int Ammo() const;
    void setAmmo(int value);
    /// Reserve of the weapon's projectile type; -1 unlimited.
    int AmmoTotal() const;
    void setAmmoTotal(int value);

    // ---- operations
    /// Makes a freshly created weapon ready; `toDefaultData` starts from fresh mechanism state.
    void equip(bool doSound, bool toDefaultData);
    /// Puts the weapon away and destroys it.
    void drop();
    void setActive(bool active, bool doSwitchSound);
    void toogleActive() { setActive(!isActive, true); }
    void setLight(bool active, bool doSound);
    void toogleLight() { setLight(!isOn, true); }
    /// The selector key: cocks or decocks the hammer, or turns the fire-mode selector.
    void changeFireMode();
    void setTrigger(bool down);
    void setHammer(bool active);
    void setLocked(bool active);
    void handleUpdate(bool active);
    /// One shot (also scheduled by name for delayed shots).
    void shoot();
    /// The burst routine: up to `burstLenght` rounds at the rate of fire.
    Routine burstShoot();
    void animateShot();
    void updateAnim();
    void resetAnimation();
    /// Fresh mechanism state for the fire mode and action type.
    void setDefault();
    void initDefault() { defaultFireMode = selectedFireMode; }
    /// Rate-limited "Out of Ammo!" message; `force` re-arms the first message.
    void showOutOfAmmo(bool force);
    /// Plays `playArray[index]` on the weapon's source (animation event).
    void play(int index);
    /// Starts a reload unless a refusal rule applies (an empty reserve shows "Out of Ammo!").
    void reload();
    /// The reload routine: message, bolt handling, transfer, animation wait, chambering.
    Routine reloadWeapon();
    /// An animated reload begins: `waitReloading` and the animator's "Reload" set.
    void startReload();
    /// Bolt key pressed (or the reload routine): open the bolt, ejecting what is chambered.
    void cycleBolt();
    /// Bolt key released (or a timed call): the bolt runs forward and chambers a round.
    void endCycleBolt();
    /// Refreshes the magazine display, then the other one when it is a different component.
    void updateAllAmmoVisible();
    void updateAmmoVisible();
    void updateAmmoVisibleMag();
    /// A bolt action's cycle is over (animation event or state exit).
    void readyBolt();
    /// The animated reload is over (animation event).
    void endReload();
    /// One round inserted by a per-round reload animation.
    void endCycle();
    void playBolt();
    void reloadRocket();
    /// A spent casing / a live round leaves the extractor.
    void ejectCapsule();
    void ejectAmmo();

    /// Seconds between shots at the current rate; 0 when the rate is not positive.
    double shotInterval() const { return rpmCurrent > 0 ? 60.0 / static_cast<double>(rpmCurrent) : 0.0; }
    /// The pitch the weapon's source was last given for a shot.
    float shotPitch() const { return shotPitch_; }
    /// Draws a shot pitch from [pitchMin, pitchMax]; a range reaching down to 0 or below is an
    /// offset from 1, and the result never falls below 0.05.
    float drawPitch() const;

    /// The player aims (false without a player).
    bool isAiming() const;
    /// Starts or stops aiming on the player.
    void setAiming(bool aiming);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    /// The motion: sway, smoothing toward the posture, clamps and recoil recovery.
    void fixedUpdate() override;

    static void describe(ClassInfo<WeaponFPS>& c);
    /// The motion settings' part of the field list.
    static void describeMotion(ClassInfo<WeaponFPS>& c);

private:
    void frameUpdate();
    void triggerInput();
    void fireDecision();
    void dryFire();
    void delayedShotStep();
    void createCasing(const Template& casing);
    void boltKey();
    void transfer();
    /// A chambered live round goes back to the reserve.
    void dumpRound();
    /// Restarts a reload restored from the arsenal; a refused one raises the weapon again.
    void restartReload();
    bool reloadKeyHeld() const;
    void arsenalSetData();
    bool fireModeCheck();
    bool underArsenal() const;
    void playClip(const std::shared_ptr<AudioClip>& clip, float pitch);
    // motion (weapon_fps_motion.cpp)
    void motionEnable();
    void fieldOfViewStep();
    void crossHairStep();
    void offsetStep();
    void lookStep();
    void aimInputStep();
    void bindAnimator();
    void animBool(int index, bool v);
    void animFloat(int index, float v);

    float shotPitch_ = 1;
    bool boltPressActed_ = false;  ///< the last bolt-key press cycled the bolt
    const AnimatorController* animBound_ = nullptr;
    int pTrigger_ = -1, pHammer_ = -1, pLocked_ = -1, pHandle_ = -1, pReload_ = -1, pShooting_ = -1, pAnimVel_ = -1;
};

}  // namespace tarvex
