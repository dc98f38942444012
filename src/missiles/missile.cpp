/*
 * Carries a rocket through a cycle of waiting, flight, blast and return. Enabling the object runs
 * reset(), which parks it in its slot and hands it to the launcher; launch() frees the body, and
 * fixedUpdate() then measures motion, activates the missile after a short distance, lets guide()
 * aim the seeker and turns the nose after it. Contact, fuze, range, life span and a lost target
 * all end in explode(), which switches the object off, applies the blast and schedules what
 * follows. The flags rocketIsOn and isExploded decide which of these steps may run, and launch()
 * needs a reset() after an explosion.
 */
#include "missiles/missile.h"

#include <algorithm>
#include <cmath>

#include "ballistics/bullet_hole_pool.h"
#include "missiles/detect_explosion.h"
#include "missiles/missile_launcher.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"
#include "targets/target_count.h"
#include "targets/target_hit.h"
#include "targets/target_plate.h"

namespace tarvex {

TARVEX_COMPONENT(Missile);

void Missile::describe(ClassInfo<Missile>& c) {
    c.field("missileLauncher", &Missile::missileLauncher).field("isReady", &Missile::isReady)
     .field("rocketIsOn", &Missile::rocketIsOn).field("isExploded", &Missile::isExploded)
     .field("isTracking", &Missile::isTracking).field("target", &Missile::target)
     .field("missileName", &Missile::missileName).field("mode", &Missile::mode)
     .field("targetType", &Missile::targetType).field("reloadMode", &Missile::reloadMode)
     .field("thrust", &Missile::thrust).field("launchSpeed", &Missile::launchSpeed)
     .field("inheritLauncherSpeed", &Missile::inheritLauncherSpeed)
     .field("activationDistance", &Missile::activationDistance).field("nozzleAtStart", &Missile::nozzleAtStart)
     .field("dispersion", &Missile::dispersion).field("maneuverability", &Missile::maneuverability)
     .field("gimbalAngle", &Missile::gimbalAngle).field("targetLead", &Missile::targetLead)
     .field("proximityFuze", &Missile::proximityFuze).field("rotation", &Missile::rotation)
     .field("rotationAngular", &Missile::rotationAngular).field("maxRange", &Missile::maxRange)
     .field("lifeSpan", &Missile::lifeSpan).field("expForce", &Missile::expForce)
     .field("expRadius", &Missile::expRadius).field("explosionPrefab", &Missile::explosionPrefab)
     .field("smokePrefab", &Missile::smokePrefab).field("smokePreFabInstance", &Missile::smokePreFabInstance)
     .field("audioSource", &Missile::audioSource).field("launchSnd", &Missile::launchSnd)
     .field("activateSnd", &Missile::activateSnd).field("rocketSnd", &Missile::rocketSnd)
     .field("reloadSnd", &Missile::reloadSnd).field("lockedSnd", &Missile::lockedSnd)
     .field("trackingSnd", &Missile::trackingSnd).field("laucherSlot", &Missile::laucherSlot)
     .field("nozzle", &Missile::nozzle).field("tracker", &Missile::tracker).field("rigidBody", &Missile::rigidBody)
     .field("coll", &Missile::coll).field("makeHolePool", &Missile::makeHolePool)
     .field("impactHole", &Missile::impactHole).field("holeScale", &Missile::holeScale)
     .field("forwardGap", &Missile::forwardGap).field("gapHole", &Missile::gapHole)
     .field("displayConsoleMsg", &Missile::displayConsoleMsg);
    // The names matter beyond the scene data: explode() schedules "reload" and "reset" by these
    // strings, so a renamed entry has to be changed there too.
    c.method("launch", &Missile::launch).method("reset", &Missile::reset).method("reload", &Missile::reload)
     .method("detonate", &Missile::detonate).method("reloadSound", &Missile::reloadSound)
     .method("playTargetLockSound", &Missile::playTargetLockSound)
     .method("playTrackingSound", &Missile::playTrackingSound)
     .method("detachSmokePreFab", &Missile::detachSmokePreFab).method("reloadDebug", &Missile::reloadDebug)
     .method("launchDebug", &Missile::launchDebug).method("resetDebug", &Missile::resetDebug);
}

namespace {

constexpr float kFar = 1000;           // m: the aim point of a missile flying straight
constexpr float kSmokeLinger = 3;      // s a detached smoke trail lives on
constexpr float kLostTargetFuse = 1;   // s a homing missile flies on without a target

float gravityOf(World& w) {
    // Without a physics system the standard 9.81 m/s² stands in, so thrust still has a scale.
    PhysicsSystem* p = PhysicsSystem::of(&w);
    return p ? p->gravity().length() : 9.81f;
}

}  // namespace

float Missile::angleBetween(Vec3 a, Vec3 b) {
    // Worked in double, with the cosine clamped, because rounding can push it just past 1 and acos
    // would then give NaN. Example: (0,0,1) and (0,1,1) give 1 / 1.414 = 0.707, which is 45
    // degrees.
    const double l = static_cast<double>(a.length()) * b.length();
    if (l < 1e-15) return 0;
    const double c = std::clamp(static_cast<double>(dot(a, b)) / l, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
}

void Missile::log(const std::string& what) const {
    if (displayConsoleMsg) Log::info(gameObject().name + what);
}

void Missile::setCollider(bool on) {
    if (CapsuleCollider* c = coll.get()) c->setEnabled(on);
}

void Missile::setNozzle(bool on) {
    if (Transform* n = nozzle.get()) n->gameObject().setActive(on);
}

void Missile::playOnce(const std::shared_ptr<AudioClip>& clip) {
    if (AudioSource* s = audioSource.get(); s && clip) s->playOneShot(clip);
}

// ---- life cycle ----------------------------------------------------------------------------------

void Missile::onEnable() {
    // References already set are kept; the search among the parents fills in the empty ones. It
    // has to come before reset(), which uses all three.
    if (!rigidBody) rigidBody = gameObject().getComponentInParent<Rigidbody>();
    if (!audioSource) audioSource = gameObject().getComponentInParent<AudioSource>();
    if (!missileLauncher) missileLauncher = gameObject().getComponentInParent<MissileLauncher>();
    reset();
}

void Missile::onDestroy() {
    // a dead missile must never stay queued, nor be handed out as the current one
    if (MissileLauncher* l = missileLauncher.get()) {
        l->removeMissile(this);
        if (l->currentMissile.get() == this) l->currentMissile = nullptr;
    }
    detachSmokePreFab();
}

void Missile::reset() {
    // Clearing isExploded is what makes the missile launchable again. isReady goes off as well, so
    // being selected has to be granted anew after this.
    rocketIsOn = isExploded = isTracking = isReady = false;
    setCollider(false);
    flightDistance = flightTime = autoExplode = 0;
    setNozzle(false);
    detachSmokePreFab();
    if (AudioSource* s = audioSource.get()) s->stop();
    if (Rigidbody* rb = rigidBody.get()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
        rb->setInertiaTensor({1, 1, 1});
        // The limit equals the fastest spin preset, 36 rad/s; a faster preset would need a higher
        // limit.
        rb->maxAngularVelocity = 36;
        rb->collisionDetectionMode = 0;
        rb->isKinematic = true;
        rb->applySettings();
    }
    // A preset overwrites rotationAngular on every reset: with rotation 1 a configured 24 becomes
    // 30. Any value of rotation outside 0 to 2 leaves the configured spin alone.
    if (rotation == 0) rotationAngular = 24;
    else if (rotation == 1) rotationAngular = 30;
    else if (rotation == 2) rotationAngular = 36;
    // The parent is set before the local pose is zeroed, since that pose is relative to the slot.
    if (Transform* slot = laucherSlot.get()) {
        transform().setParent(slot, false);
        transform().localPosition = {};
        transform().localRotation = Quat::identity();
    }
    // Restarts the motion measurement at the slot; otherwise the next physics step would take the
    // jump back from the explosion point for speed.
    currentPosition = lastPosition = transform().position();
    targetSpeed = currentTargetPos = lastTargetPos = {};
    // An inactive missile goes to the pool. When it is activated later, onEnable() runs this
    // method again and it joins the launcher's active missiles.
    if (MissileLauncher* l = missileLauncher.get()) {
        if (gameObject().activeInHierarchy()) l->addMissile(this);
        else l->addMissilePool(this);
    }
}

void Missile::reload() {
    if (!missileLauncher) reloadSound();
    // activating an active object calls nothing: a missile already in its slot stays as it is
    gameObject().setActive(true);
}

void Missile::launch() {
    if (rocketIsOn || isExploded) return;
    isReady = isTracking = false;
    // These counters feed the range, life span and lost-target checks, so they start from zero
    // with each flight.
    flightDistance = flightTime = autoExplode = 0;
    // whoever launches it, a flying missile is no longer ready nor waiting for a reload
    if (MissileLauncher* l = missileLauncher.get()) l->removeMissile(this);
    // Detached from the slot so that the launcher's further movement does not carry the missile
    // along.
    transform().setParent(nullptr, true);
    Transform& t = transform();
    // A default aim point 1000 m ahead: a laser missile flies straight until TargetPosition()
    // gives it another one.
    targetPos = t.position() + t.forward() * kFar;
    targetDistance = 999;
    currentGimbalAngle = 0;
    if (Transform* s = tracker.get()) s->localRotation = Quat::identity();
    targetSpeed = {};
    // Both positions start at the target itself, so the first speed measurement does not begin at
    // the world origin.
    currentTargetPos = lastTargetPos = target ? target->position() : Vec3{};
    if (Rigidbody* rb = rigidBody.get()) {
        // reset() left the body kinematic, so it is made dynamic before it is given a velocity.
        rb->isKinematic = false;
        rb->collisionDetectionMode = 2;
        rb->applySettings();
        // Without a launch speed the body keeps the velocity it has. relativeSpeed was measured in
        // local axes while the missile sat in its slot, so it is rotated back to world axes: a
        // launch at 20 m/s from a launcher moving forward at 5 m/s gives 25 m/s.
        Vec3 v = launchSpeed != 0 ? t.forward() * launchSpeed : rb->velocity();
        if (inheritLauncherSpeed) v += t.rotation() * relativeSpeed;
        rb->setVelocity(v);
    }
    if (nozzleAtStart) setNozzle(true);
    if (smokePrefab) {
        Transform* n = nozzle.get();
        const Transform& at = n ? *n : t;
        smokePreFabInstance = world().instantiate(smokePrefab, at.position(), at.rotation(), &t);
    }
    if (AudioSource* s = audioSource.get()) {
        // If one clip serves as both launch and rocket sound, it is played once, by the one-shot
        // below.
        if (launchSnd != rocketSnd) {
            s->clip = rocketSnd;
            s->play();
        }
        if (launchSnd) s->playOneShot(launchSnd);
    }
    // Flight distance is counted from here. rocketIsOn comes last, once body, aim point and
    // counters are set up.
    currentPosition = lastPosition = t.position();
    rocketIsOn = true;
}

void Missile::detonate() { explode(nullptr); }

// ---- flight --------------------------------------------------------------------------------------

void Missile::fixedUpdate() {
    if (isExploded) return;
    const float dt = time().fixedDeltaTime();
    Transform& t = transform();
    // Measured in the slot as well as in flight, because launch() takes the launcher's motion from
    // relativeSpeed.
    lastPosition = currentPosition;
    currentPosition = t.position();
    relativeSpeed = t.inverseTransformDirection((currentPosition - lastPosition) / dt);

    if (!rocketIsOn) {
        if (isTracking) {
            if (Transform* tg = target.get(); tg && tracker) {
                // Before launch the locked target is dropped as soon as it leaves the seeker's
                // cone. The lock sound call comes after this, so its tone stops in the same step.
                currentGimbalAngle = angleBetween(t.forward(), tg->position() - tracker->position());
                if (currentGimbalAngle > static_cast<float>(gimbalAngle)) target = nullptr;
            }
            playTargetLockSound();
        }
        return;
    }

    flightTime += dt;
    // The distance is compared before this step's travel is added, so a missile may pass maxRange
    // slightly: at 300 m/s and a 0.02 s step, one step is 6 m.
    if (flightTime >= lifeSpan || flightDistance >= maxRange) {
        log(": Exploded - Life Span");
        explode(nullptr);
        return;
    }
    flightDistance += (currentPosition - lastPosition).length();

    // With a collider, its enabled state tells whether the missile is activated; active_ answers
    // when there is none.
    const bool wasActive = coll ? coll->enabled() : active_;
    if (!wasActive && flightDistance >= activationDistance) {
        active_ = true;
        setCollider(true);
        setNozzle(true);
        playOnce(activateSnd);
    }
    // Read again so that a missile activated just above gets guidance and thrust in this same
    // step.
    const bool activated = coll ? coll->enabled() : active_;

    Rigidbody* rb = rigidBody.get();
    if (Transform* s = tracker.get()) {
        // Until activation the seeker looks straight ahead. When guide() returns false the missile
        // has exploded or just lost its target, and the rest of the step is skipped.
        if (!activated) s->localRotation = Quat::identity();
        else if (!guide(dt)) return;
    }
    if (!rb) return;

    const float g = gravityOf(world());
    if (activated) {
        // Scaling by mass makes the acceleration independent of it: thrust 10 on a 2 kg body is 10
        // × 2 × 9.81 = 196 N, or 98 m/s².
        rb->addRelativeForce({0, 0, thrust * rb->mass * g}, ForceMode::Force);
        // The random push acts along the local x axis, which turns with the spin, so its direction
        // in the world changes during the flight.
        if (mode == MissileMode::Unguided)
            rb->addRelativeForce({Random::range(0.0f, 1.0f) * dispersion * rb->mass * g, 0, 0}, ForceMode::Force);
    }
    if (rotationAngular != 0) rb->setAngularVelocity(t.rotation() * Vec3{0, 0, activated ? rotationAngular : 0});

    if (mode != MissileMode::Unguided) {
        if (!activated) return;
        if (Transform* s = tracker.get()) {
            const Vec3 e = s->localEulerAngles();
            // Euler angles may come as 350 for a turn of -10 degrees. Wrapped first, that clamps
            // to -1 with a limit of 1; unwrapped it would clamp to +1 and steer the opposite way.
            const float p = std::clamp(wrapAngle180(e.x), -maneuverability, maneuverability);
            const float y = std::clamp(wrapAngle180(e.y), -maneuverability, maneuverability);
            rb->setAngularVelocity(rb->angularVelocity() + (t.right() * p + t.up() * y) * rb->mass);
        }
        // Turns the whole velocity onto the nose while keeping its size, so a guided missile goes
        // where it points and does not drift sideways.
        rb->setVelocity(t.forward() * rb->velocity().length());
        return;
    }
    // An unguided missile works the other way round: its nose follows its velocity. Passing the
    // current up vector keeps the roll from the spin, and a zero velocity has no direction to
    // follow.
    const Vec3 v = rb->velocity();
    if (v.sqrLength() > 0) t.setRotation(Quat::lookRotation(v, t.up()));
}

bool Missile::guide(float dt) {
    Transform& t = transform();
    Transform& seeker = *tracker;
    const Vec3 pos = t.position();
    if (mode == MissileMode::Laser) {
        // The fuze is checked before the cone, because an aim point outside the cone is replaced
        // by one 1000 m ahead and its distance would no longer count.
        targetDistance = (targetPos - pos).length();
        if (proximityFuze > 0 && targetDistance < proximityFuze) {
            log(": Exploded - Proximity Fuze.");
            explode(nullptr);
            return false;
        }
        currentGimbalAngle = angleBetween(t.forward(), targetPos - seeker.position());
        if (currentGimbalAngle > static_cast<float>(gimbalAngle)) targetPos = pos + t.forward() * kFar;
    } else if (mode == MissileMode::Homing) {
        if (Transform* tg = target.get()) {
            const Vec3 tp = tg->position();
            if (targetLead != 0) {
                lastTargetPos = currentTargetPos;
                currentTargetPos = tp;
                // The speed comes from the target's movement between two guidance steps, so it
                // works for targets that have no rigid body.
                targetSpeed = (currentTargetPos - lastTargetPos) / dt;
            } else {
                targetSpeed = {};
            }
            targetDistance = (tp - pos).length();
            if (proximityFuze > 0 && targetDistance < proximityFuze) {
                log(": Exploded - Proximity Fuze.");
                explode(nullptr);
                return false;
            }
            // The lead shrinks as the missile closes in. A target at 20 m/s with 100 m to go after
            // 200 m flown is led by 20 × 0.5 = 10 m; with 300 m to go after 100 m it would be 60
            // m, cut to targetLead. The small term avoids a division by zero at the start.
            Vec3 lead = targetSpeed * (targetDistance / (flightDistance + 0.001f));
            if (targetLead != 0 && lead.length() > targetLead) lead = lead.normalized() * targetLead;
            targetPos = tp + lead;
            currentGimbalAngle = angleBetween(t.forward(), targetPos - seeker.position());
            // The cone is tested against the led point, not the target itself. Within blast radius
            // the missile explodes rather than fly past; farther out it drops the target and the
            // next steps take the branch below.
            if (currentGimbalAngle > static_cast<float>(gimbalAngle)) {
                if (targetDistance < expRadius) {
                    log(": Exploded just before losing track!");
                    explode(nullptr);
                } else {
                    log(": Lost Track!");
                    target = nullptr;
                }
                return false;
            }
        } else {
            targetPos = pos + t.forward() * kFar;
            // The time without a target adds up over the flight and is cleared by launch() and
            // reset(), not by a new target.
            autoExplode += dt;
            if (autoExplode > kLostTargetFuse) {
                log(": Auto Exploded after Losing Track.");
                explode(nullptr);
                return false;
            }
        }
    }
    // Scatter drawn from a cube is cut back to a sphere: with dispersion 5, (4, 4, 4) has length
    // 6.93 and becomes about (2.89, 2.89, 2.89). Unguided missiles pass here too, but their flight
    // does not use the seeker's angle.
    Vec3 s{Random::range(-dispersion, dispersion), Random::range(-dispersion, dispersion),
           Random::range(-dispersion, dispersion)};
    if (s.length() > dispersion) s = s.normalized() * dispersion;
    const Vec3 d = targetPos + s - seeker.position();
    if (d.length() >= 0.00001f) seeker.setRotation(Quat::lookRotation(d.normalized(), Vec3::up()));
    return true;
}

// ---- contact and explosion -----------------------------------------------------------------------

void Missile::onCollisionEnter(const Collision& col) {
    if (!rocketIsOn || isExploded) return;
    // The mark comes first, while the missile is still active and in its place at the contact.
    if (makeHolePool) placeHole(col);
    explode(&col);
}

void Missile::placeHole(const Collision& col) {
    if (col.contactCount < 1) return;
    const ContactPoint& cp = col.contacts[0];
    // The contact point is moved back against the flight and then snapped to the struck surface,
    // so the mark lands on the side the missile came from. forwardGap then lifts it along the
    // normal, which keeps it from flickering against the surface.
    Vec3 p = cp.point - transform().forward() * gapHole;
    if (const auto* struck = dynamic_cast<const Collider*>(col.collider.get())) p = struck->closestPoint(p);
    GameObject* g = col.gameObject.get();
    BulletHolePool::CreateHole(p + cp.normal * forwardGap, Quat::fromToRotation(Vec3::forward(), cp.normal),
                               g ? &g->transform() : nullptr, impactHole, holeScale);
}

void Missile::explode(const Collision* col) {
    rocketIsOn = false;
    // Off before the overlap query below, so the blast does not find the missile's own collider.
    setCollider(false);
    active_ = false;
    isExploded = true;
    target = nullptr;
    relativeSpeed = {};
    const Vec3 at = transform().position();
    const Vec3 bodyAt = rigidBody ? rigidBody->position() : at;
    if (explosionPrefab) world().instantiate(explosionPrefab, at, Quat::identity());
    // The smoke is a child of the missile and would be switched off with it on the next line.
    detachSmokePreFab();
    // the blast and the scheduled reload go on with the object already inactive
    gameObject().setActive(false);

    if (expForce != 0) {
        if (PhysicsSystem* ps = PhysicsSystem::of(&world())) {
            struct Struck {
                Ref<Collider> collider;
                Ref<Rigidbody> body;
            };
            // Colliders and bodies are collected as references before anything reacts, because a
            // reaction can switch objects off or move them to another parent, which would change
            // the search for a body. There is one entry per collider, not per body.
            std::vector<Struck> blast;
            for (Collider* c : ps->overlapSphere(at, expRadius, 0xFFFFFFFFu, QueryTriggerInteraction::Ignore)) {
                Rigidbody* rb = c->attachedRigidbody();
                if (!rb) rb = c->gameObject().getComponentInParent<Rigidbody>(true);
                blast.push_back({c, rb});
            }
            for (const Struck& s : blast) {
                Collider* c = s.collider.get();
                if (!c) continue;
                Rigidbody* rb = s.body.get();
                if (rb) {
                    // On contact the hit point is the centre for all bodies. Otherwise each
                    // collider gets its own centre, the point on it closest to the missile.
                    const Vec3 centre = col && col->contactCount > 0 ? col->contacts[0].point : c->closestPoint(bodyAt);
                    rb->addExplosionForce(expForce, centre, expRadius, 1, ForceMode::Impulse);
                }
                if (DetectExplosion* d = c->gameObject().getComponent<DetectExplosion>()) d->hitExplosion();
                // the zone is looked for on the body's object even when the detector has just
                // switched that object off
                TargetHit* zone = rb ? rb->gameObject().getComponent<TargetHit>() : nullptr;
                if (zone) zone->hitExplosion(false);
                TargetPlate* plate = rb ? rb->gameObject().getComponent<TargetPlate>() : nullptr;
                if (plate) plate->hit();
                else if (!zone) TargetCount::AddMiss(false);
            }
        }
    }

    // The short delay lets this explosion finish first. Auto activates the object, which resets it
    // through onEnable(); Manual resets it while inactive, so it goes to the pool and waits for a
    // reload.
    switch (reloadMode) {
        case ReloadMode::Auto: invoke("reload", 0.001f); break;
        case ReloadMode::Manual: invoke("reset", 0.001f); break;
        case ReloadMode::Destroy:
            if (MissileLauncher* l = missileLauncher.get(); l && l->currentMissile.get() == this) l->clearGUI();
            world().destroy(&gameObject());
            break;
    }
}

void Missile::detachSmokePreFab() {
    GameObject* s = smokePreFabInstance.get();
    // Cleared before the check, so a repeated call does nothing; explode(), reset() and
    // onDestroy() may all come here for the same trail.
    smokePreFabInstance = nullptr;
    if (!s) return;
    s->transform().setParent(nullptr, true);
    world().destroy(s, kSmokeLinger);
}

// ---- sounds --------------------------------------------------------------------------------------

void Missile::reloadSound() { playOnce(reloadSnd); }

void Missile::playTargetLockSound() {
    AudioSource* s = audioSource.get();
    if (!s || !lockedSnd || rocketIsOn || isExploded) return;
    bool inView = false;
    if (Transform* tg = target.get()) {
        const Vec3 from = tracker ? tracker->position() : transform().position();
        inView = angleBetween(transform().forward(), tg->position() - from) <= static_cast<float>(gimbalAngle);
    }
    if (inView) {
        // This runs every physics step while tracking, so the clip is started when nothing is
        // playing rather than restarted each time.
        if (s->clip != lockedSnd) s->clip = lockedSnd;
        // The tone is stopped only if it is the source's current clip, which leaves other sounds
        // on the shared source alone.
        if (!s->isPlaying()) s->play();
    } else if (s->clip == lockedSnd) {
        s->stop();
        s->clip = nullptr;
    }
}

void Missile::playTrackingSound() {
    if (!rocketIsOn && !isExploded) playOnce(trackingSnd);
}

}  // namespace tarvex
