#pragma once
// A rocket that waits in a launcher's slot (or the rocket weapon's) and, once launched, flies under
// its own thrust: unguided, after a laser spot the launcher keeps moving, or homing on a locked
// object, leading it by its measured speed. The seeker (`tracker`) looks at the aim point each
// physics step; the missile turns after it within `maneuverability` and keeps its velocity along
// its nose. It explodes on contact, by proximity fuze, at the end of its life span or range, or
// after losing its target; the blast pushes bodies, hits zones, plates and explosion detectors and
// books a miss for everything else. Then it is destroyed, reset into its slot or reloaded.
//
// Steering: the spin step sets the angular velocity every step, so the steering change that follows
// it is the whole turn rate: about mass × `maneuverability` rad/s at full seeker deflection.
#include <memory>
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class AudioClip;
class AudioSource;
class CapsuleCollider;
class MissileLauncher;
class Rigidbody;

class Missile : public Component {
public:
    enum class MissileMode : int { Unguided = 0, Laser = 1, Homing = 2 };
    enum class TargetType : int { None = 0, Land = 1, Air = 2, All = 3 };
    enum class ReloadMode : int { Destroy = 0, Manual = 1, Auto = 2 };

    Ref<MissileLauncher> missileLauncher;  ///< owning launcher (found among the parents when enabled)
    bool isReady = true;          ///< selected in the launcher, ready to launch
    bool rocketIsOn = false;      ///< in flight
    bool isExploded = false;      ///< exploded: no more steps until reset
    bool isTracking = false;      ///< the seeker checks the locked target before launch
    Ref<Transform> target;        ///< locked target
    std::string missileName = "Missile";  ///< shown by the launcher's text display
    MissileMode mode = MissileMode::Unguided;
    TargetType targetType = TargetType::All;  ///< types of target it may lock on
    ReloadMode reloadMode = ReloadMode::Auto; ///< what follows the explosion
    float thrust = 10;            ///< multiples of g: force = thrust × mass × |gravity|
    float launchSpeed = 0;        ///< m/s along the nose at launch; 0 none
    bool inheritLauncherSpeed = false;  ///< add the launcher's own motion at launch
    float activationDistance = 0.1f;    ///< m flown before collider, engine, guidance and spin start
    bool nozzleAtStart = true;    ///< nozzle flame at launch (else at activation)
    float dispersion = 5;         ///< m of aim-point scatter; unguided: side thrust in multiples of g
    float maneuverability = 1;    ///< degrees: limit of the seeker angle used for steering, per axis
    int gimbalAngle = 30;         ///< degrees: seeker field of view
    float targetLead = 10;        ///< m: longest lead of a homing missile; 0 no lead
    float proximityFuze = 1;      ///< m: detonation distance from the aim point; ≤ 0 no fuze
    int rotation = 1;             ///< spin preset 0, 1, 2: 24, 30, 36 rad/s on every reset
    float rotationAngular = 24;   ///< rad/s about the long axis after activation; 0 no spin control
    float maxRange = 500;         ///< m flown at which it self-destructs
    float lifeSpan = 5;           ///< s flown at which it self-destructs
    float expForce = 10;          ///< explosion impulse; 0: the blast affects nothing
    float expRadius = 10;         ///< m
    Template explosionPrefab;     ///< explosion effect
    Template smokePrefab;         ///< smoke trail effect
    Ref<GameObject> smokePreFabInstance;  ///< the current smoke trail
    Ref<AudioSource> audioSource; ///< missile sounds (found among the parents when enabled)
    std::shared_ptr<AudioClip> launchSnd, activateSnd, rocketSnd, reloadSnd, lockedSnd, trackingSnd;
    Ref<Transform> laucherSlot;   ///< slot the missile sits in
    Ref<Transform> nozzle;        ///< nozzle flame; also where the smoke starts
    Ref<Transform> tracker;       ///< seeker
    Ref<Rigidbody> rigidBody;     ///< the missile's body (found among the parents when enabled)
    Ref<CapsuleCollider> coll;    ///< the missile's collider, off until activation
    bool makeHolePool = false;    ///< leave an impact mark through the hole pool
    Template impactHole;
    float holeScale = 1;
    float forwardGap = 0.005f;    ///< m, mark offset along the contact normal
    float gapHole = 0.05f;        ///< m, back-off along the flight before snapping to the surface
    bool displayConsoleMsg = false;  ///< write the flight diagnostics to the engine log
    Vec3 currentPosition, lastPosition;  ///< position at this and the previous physics step
    Vec3 relativeSpeed;           ///< m/s, own velocity of the last step in local axes
    float flightDistance = 0;     ///< m since launch
    float flightTime = 0;         ///< s since launch
    Vec3 targetPos;               ///< current aim point
    Vec3 currentTargetPos, lastTargetPos;  ///< target position at this and the previous step
    Vec3 targetSpeed;             ///< m/s, measured target velocity
    float targetDistance = 999;   ///< m to the aim point or target
    float currentGimbalAngle = 0; ///< degrees between nose and aim point
    float autoExplode = 0;        ///< s flown without a target (homing)

    Transform* Target() const { return target.get(); }
    void Target(Transform* t) { target = t; }
    Vec3 TargetPosition() const { return targetPos; }
    void TargetPosition(Vec3 p) { targetPos = p; }

    /// Starts the flight; nothing while flying or exploded.
    void launch();
    /// Back into the slot, handed to the launcher (ready when active, pooled when not).
    void reset();
    /// Plays the reload sound without a launcher; activates the object, which resets it.
    void reload();
    /// Explodes where it is.
    void detonate();
    /// The blast; `col` is the contact that caused it, if any.
    void explode(const Collision* col);
    void reloadSound();
    /// Lock tone: plays while a target sits within the seeker's field of view.
    void playTargetLockSound();
    /// Track-lost tone, when not flying and not exploded.
    void playTrackingSound();
    /// Lets the smoke trail live on by itself.
    void detachSmokePreFab();
    void reloadDebug() { reload(); }
    void launchDebug() { launch(); }
    void resetDebug() { reset(); }

    /// Angle in degrees between two vectors (0 when either is about zero).
    static float angleBetween(Vec3 a, Vec3 b);

    void onEnable() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& col) override;

    static void describe(ClassInfo<Missile>& c);

private:
    void log(const std::string& what) const;
    void setCollider(bool on);
    void setNozzle(bool on);
    void playOnce(const std::shared_ptr<AudioClip>& clip);
    void placeHole(const Collision& col);
    bool guide(float dt);  // the seeker step; false ends the step (lost track, exploded)
    bool active_ = false;  // activated (collider, engine, guidance): kept also without a collider
};

}  // namespace tarvex
