#pragma once
// The sight of a weapon, as weapon data: iron sights (a rear notch and a front post modelled on the
// weapon), a red dot at infinity, or a scope (fixed or variable power, a reticle in the first or
// second focal plane). It is a line of sight on the weapon, from the eye point along the sight's
// axis; its zero tilts that line against the muzzle's axis so that the line crosses the flight of
// the weapon's projectile at the sight distance (the HUD's), computed from the projectile's own
// flight; elevation and windage clicks tilt it further. Aiming lines the camera up with the line:
// the sight writes the weapon's aiming pose (`aimingOffSet`, `aimRotOffSet`) and its aiming field of
// view (`aimFOV`, from the magnification). While aiming it also takes the scroll wheel (variable
// power), the turret keys and the hold-breath key, which steadies the sway for a while.
//
// Index: settings · state · zero and pose · clicks and power · hold breath · frame update.
#include <optional>
#include <string>

#include "ballistics/trajectory.h"
#include "platform/core/class_registry.h"
#include "platform/core/template.h"

namespace tarvex {

class WeaponFPS;

class Sight : public Component {
public:
    enum class Kind { Iron, Dot, Scope };
    enum class Reticle { Duplex, MilDot, MoaHash };

    /// The sight that is aimed through now (the held weapon's while it aims), or null.
    static inline Sight* aimed = nullptr;

    // ---- settings (template data)
    std::string sightType = "iron"; ///< "iron", "dot" or "scope"
    Vec3 eyePoint;                  ///< m, weapon space: the eye on the sight line while aiming
    float magnification = 1.3f;     ///< × of the aiming view: iron sights' mild zoom, a scope's lowest power
    float magnificationMax = 0;     ///< × highest power of a variable scope; 0 for a fixed one
    float powerStep = 1;            ///< × per scroll-wheel notch
    float objective = 0;            ///< mm, objective lens diameter (shown on the card)
    std::string reticle = "duplex"; ///< "duplex", "mildot" or "moa"
    int focalPlane = 2;             ///< 1: the reticle grows with the power; 2: it keeps its size
    float dotSize = 3;              ///< MOA, the red dot's diameter
    std::string clickUnit = "mil";  ///< "mil": clicks of 0.1 mil; "moa": clicks of 1/4 MOA
    int maxClicks = 200;            ///< turret travel each way from the zero, clicks
    /// m, the sight distance set on the HUD when the weapon is taken (and given back when it is put
    /// away); 0 leaves the HUD's distance alone
    float zeroDefault = 0;
    float breathHold = 4;           ///< s the breath can be held
    float breathSteady = 0.15f;     ///< sway scale while the breath is held
    float breathShaky = 2.2f;       ///< sway scale after the breath ran out, until it has recovered
    float breathRecover = 3;        ///< s from empty lungs to a full breath
    Color dotColor{1, 0.12f, 0.08f, 1};
    Color reticleColor{0.02f, 0.02f, 0.02f, 1};

    // ---- state
    int elevationClicks = 0;        ///< up is positive: the impact rises
    int windageClicks = 0;          ///< right is positive: the impact moves right
    float power = 0;                ///< × now (the lowest power until scrolled)
    float zeroDistance = 0;         ///< m, the distance the zero was computed for (0: none yet)
    float zeroElevation = 0;        ///< rad, the muzzle's axis above the sight line at the zero
    float zeroWindage = 0;          ///< rad, the muzzle's axis right of the sight line at the zero
    bool holdingBreath = false;
    float breath = 1;               ///< 0..1 of a full breath (the bar)
    bool breathSpent = false;       ///< ran out: the sway is shaky until the breath is full again

    Kind kind() const;
    Reticle reticleKind() const;
    /// Radians of one click (0.1 mil or 1/4 MOA).
    float clickAngle() const;
    /// The weapon's field of view while aiming at `power` × from a view of `normalFov` degrees.
    static float aimFovFor(float normalFov, float power);

    /// Solves the zero for `distance` metres with the weapon's projectile (in still air, level):
    /// false, the zero kept, when the projectile does not get there.
    bool zeroAt(float distance);
    /// The muzzle's angles above and right of the sight line (rad) that put the flight on the line at
    /// `distance`, in a crosswind of `windRight` m/s from the left; false when it does not get there.
    bool solveAngles(float distance, float windRight, float& elevation, float& windage) const;
    /// Where the flight crosses the plane `distance` metres down the sight line (x right, y up, in
    /// metres from the line) with the muzzle's axis at `elevation` and `windage` (rad) against the
    /// line, in a crosswind of `windRight` m/s from the left; false when it does not get there.
    bool impactAt(float distance, float elevation, float windage, float windRight, Vec3& out) const;
    /// The elevation clicks from the current zero that put the impact on the line at `distance`
    /// (still air), rounded to whole clicks; 0 when the projectile does not get there.
    int comeUpClicks(float distance) const;
    /// Sets the turrets (clamped to the travel) and the aiming pose.
    void dial(int elevation, int windage);
    /// Sets the power (clamped to the scope's range) and the aiming field of view; the camera
    /// follows at once when the aiming blend is over.
    void setPower(float p);
    /// The total tilt: the zero plus the clicks (rad, muzzle axis above and right of the sight line).
    float totalElevation() const { return zeroElevation + static_cast<float>(elevationClicks) * clickAngle(); }
    float totalWindage() const { return zeroWindage + static_cast<float>(windageClicks) * clickAngle(); }

    /// The sight line's direction in the weapon's space.
    Vec3 lineDirection() const { return lineDir_; }
    /// The sight line in the world now: the eye point and its direction.
    Vec3 worldEye() const;
    Vec3 worldDirection() const;
    /// The sway scale the breath gives now (1: the weapon's own sway).
    float breathFactor() const;
    /// Advances the breath by `dt` seconds with the hold key `held` (while aiming).
    void breathStep(bool held, float dt);

    WeaponFPS* weapon() const { return weapon_.get(); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(ClassInfo<Sight>& c);

private:
    /// The turret, power and breath inputs of this frame from the keys and the touch buttons.
    void takeInput(bool play);
    /// Sets the HUD's sight distance to `zeroDefault`, keeping the HUD's own for `giveBackDistance`.
    void takeDefaultDistance();
    void giveBackDistance();
    void applyPose();
    /// The weapon's projectile flight in a crosswind (nothing without a projectile).
    std::optional<Trajectory> flight(float windRight) const;
    bool impactWith(const Trajectory& flight, float distance, float elevation, float windage, Vec3& out) const;
    float sightDistance() const;
    Ref<WeaponFPS> weapon_;
    Vec3 lineDir_{0, 0, 1};
    /// The sight whose default holds the HUD's distance now, the HUD, and the HUD's own distance to
    /// give back. Shared: a weapon taken in place of another wakes before the old one is gone.
    static inline const Sight* distanceOwner_ = nullptr;
    static inline const void* distanceHud_ = nullptr;
    static inline float hudDistance_ = 0;
    /// The touch buttons' flags seen last frame (elevation up, down, windage right, left, power up, down).
    bool touchLast_[6] = {};
};

}  // namespace tarvex
