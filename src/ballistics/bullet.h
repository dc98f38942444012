#pragma once
// The component of every fired projectile: flight under the body's gravity and linear drag plus
// wind and a random spiral drift, expiry by age and speed, and what a contact does by the struck
// object's tag (target, player, ricochet or miss, impact mark).
//
// Speed loss comes, by default, from the physics layer's linear drag: each physics step
// v *= exp(-drag·dt), so `drag` is an exponential decay rate in 1/s. A template that names a
// `dragModel` flies on that standard drag function instead: each step the retardation of the
// reference projectile at the current Mach number, divided by `ballisticCoefficient`, in the air of
// the range (RangeAtmosphere) and relative to the wind, integrated by the component itself with a
// midpoint step; the body is then given the velocity that carries it to the integrated position, so
// the physics layer's swept contacts see the true path.
#include <memory>
#include <string>

#include "ballistics/flight_model.h"
#include "platform/audio/audio_source.h"
#include "platform/core/class_registry.h"

namespace tarvex {

class AudioClip;
class DragFunction;
class Rigidbody;
class PhysicsSystem;

class Bullet : public Component {
public:
    std::string caliberName;     ///< calibre label shown by the HUD and inventory labels
    std::string massName;        ///< projectile mass in grams, as text (authoring operations)
    float startVel = 10;         ///< m/s, muzzle speed
    float mvRecoil = 1;          ///< kg·m/s, muzzle momentum (startVel × mass in kg)
    float pointsFactor = 1;      ///< score weight of this projectile type (read through the arsenal)
    float APFactor = 1;          ///< energy factor of this projectile type (read through the arsenal)
    float DamFactor = 1;         ///< damage factor (read through the arsenal)
    float aCoef = 1;             ///< N, amplitude of the random drift force
    float maxG = 1;              ///< bound of the drift force in multiples of the projectile's weight
    float effectRange = 0;       ///< m; the drift is at full strength after 10 × effectRange of flight
    float variation = 0.05f;     ///< relative spread of mass, muzzle speed and drift rates (real ballistics)
    float wCoef = -50;           ///< rad/s, angular rate of the first drift component
    float wCoefB = -50;          ///< rad/s, angular rate of the second drift component
    float windDrag = 1;          ///< wind force coefficient: force = windVel² × windDrag × speed ratio
    bool useWind = true;         ///< wind acts on the projectile
    float windVel = 0;           ///< m/s, wind speed
    Vec3 windDir;                ///< wind direction, any length (normalised when used)
    float ricochetAng = 45;      ///< degrees; 0 disables ricochets
    float ricochetProb = 0.5f;   ///< 0..1; larger makes ricochets rarer, 0 disables them
    float impactVelDump = 0.65f; ///< velocity factor on a ricochet; ≤ 0 keeps the speed
    Ref<Rigidbody> bulletRB;     ///< the projectile's body (the one on this object when unset)
    bool unParent = false;       ///< detach from the parent object when created
    Ref<Component> meshTracer;   ///< tracer drawn as a mesh (enabled and disabled)
    Ref<GameObject> tracer;      ///< tracer drawn by a child object (activated)
    float tracerTime = 0.025f;   ///< s; 0 shows the tracer object at once, anything else after 0.025 s
    Ref<Component> trail;        ///< smoke trail (a "TrailRenderer" on this object when unset)
    /// Ricochet sound source; it is told through its named methods "setPitch" and "play".
    Ref<AudioSource> bulletSource;  ///< plays the ricochet whine
    bool alwaysShowTracer = false;  ///< show the tracers from the first frame
    /// Standard drag function the flight follows: "G1", "G7", or empty for the body's linear drag.
    std::string dragModel;
    float ballisticCoefficient = 0;  ///< lb/in², as printed on ammunition boxes, for `dragModel`
    float diameter = 0;          ///< m, the bullet's calibre (with the body mass: its sectional density)
    float velSpam = 50;          ///< m/s; a slower projectile ends as a miss
    float lifeSpam = 3;          ///< s of frame time; ≤ 0 no limit
    float _aCoef = 0;            ///< N, drift magnitude of the current physics step
    float _wCoef = 0;            ///< rad/s, this projectile's first drift rate
    float _wCoefB = 0;           ///< rad/s, this projectile's second drift rate
    float fCoef = 0;             ///< rad, this projectile's first drift phase
    float fCoefB = 0;            ///< rad, this projectile's second drift phase
    float initVelSquare = 0;     ///< (m/s)², startVel squared
    bool makeHolePool = true;    ///< marks go through the shared hole pool
    Template impactHole;         ///< the impact mark
    bool parentHole = true;      ///< a non-pooled mark is created as a child of the struck object
    float holeScale = 1;         ///< scale of the mark
    float forwardGap = 0.005f;   ///< m, offset of the mark from the surface along the normal
    float gapHole = 0.05f;       ///< m, back-off along the flight before snapping to the surface
    /// Sound of striking the player (set by code: scene data holds no clips).
    std::shared_ptr<AudioClip> playerHitSnd;
    bool casualMode = false;     ///< casual ballistics (taken from the arsenal at first run)
    bool ricochet = false;       ///< has ricocheted or has been booked as a miss; never cleared
    bool printDebug = false;     ///< log each impact
    Vec3 currentPosition;        ///< position at this physics step
    Vec3 lastPosition;           ///< position at the previous physics step
    float flightTime = 0;        ///< s of frame time flown
    float fixedLifeTime = 0;     ///< s of physics time flown
    float flightDistance = 0;    ///< m, path length flown (sum of per-step displacements)

