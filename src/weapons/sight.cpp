/*
 * Turns a sight distance into the weapon's aiming pose. onEnable and update take the distance from
 * the HUD, and zeroAt searches for the two muzzle angles that bring the projectile's path onto the
 * sight line there; applyPose adds the turret clicks and writes the result to the weapon. Player
 * input changes the pose through dial and the field of view through setPower, while the breath
 * level sets the weapon's sway scale. Sights share the pointer to the one being aimed through and
 * the record of the HUD's distance from before a sight replaced it.
 */
#include "weapons/sight.h"

#include <cmath>

#include "ballistics/trajectory.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/scene/physics_system.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "shell/cam_control.h"
#include "shell/main_control.h"
#include "text/settings_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/wep_gui.h"

namespace tarvex {

TARVEX_COMPONENT(Sight);

void Sight::describe(ClassInfo<Sight>& c) {
    c.field("sightType", &Sight::sightType).field("eyePoint", &Sight::eyePoint)
     .field("magnification", &Sight::magnification).field("magnificationMax", &Sight::magnificationMax)
     .field("powerStep", &Sight::powerStep).field("objective", &Sight::objective)
     .field("reticle", &Sight::reticle).field("focalPlane", &Sight::focalPlane).field("dotSize", &Sight::dotSize)
     .field("clickUnit", &Sight::clickUnit).field("maxClicks", &Sight::maxClicks).field("zeroDefault", &Sight::zeroDefault)
     .field("breathHold", &Sight::breathHold).field("breathSteady", &Sight::breathSteady)
     .field("breathShaky", &Sight::breathShaky).field("breathRecover", &Sight::breathRecover)
     .field("dotColor", &Sight::dotColor).field("reticleColor", &Sight::reticleColor)
     .field("elevationClicks", &Sight::elevationClicks).field("windageClicks", &Sight::windageClicks)
     .field("power", &Sight::power);
    c.method("setPower", &Sight::setPower).method("zeroAt", &Sight::zeroAt);
}

namespace {
constexpr float kMil = 0.001f;
constexpr float kMoa = kPi / (180 * 60);
constexpr float kLongest = 2000;  ///< m, no zero beyond

/// The muzzle's direction for angles above and right of the sight line (+z, up +y, right +x).
Vec3 boreDirection(float elevation, float windage) {
    // Unit length for any pair of angles; zero for both gives +z, the sight line itself.
    return {std::sin(windage) * std::cos(elevation), std::sin(elevation), std::cos(elevation) * std::cos(windage)};
}
}  // namespace

// ---- settings -----------------------------------------------------------------------------------

Sight::Kind Sight::kind() const {
    if (sightType == "scope") return Kind::Scope;
    if (sightType == "dot") return Kind::Dot;
    return Kind::Iron;
}

Sight::Reticle Sight::reticleKind() const {
    if (reticle == "mildot") return Reticle::MilDot;
    if (reticle == "moa") return Reticle::MoaHash;
    return Reticle::Duplex;
}

// In radians: 0.0001 for a mil click and about 0.0000727 for an MOA click. Any unit other than
// "moa" counts as mil.
float Sight::clickAngle() const { return clickUnit == "moa" ? 0.25f * kMoa : 0.1f * kMil; }

// Magnification divides the tangent of the half angle, not the angle: 60 degrees at 2x gives 2 *
// atan(0.577 / 2), about 32.2 degrees. A power that is zero, negative or NaN counts as 1.
float Sight::aimFovFor(float normalFov, float p) {
    if (!(p > 0)) p = 1;
    const float half = normalFov * 0.5f * kDeg2Rad;
    return 2 * std::atan(std::tan(half) / p) * kRad2Deg;
}

// ---- life cycle ---------------------------------------------------------------------------------

void Sight::awake() {
    weapon_ = getComponent<WeaponFPS>();
    if (!weapon_) Log::warn("Sight on '" + gameObject().name + "' has no WeaponFPS beside it; it does nothing");
    // An authored power is kept; without one the sight starts at its lowest.
    if (!(power > 0)) power = magnification;
}

// The default distance goes to the HUD first, because sightDistance reads it back from there. The
// pose is applied directly only when there is no distance; otherwise zeroAt has already applied
// it, even on failure.
void Sight::onEnable() {
    if (!weapon_) return;
    takeDefaultDistance();
    setPower(power);
    const float d = sightDistance();
    if (!(d > 0) || !zeroAt(d)) applyPose();
}

// The static pointer is cleared so that it does not outlive this sight, and the sway goes back to
// the weapon's own. The breath level stays as it is.
void Sight::onDisable() {
    giveBackDistance();
    if (aimed == this) aimed = nullptr;
    if (WeaponFPS* w = weapon_.get()) w->swayScale = 1;
    holdingBreath = false;
}

// ---- zero and pose ------------------------------------------------------------------------------

void Sight::takeDefaultDistance() {
    WepGUI* hud = WepGUI::instance;
    // a measured laser range is not a sight distance: it stays
    if (!(zeroDefault > 0) || !hud || hud->laserMode) return;
    // The HUD's distance is saved only when no sight holds it, or when the HUD is a new one. With
    // 50 m on the HUD, sight A sets 100 and B then sets 200 while A still owns it: the saved value
    // stays 50, not A's 100.
    if (!distanceOwner_ || distanceHud_ != hud) {
        distanceHud_ = hud;
        hudDistance_ = hud->aimDistance;
    }
    distanceOwner_ = this;
    hud->aimDistance = zeroDefault;
    hud->stepAimPoint();
}

void Sight::giveBackDistance() {
    // If another sight has taken over since, it is the one that gives the distance back, so this
    // one must leave the HUD alone.
    if (distanceOwner_ != this) return;
    distanceOwner_ = nullptr;
    // the weapons without a default of their own find the HUD's distance as they left it
    WepGUI* hud = WepGUI::instance;
    if (hud && hud == distanceHud_ && !hud->laserMode) {
        hud->aimDistance = hudDistance_;
        hud->stepAimPoint();
    }
    distanceHud_ = nullptr;
}

float Sight::sightDistance() const {
    const WepGUI* hud = WepGUI::instance;
    // Without a usable HUD distance the last zero distance stands, so update sees no change and
    // does not zero again; 15 m serves before the first zero.
    if (!hud || hud->laserMode) return zeroDistance > 0 ? zeroDistance : 15;
    return hud->aimDistance;
}

std::optional<Trajectory> Sight::flight(float windRight) const {
    const WeaponFPS* w = weapon_.get();
    if (!w || !w->projectile) return std::nullopt;
    const PhysicsSystem* physics = world().findSystem<PhysicsSystem>();
    // Only the strength of gravity is used, since the flight is computed level; 9.81 stands in
    // when there is no physics system.
    const float g = physics ? physics->gravity().length() : 9.81f;
    return Trajectory::of(w->projectile, Vec3{windRight, 0, 0}, g, time().fixedDeltaTime());
}

// Works in a frame with the eye at the origin and the sight line along +z. `out` is written only
// when the flight reaches the plane.
bool Sight::impactWith(const Trajectory& fl, float distance, float elevation, float windage, Vec3& out) const {
    const WeaponFPS* w = weapon_.get();
    const Transform* m = w ? w->muzzle.get() : nullptr;
    const Vec3 muzzle = m ? transform().inverseTransformPoint(m->position()) : Vec3{};
    const Vec3 bore = m ? transform().inverseTransformDirection(m->forward()) : Vec3::forward();
    // the weapon posed so that its muzzle points along d while the sight line is +z from the eye
    const Vec3 d = boreDirection(elevation, windage);
    // Undoes the bore's own direction, then turns it onto d, so a muzzle modelled at a slant in
    // weapon space still ends up along d.
    const Quat pose = Quat::lookRotation(d) * Quat::lookRotation(bore).inverse();
    const auto c = fl.crossing(pose * (muzzle - eyePoint), d, distance);
    if (!c) return false;
    out = c->position;
    return true;
}

bool Sight::impactAt(float distance, float elevation, float windage, float windRight, Vec3& out) const {
    const std::optional<Trajectory> fl = flight(windRight);
    return fl && distance > 0 && impactWith(*fl, distance, elevation, windage, out);
}

// The angles passed in are the starting guess, and they change only on success. A start near the
// answer, such as the current zero, needs fewer steps.
bool Sight::solveAngles(float distance, float windRight, float& elevation, float& windage) const {
    if (!(distance > 0) || distance > kLongest) return false;
    const std::optional<Trajectory> fl = flight(windRight);
    if (!fl) return false;
    float e = elevation, a = windage;
    for (int i = 0; i < 8; ++i) {
        Vec3 p, pe, pa;
        // Each step flies the projectile three times: at the current angles, and with either angle
        // nudged by 0.0001 rad to measure how the impact moves.
        const float h = 1e-4f;
        if (!impactWith(*fl, distance, e, a, p) || !impactWith(*fl, distance, e + h, a, pe) ||
            !impactWith(*fl, distance, e, a + h, pa))
            return false;
        // Within a tenth of a millimetre of the line on both axes is close enough.
        if (std::fabs(p.x) < 1e-4f && std::fabs(p.y) < 1e-4f) break;
        // Newton on the two angles with a Jacobian of differences
        const float j11 = (pe.y - p.y) / h, j12 = (pa.y - p.y) / h, j21 = (pe.x - p.x) / h, j22 = (pa.x - p.x) / h;
        // The rows are y and x, the columns elevation and windage. At 100 m a radian moves the
        // impact by about 100 m, so an impact 0.05 m low raises the elevation by about 0.0005 rad.
        const float det = j11 * j22 - j12 * j21;
        // With almost no determinant the nudges do not move the impact independently, and dividing
        // would throw the angles far off.
        if (std::fabs(det) < 1e-9f) return false;
        e -= (j22 * p.y - j12 * p.x) / det;
        a -= (-j21 * p.y + j11 * p.x) / det;
        // Half a radian is about 29 degrees; a search that wanders past it is given up.
        if (!std::isfinite(e) || !std::isfinite(a) || std::fabs(e) > 0.5f || std::fabs(a) > 0.5f) return false;
    }
    elevation = e;
    windage = a;
    return true;
}

bool Sight::zeroAt(float distance) {
    // The search starts from the last elevation, which is usually near the new one, and from no
    // windage.
    float e = zeroElevation, a = 0;
    if (!solveAngles(distance, 0, e, a)) {
        // the distance stays what was asked, so a flight that cannot get there is not tried every frame
        if (zeroDistance != distance && weapon_)
            Log::info("Sight of '" + gameObject().name + "': no zero at " + std::to_string(static_cast<int>(distance)) +
                      " m; the last one kept");
        zeroDistance = distance;
        applyPose();
        return false;
    }
    zeroElevation = e;
    zeroWindage = a;
    zeroDistance = distance;
    applyPose();
    return true;
}

// Example: a zero at 0.0010 rad and a solution at 0.0034 rad are 24 clicks of 0.1 mil. Clicks
// already dialled are not subtracted; the count runs from the zero.
int Sight::comeUpClicks(float distance) const {
    float e = zeroElevation, a = zeroWindage;
    if (!solveAngles(distance, 0, e, a)) return 0;
    return static_cast<int>(std::lround((e - zeroElevation) / clickAngle()));
}

// Must run after any change to the zero or the clicks, since the weapon's pose and lineDir_ are
// stored results and not computed on reading.
void Sight::applyPose() {
    WeaponFPS* w = weapon_.get();
    if (!w) return;
    const Transform* m = w->muzzle.get();
    const Vec3 bore = m ? transform().inverseTransformDirection(m->forward()) : Vec3::forward();
    const Vec3 d = boreDirection(totalElevation(), totalWindage());
    // the weapon turned so that its muzzle points along d while the sight line is the view's axis
    const Quat pose = Quat::lookRotation(d) * Quat::lookRotation(bore).inverse();
    w->aimRotOffSet = pose.eulerAngles();
    // The offset is the turned eye point negated, which brings that point to the origin, where the
    // view looks from.
    w->aimingOffSet = (pose * eyePoint) * -1.0f;
    // The inverse turn takes the view's axis back into weapon space, giving the line that
    // worldDirection reports.
    lineDir_ = pose.inverse() * Vec3::forward();
}

Vec3 Sight::worldEye() const { return transform().transformPoint(eyePoint); }
Vec3 Sight::worldDirection() const { return transform().transformDirection(lineDir_); }

// ---- clicks and power ---------------------------------------------------------------------------

void Sight::dial(int elevation, int windage) {
    elevationClicks = clamp(elevation, -maxClicks, maxClicks);
    windageClicks = clamp(windage, -maxClicks, maxClicks);
    applyPose();
}

void Sight::setPower(float p) {
    // A fixed sight has magnificationMax 0, so both limits are its magnification and the power
    // cannot change. With 3 to 9, asking for 12 gives 9.
    const float hi = magnificationMax > magnification ? magnificationMax : magnification;
    power = clamp(p > 0 ? p : magnification, magnification, hi);
    WeaponFPS* w = weapon_.get();
    if (!w) return;
    const float normal = w->normalFOV > 0 ? w->normalFOV : CameraControl::DefaultFOV;
    w->aimFOV = aimFovFor(normal, power);
    // During the aiming blend the camera is left alone; only aimFOV changes.
    if (w->isAiming() && w->t >= 1) CameraControl::SetFOV(w->aimFOV);
}

// ---- hold breath --------------------------------------------------------------------------------

float Sight::breathFactor() const {
    if (holdingBreath) return breathSteady;
    return breathSpent ? breathShaky : 1;
}

// Breath drains to empty in breathHold seconds: at 4 s, a step of 0.02 s costs 0.005. Once spent,
// the held key does nothing until the breath is full again, whereas letting go early recovers
// without the shaky phase. A time of zero or less empties or fills it in one step.
void Sight::breathStep(bool held, float dt) {
    if (held && !breathSpent && breath > 0) {
        holdingBreath = true;
        breath -= breathHold > 0 ? dt / breathHold : 1;
        if (breath <= 0) {
            breath = 0;
            breathSpent = true;
            holdingBreath = false;
        }
        return;
    }
    holdingBreath = false;
    if (breath < 1) breath = std::min(1.0f, breath + (breathRecover > 0 ? dt / breathRecover : 1));
    if (breath >= 1) breathSpent = false;
}

// ---- frame update -------------------------------------------------------------------------------

void Sight::takeInput(bool play) {
    WeaponFPS* w = weapon_.get();
    const Input& in = input();
    const bool touch = SettingsControl::android;
    // a touch button counts on its flag's rising edge; the edges are followed while not aiming too,
    // so a button held while the aim begins does not click
    const bool flags[6] = {InputAndroid::ElevUp, InputAndroid::ElevDown, InputAndroid::WindRight,
                           InputAndroid::WindLeft, InputAndroid::PowerUp, InputAndroid::PowerDown};
    bool tap[6];
    for (int i = 0; i < 6; ++i) {
        tap[i] = touch && flags[i] && !touchLast_[i];
        touchLast_[i] = flags[i];
    }
    if (play) {
        // Power changes wait until the aiming blend is complete.
        const bool variable = magnificationMax > magnification && w->t >= 1;
        const float scroll = in.getAxis(Inputs::axisW);
        if (scroll != 0 && variable) {
            // the axis gives a tenth per notch; notches that came together in one frame all count
            const float notches = std::max(1.0f, std::round(std::fabs(scroll) * 10));
            setPower(power + (scroll > 0 ? notches : -notches) * powerStep);
        }
        if (variable && (tap[4] || tap[5])) setPower(power + (tap[4] ? powerStep : -powerStep));
        // iron sights have no turrets (and the HUD shows none for them)
        if (kind() != Kind::Iron) {
            // Presses are summed before dialling, so opposite keys in one frame cancel out and the
            // pose is rewritten only on a change. dial clamps a step beyond the travel.
            int e = elevationClicks, a = windageClicks;
            if (in.getKeyDown(Inputs::U) || tap[0]) ++e;
            if (in.getKeyDown(Inputs::J) || tap[1]) --e;
            if (in.getKeyDown(Inputs::M) || tap[2]) ++a;
            if (in.getKeyDown(Inputs::N) || tap[3]) --a;
            if (e != elevationClicks || a != windageClicks) dial(e, a);
        }
    }
    // Runs even when not in play, with the key taken as released, so that the breath recovers
    // while the weapon is lowered.
    breathStep(play && (in.getKey(Inputs::LeftAlt) || (touch && InputAndroid::Breath)), deltaTime());
}

void Sight::update() {
    WeaponFPS* w = weapon_.get();
    if (!w) return;
    const float d = sightDistance();
    // a new sight distance zeroes the sight again; other ammunition keeps the zero and so lands
    // elsewhere, as it would
    if (d > 0 && d != zeroDistance) zeroAt(d);

    const bool aiming = w->isActive && w->isAiming() && !w->isReloading;
    if (aiming) aimed = this;
    else if (aimed == this) aimed = nullptr;
    const bool play = aiming && MainControl::gameMode == 1 && MainControl::IsInteractable;
    takeInput(play);
    // Comes after takeInput so that the sway follows this frame's breath.
    w->swayScale = breathFactor();
}

}  // namespace tarvex
