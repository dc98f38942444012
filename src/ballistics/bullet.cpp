/*
 * Carries a projectile from launch to removal. The first run takes the live arsenal's settings,
 * draws the random spread and chooses linear drag or a drag function. Physics steps then advance
 * the flight, and frame updates end it by age or low speed. Contacts branch on the struck object's
 * tag and end the projectile, let it ricochet or let it fly on. These paths share done_, so steps,
 * updates and contacts after a removal request do nothing.
 */
#include "ballistics/bullet.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "ballistics/arsenal_slot.h"
#include "ballistics/bullet_hole_pool.h"
#include "ballistics/drag_function.h"
#include "ballistics/range_atmosphere.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"
#include "shell/snd_control.h"
#include "targets/target_count.h"

namespace tarvex {

TARVEX_COMPONENT(Bullet);

// The strings are the names these members are reached by. start() hands "showTracer" and
// "enableRicochetSnd" to invoke as text, so a renamed method must change in both places. Flight
// state such as flight_, chord_ and done_ is not registered.
void Bullet::describe(ClassInfo<Bullet>& c) {
    c.field("caliberName", &Bullet::caliberName).field("massName", &Bullet::massName)
     .field("startVel", &Bullet::startVel).field("mvRecoil", &Bullet::mvRecoil)
     .field("pointsFactor", &Bullet::pointsFactor).field("APFactor", &Bullet::APFactor)
     .field("DamFactor", &Bullet::DamFactor).field("aCoef", &Bullet::aCoef).field("maxG", &Bullet::maxG)
     .field("effectRange", &Bullet::effectRange).field("variation", &Bullet::variation)
     .field("wCoef", &Bullet::wCoef).field("wCoefB", &Bullet::wCoefB).field("windDrag", &Bullet::windDrag)
     .field("useWind", &Bullet::useWind).field("windVel", &Bullet::windVel).field("windDir", &Bullet::windDir)
     .field("ricochetAng", &Bullet::ricochetAng).field("ricochetProb", &Bullet::ricochetProb)
     .field("impactVelDump", &Bullet::impactVelDump).field("bulletRB", &Bullet::bulletRB)
     .field("unParent", &Bullet::unParent).field("meshTracer", &Bullet::meshTracer).field("tracer", &Bullet::tracer)
     .field("tracerTime", &Bullet::tracerTime).field("trail", &Bullet::trail)
     .field("bulletSource", &Bullet::bulletSource).field("playerHitSnd", &Bullet::playerHitSnd).field("alwaysShowTracer", &Bullet::alwaysShowTracer)
     .field("dragModel", &Bullet::dragModel).field("ballisticCoefficient", &Bullet::ballisticCoefficient)
     .field("diameter", &Bullet::diameter)
     .field("velSpam", &Bullet::velSpam).field("lifeSpam", &Bullet::lifeSpam)
     .field("makeHolePool", &Bullet::makeHolePool).field("impactHole", &Bullet::impactHole)
     .field("parentHole", &Bullet::parentHole).field("holeScale", &Bullet::holeScale)
     .field("forwardGap", &Bullet::forwardGap).field("gapHole", &Bullet::gapHole)
     .field("casualMode", &Bullet::casualMode).field("ricochet", &Bullet::ricochet)
     .field("printDebug", &Bullet::printDebug)
     .method("destroyBullet", &Bullet::destroyBullet).method("showTracer", &Bullet::showTracer)
     .method("enableRicochetSnd", &Bullet::enableRicochetSnd)
     .method("GetFromRBContext", &Bullet::GetFromRBContext).method("SetToRBContext", &Bullet::SetToRBContext)
     .method("CalculateMVContext", &Bullet::CalculateMVContext);
}

namespace {

/// Shortest round-trip text of a number ("900", "12.5").
std::string numberText(float v) {
    // The shortest text of a float fits well within 32 characters, so the conversion's error code
    // needs no test.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

/// Grams as an author writes them: six significant digits ("9.7", not "9.700001").
std::string gramsText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// The whole text must be one number: " 9.7 " passes, "9.7 g" fails. A failed call may still have
// written `out`, so callers must test the result first.
bool parseNumber(std::string_view s, float& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    // std::from_chars accepts a leading minus but not a plus.
    if (s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

Rigidbody* Bullet::body() const { return bulletRB.get(); }

// ---- creation and first run ----------------------------------------------------------------------

void Bullet::onDestroy() { --alive; }

void Bullet::awake() {
    ++alive;
    // A trail set on the template takes precedence; otherwise the first match in component order
    // is used.
    if (!trail) {
        for (Component* c : gameObject().components())
            if (c->typeName() == "TrailRenderer") {
                trail = c;
                break;
            }
    }
    // The flight code reaches the body only through bulletRB; were it left empty, fixedUpdate()
    // would return at once.
    if (!bulletRB) bulletRB = getComponent<Rigidbody>();
    if (unParent) transform().setParent(nullptr, true);
}

void Bullet::start() {
    fixedLifeTime = flightDistance = flightTime = 0;
    currentPosition = lastPosition = transform().position();
    // Must be set before startDragFlight(), which reads gravity through it without a null test.
    physics_ = &world().system<PhysicsSystem>();
    // A live arsenal overrides the template's own mode and wind; without one the template's values
    // stand.
    if (ArsenalSlot::Ballistics a; ArsenalSlot::ballistics && ArsenalSlot::ballistics(a)) {
        casualMode = !a.realBallistics;
        useWind = a.useWind;
        windVel = a.windVel;
        windDir = a.windDir;
    }
    Rigidbody* rb = body();
    const Vec3 forward = transform().forward();
    float massSpread = 1;
    if (casualMode) {
        if (rb) rb->setVelocity(forward * startVel);
        // A zero amplitude makes the drift force zero at every step, so casual shots fly without
        // the spiral.
        aCoef = 0;
        _wCoef = _wCoefB = fCoef = fCoefB = 0;
        initVelSquare = startVel * startVel;
    } else {
        // Each call draws afresh, so mass, speed and drift rates vary independently; a variation
        // of 0.05 gives factors from 0.95 to 1.05.
        auto spread = [this] { return 1 + Random::range(-variation, variation); };
        if (rb) {
            massSpread = spread();
            rb->setMass(rb->mass * massSpread);
            rb->setVelocity(forward * (startVel * spread()));
        }
        // Uses the nominal speed, not the drawn one, so the energy ratio in fixedUpdate() can
        // start slightly above or below 1.
        initVelSquare = startVel * startVel;
        _wCoef = wCoef * spread();
        _wCoefB = wCoefB * spread();
        fCoef = Random::range(-6.28f, 6.28f);
        fCoefB = Random::range(-6.28f, 6.28f);
    }
    // Comes after the mass draw and the arsenal's wind, since the flight model takes its mass and
    // wind from the current values.
    startDragFlight(massSpread);
    if (GameObject* t = tracer.get()) {
        if (alwaysShowTracer || tracerTime == 0) t->setActive(true);
        else invoke("showTracer", 0.025f);
    }
    if (Component* m = meshTracer.get()) {
        if (alwaysShowTracer) {
            m->setEnabled(true);
        } else {
            m->setEnabled(false);
            invoke("showTracer", 0.025f);
        }
    }
    if (showTrail)
        if (Component* tr = trail.get()) tr->setEnabled(true);
    invoke("enableRicochetSnd", 0.5f);
}

void Bullet::showTracer() {
    if (Component* m = meshTracer.get()) m->setEnabled(true);
    if (GameObject* t = tracer.get()) t->setActive(true);
}

void Bullet::playSource() {
    AudioSource* s = bulletSource.get();
    // An inactive object stays silent; both the delayed call from start() and a ricochet come
    // through here.
    if (!s || !gameObject().activeInHierarchy()) return;
    s->pitch = 1 + Random::range(-0.125f, 0.3f);
    s->play();
}

void Bullet::enableRicochetSnd() { playSource(); }

// ---- flight --------------------------------------------------------------------------------------

void Bullet::fixedUpdate() {
    Rigidbody* rb = body();
    if (!rb || done_) return;
    lastPosition = currentPosition;
    currentPosition = transform().position();
    flightDistance += distance(currentPosition, lastPosition);

    // The drag step runs first, so the wind, drift and heading below work with this step's
    // velocity. A kinematic body is left out, as the step works by setting its velocity.
    if (flight_.dragFunction && !rb->isKinematic) stepDragFlight(*rb, time().fixedDeltaTime());
    const Vec3 v = flightVelocity();
    const float speed = v.length();
    // On a drag function the wind already enters as moving air; adding the force as well would
    // count it twice.
    if (useWind && !flight_.dragFunction) {
        const Vec3 f = flight_.windForce(speed);
        if (f != Vec3{}) rb->addForce(f, ForceMode::Force);
    }
    fixedLifeTime += time().fixedDeltaTime();

    const float u = Random::range(-1.0f, 1.0f);
    // Distance ramp from 0 to 1: with effectRange 100, 500 m of flight gives about 0.5. The small
    // addend avoids a division by zero when effectRange is 0, where full strength comes after
    // about a millimetre.
    const float k = clamp01(flightDistance / (10 * effectRange + 0.001f));
    const float energy = initVelSquare > 0 ? speed * speed / initVelSquare : 0;
    _aCoef = aCoef * (u * k * energy);
    // a remainder, not a clamp: a drift beyond the bound wraps around to a small one
    const float g = physics_ ? physics_->gravity().length() : 9.81f;
    // For 0.01 kg, maxG 1 and g 9.81 the bound is about 0.099 N, so a drift of 0.12 N becomes
    // about 0.021 N. The addend keeps the divisor above zero when gravity or maxG is 0.
    _aCoef = std::fmod(_aCoef, rb->mass * maxG * g + 0.001f);
    if (_aCoef != 0) {
        const float c = std::cos(fCoef + _wCoef * fixedLifeTime);
        const float s = std::sin(fCoefB + _wCoefB * fixedLifeTime);
        rb->addRelativeForce(Vec3{c, s, 0} * _aCoef, ForceMode::Force);
    }
    // nose along the flight; a stopped projectile keeps its last heading
    if (speed > 0.00001f) transform().setRotation(Quat::lookRotation(v / speed));
}

// ---- flight on a drag function ------------------------------------------------------------------

float Bullet::dragFactor(float density, float ballisticCoefficient) {
    // retardation = ρ v² cd(M) π / (8 BC), with BC in kg/m² (1 lb/in² = 703.0696 kg/m²)
    if (!(ballisticCoefficient > 0) || !std::isfinite(ballisticCoefficient)) return 0;
    // Air of 1.225 kg/m³ and a coefficient of 0.5 give 3.848 / 2812.3, about 0.00137 per metre.
    return density * kPi / (8 * ballisticCoefficient * 703.0696f);
}

float Bullet::formFactor() const {
    const Rigidbody* rb = body();
    if (!rb || !(diameter > 0) || !(ballisticCoefficient > 0)) return 0;
    // Converts kilograms to pounds and metres to inches: 0.01 kg at 0.00762 m is 0.02205 lb over
    // 0.3² in², about 0.245. With a coefficient of 0.5 the form factor is then about 0.49.
    const float sectionalDensity = (rb->mass / 0.45359237f) / ((diameter / 0.0254f) * (diameter / 0.0254f));
    return sectionalDensity / ballisticCoefficient;
}

Vec3 Bullet::flightVelocity() const {
    // Before the first drag step flightVel_ is not yet filled in; reading it then would make
    // update() see a stopped projectile and book a miss.
    if (flight_.dragFunction && flying_) return flightVel_;
    const Rigidbody* rb = body();
    return rb ? rb->velocity() : Vec3{};
}

FlightModel Bullet::flightModel(const Bullet& b, const Rigidbody& rb, Vec3 gravity, float massSpread) {
    FlightModel m;
    m.gravity = rb.useGravity ? gravity : Vec3{};
    m.linearDrag = rb.drag;
    m.mass = rb.mass;
    m.startVel = b.startVel;
    const float len = b.windDir.length();
    const bool wind = b.useWind && len > 0.00001f;
    // Dividing by the length normalises windDir: 4 m/s with windDrag 1 gives a vector of length
    // 16, whatever the length of windDir.
    if (wind) m.windForceDir = b.windDir * (b.windVel * b.windVel * b.windDrag / len);
    if (b.dragModel.empty()) return m;
    const DragFunction* f = DragFunction::standard(b.dragModel);
    const RangeAtmosphere::Air air = RangeAtmosphere::Current();
    // a heavier bullet of the same shape carries its speed better: the coefficient follows the mass
    const float k = dragFactor(air.density, b.ballisticCoefficient * massSpread);
    // Up to here the model is a complete linear-drag one, so an unknown function or unusable
    // coefficient falls back to it.
    if (!f || !(k > 0)) return m;
    m.dragFunction = f;
    m.dragK = k;
    m.invSoundSpeed = 1 / air.speedOfSound;
    m.air = wind ? b.windDir * (b.windVel / len) : Vec3{};
    m.linearDrag = 0;
    return m;
}

void Bullet::startDragFlight(float massSpread) {
    flight_ = {};
    flying_ = false;
    cdRow_ = 0;
    Rigidbody* rb = body();
    if (!rb) return;
    flight_ = flightModel(*this, *rb, physics_->gravity(), massSpread);
    if (dragModel.empty()) return;
    if (!flight_.dragFunction) {
        if (DragFunction::standard(dragModel))
            Log::warn("Bullet '" + gameObject().name + "': ballisticCoefficient must be above 0; linear drag kept");
        return;
    }
    // the drag function replaces the body's linear drag
    if (rb->drag != 0) rb->setDrag(0);
}

void Bullet::stepDragFlight(Rigidbody& rb, float dt) {
    // what happened to the body since the last step besides the chord it was given (drift force,
    // contacts, a ricochet's damping) is applied to the flight velocity as well
    const Vec3 vb = rb.velocity();
    if (!flying_) {
        flightVel_ = vb;
        flying_ = true;
    } else {
        // If the body was given 800 m/s and now reports 790, the 10 m/s lost since is taken off
        // the integrated velocity too.
        flightVel_ += vb - chord_;
    }
    const Vec3 dx = flight_.dragStep(flightVel_, dt, cdRow_);
    chord_ = dx / dt;
    // the physics layer adds gravity before it moves the body: x += (v + g·dt)·dt
    rb.setVelocity(chord_ - flight_.gravity * dt);
}

void Bullet::update() {
    if (done_) return;
    flightTime += deltaTime();
    const float speed = body() ? flightVelocity().length() : 0;
    // A lost body counts as speed 0, so with a positive velSpam it ends as a miss. A velSpam of 0
    // switches the speed limit off.
    if ((lifeSpam > 0 && flightTime >= lifeSpam) || speed < velSpam) {
        bookMiss();
        finish();
    }
}

// ---- ending --------------------------------------------------------------------------------------

void Bullet::bookMiss() {
    ++missesBooked;
    TargetCount::AddMiss(false);
}

void Bullet::finish() {
    if (done_) return;
    // Set before the destroy request, so a second caller returns above and the object is handed
    // over once.
    done_ = true;
    world().destroy(&gameObject());
}

void Bullet::destroyBullet() {
    ricochet = true;
    bookMiss();
    finish();
}

// ---- contacts ------------------------------------------------------------------------------------

float Bullet::impactAngle(Vec3 velocity, Vec3 normal) {
    const double lv = velocity.length(), ln = normal.length();
    if (lv * ln < 1e-15) return 0;
    // Rounding can push the cosine just past ±1, where acos would return NaN.
    const double c = std::clamp(static_cast<double>(dot(velocity, normal)) / (lv * ln), -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
}

bool Bullet::holePlacement(const Collision& col, Vec3& position, Quat& rotation) const {
    if (col.contactCount < 1) return false;
    const ContactPoint& cp = col.contacts[0];
    // Starting a little before the contact point makes the snap choose the surface on the side the
    // projectile came from. If the collider reference is not a Collider, the backed-off point is
    // used as it is.
    Vec3 p = cp.point - transform().forward() * gapHole;
    if (const auto* struck = dynamic_cast<const Collider*>(col.collider.get())) p = struck->closestPoint(p);
    position = p + cp.normal * forwardGap;
    rotation = Quat::fromToRotation(Vec3::forward(), cp.normal);
    return true;
}

void Bullet::placeHole(const Collision& col) {
    Vec3 pos;
    Quat rot;
    if (!holePlacement(col, pos, rot)) return;
    GameObject* struck = col.gameObject.get();
    Transform* parent = struck ? &struck->transform() : nullptr;
    if (makeHolePool) {
        // The pool sets scale, random roll and parent itself, so this path skips the steps below.
        BulletHolePool::CreateHole(pos, rot, parent, impactHole, holeScale);
        return;
    }
    GameObject* mark = world().instantiate(impactHole, pos, rot, parentHole ? parent : nullptr);
    if (!mark) return;
    Transform& t = mark->transform();
    t.localScale = Vec3{holeScale, holeScale, holeScale};
    Vec3 e = t.localEulerAngles();
    e.z = static_cast<float>(Random::range(-180, 180));
    t.setLocalEulerAngles(e);
    t.setParent(parent, true);
}

bool Bullet::tryRicochet(const Collision& col, bool noRicochetTag) {
    if (!(ricochetAng > 0) || !(ricochetProb > 0) || noRicochetTag || col.contactCount < 1) return false;
    const float a = impactAngle(col.velocity, col.contacts[0].normal);
    // With ricochetAng 45 and ricochetProb 0.5, an angle of 45° or more needs one draw of at least
    // 0.5. A smaller angle also needs a second draw of at least 0.625, leaving a chance of about
    // 0.19.
    if (!ricochetRoll(a, ricochetAng, ricochetProb, [] { return Random::value(); })) return false;
    Rigidbody* rb = body();
    if (impactVelDump > 0 && rb) {
        const Vec3 v = rb->velocity() * impactVelDump;
        rb->setVelocity(v);
        // With a factor of 0.65, 150 m/s drops to 97.5 and the ricochet is refused, so the caller
        // ends the projectile; 160 m/s leaves 104 and it flies on.
        if (v.length() < 100) return false;
        // Acts on linear-drag flight only: a drag function has set the body's drag to 0, and
        // doubling keeps it 0.
        rb->setDrag(rb->drag * 2);
        flight_.dragK *= 2;  // a tumbling bullet: half its coefficient
    }
    playSource();
    ricochet = true;
    return true;
}

void Bullet::onCollisionEnter(const Collision& col) {
    if (done_) return;
    GameObject* other = col.gameObject.get();
    const std::string& tag = other ? other->tag : std::string();
    if (printDebug) {
        const float speed = body() ? flightVelocity().length() : 0;
        Log::info("Impact: vel = " + numberText(speed) + " / flightDistance = " + numberText(flightDistance) + " / " +
                  (other ? other->name : std::string()));
    }
    if (tag == "Enemy") {
        finish();
        return;
    }
    if (tag == "Target" || tag == "Hostage") {
        // the hit zone on the struck object scores, or books the miss, itself
        if (makeHolePool) placeHole(col);
        finish();
        return;
    }
    // The one tag that always leaves the projectile flying; contacts within the first 0.05 s of
    // flight make no sound.
    if (tag == "Player") {
        if (playerHitSnd && flightTime > 0.05f) SndControl::PlaySnd(playerHitSnd, 1);
        Log::warn("Hit Player!! Verify for problems...");
        return;
    }
    // Placed before the ricochet test, so a glancing hit leaves its mark as well.
    if (impactHole) placeHole(col);
    if (tryRicochet(col, tag == "NoRicochet")) return;
    // A surface with this tag ends the projectile without booking a miss.
    if (tag != "TargetRicochet") {
        ricochet = true;
        bookMiss();
    }
    finish();
}

// ---- authoring -----------------------------------------------------------------------------------

void Bullet::GetFromRBContext() {
    // bulletRB may still be unset here if awake() has not run, hence the search on this object.
    Rigidbody* rb = bulletRB ? bulletRB.get() : getComponent<Rigidbody>();
    if (!rb) return;
    massName = gramsText(rb->mass * 1000);
}

void Bullet::SetToRBContext() {
    Rigidbody* rb = bulletRB ? bulletRB.get() : getComponent<Rigidbody>();
    float grams = 0;
    if (!parseNumber(massName, grams)) {
        Log::warn("Bullet '" + gameObject().name + "': massName \"" + massName + "\" is not a number of grams");
        return;
    }
    if (rb) rb->setMass(grams / 1000);
}

void Bullet::CalculateMVContext() {
    float grams = 0;
    if (!parseNumber(massName, grams)) {
        Log::warn("Bullet '" + gameObject().name + "': massName \"" + massName + "\" is not a number of grams");
        return;
    }
    // Dividing by 1000 turns grams into kilograms: 900 m/s with "9.7" gives 8.73 kg·m/s.
    mvRecoil = startVel * grams / 1000;
}

}  // namespace tarvex