    /// Every projectile enables its trail at first run while this is set (false at program start).
    static inline bool showTrail = false;
    /// Misses booked by projectiles since program start (diagnostics; the lane counter is told too).
    static inline long long missesBooked = 0;
    /// Projectiles awake and not yet destroyed, in every world (the frame figures show it).
    static inline int alive = 0;

    /// Books a miss, sets `ricochet` and destroys the projectile.
    void destroyBullet();
    /// Enables the tracer mesh and shows the tracer object, whichever exist.
    void showTracer();
    /// Plays the ricochet source at a slightly random pitch when it exists and this object is active.
    void enableRicochetSnd();
    /// True once the first run chose the drag function (a known model and a coefficient above 0).
    bool usesDragModel() const { return flight_.dragFunction != nullptr; }
    /// The laws the projectile `b` with body `rb` flies by under `gravity`: its drag function in the
    /// air of the range, or its body's linear drag, and its wind (when it uses the wind). The
    /// ballistic coefficient is scaled by `massSpread`, the drawn mass over the template's. A
    /// drag-function model is returned only for a known function and a coefficient above 0.
    static FlightModel flightModel(const Bullet& b, const Rigidbody& rb, Vec3 gravity, float massSpread = 1);
    /// The flight velocity: on a drag function the integrated one at the end of the last step (the
    /// body carries the step's mean), otherwise the body's.
    Vec3 flightVelocity() const;
    /// The form factor of the template's bullet against its drag function: sectional density
    /// (mass / diameter², lb/in²) over the ballistic coefficient; 0 when a value is missing. Real
    /// bullets lie near 0.5 to 1.5 on the function that suits them.
    float formFactor() const;
    /// Drag retardation factor k of the air `density` for `ballisticCoefficient`: the retardation is
    /// k × cd(Mach) × v² (m/s²).
    static float dragFactor(float density, float ballisticCoefficient);

    /// Authoring: `massName` := body mass × 1000 as text.
    void GetFromRBContext();
    /// Authoring: body mass := `massName` / 1000 (refused, logged, when it is not a number).
    void SetToRBContext();
    /// Authoring: `mvRecoil` := `startVel` × `massName` / 1000.
    void CalculateMVContext();

    /// Where the impact mark of a contact goes: snapped to the struck collider, `forwardGap` off its
    /// surface, facing along the contact normal. False when the contact has no point.
    bool holePlacement(const Collision& col, Vec3& position, Quat& rotation) const;

    /// The ricochet roll for a contact at `angleDeg` between the velocity and the contact normal:
    /// `draw()` gives uniform numbers in [0, 1], taken only when needed (one, or two on a steep hit).
    template <class Draw>
    static bool ricochetRoll(float angleDeg, float ricochetAngDeg, float prob, Draw&& draw) {
        if (prob > draw()) return false;
        if (angleDeg >= 90 - ricochetAngDeg) return true;
        return draw() >= 1.25f * prob;
    }
    /// Angle in degrees between a velocity and a contact normal (0 when either is about zero).
    static float impactAngle(Vec3 velocity, Vec3 normal);

    void awake() override;
    void onDestroy() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(const Collision& col) override;

    static void describe(ClassInfo<Bullet>& c);

private:
    void bookMiss();
    void finish();                 // destroys the projectile once
    void placeHole(const Collision& col);
    bool tryRicochet(const Collision& col, bool noRicochetTag);
    void playSource();
    Rigidbody* body() const;
    void startDragFlight(float massSpread);
    void stepDragFlight(Rigidbody& rb, float dt);

    PhysicsSystem* physics_ = nullptr;
    bool done_ = false;            ///< destruction requested: later contacts and expiry are ignored
    // drag-function flight, set at first run
    FlightModel flight_;           ///< its dragK is doubled on each ricochet
    Vec3 flightVel_;               ///< m/s, integrated velocity at the end of the last step
    Vec3 chord_;                   ///< m/s, the velocity given to the body for the last step
    bool flying_ = false;          ///< the first drag step has run
    int cdRow_ = 0;                ///< the drag table's row of the last look-up
};

}  // namespace tarvex
