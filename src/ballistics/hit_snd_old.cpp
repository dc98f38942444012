/*
 * Runs the whole reaction to a projectile strike, from sound and message to flash, explosion and
 * the projectile's removal. onCollisionEnter filters the strike, works out its energy once, and
 * uses that verdict for both the flash and the explosion. The projectile is dealt with last,
 * because the earlier steps still read it. The bullet's ricochet flag links the scoring step with
 * the removal step, so their order matters. Trigger and explode reach the same flash and force
 * helpers without a strike.
 */
#include "ballistics/hit_snd_old.h"

#include <algorithm>

#include "ballistics/arsenal_slot.h"
#include "ballistics/bullet.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"
#include "shell/snd_control.h"
#include "targets/target_count.h"
#include "text/console_msg.h"

namespace tarvex {

TARVEX_COMPONENT(HitSndOld);

void HitSndOld::describe(ClassInfo<HitSndOld>& c) {
    c.field("tagString", &HitSndOld::tagString).field("isActive", &HitSndOld::isActive)
        .field("playOnObj", &HitSndOld::playOnObj).field("hitSND", &HitSndOld::hitSND)
        .field("breakSND", &HitSndOld::breakSND).field("audioSource", &HitSndOld::audioSource)
        .field("pitch", &HitSndOld::pitch).field("showMsg", &HitSndOld::showMsg)
        .field("msgString", &HitSndOld::msgString).field("msgTime", &HitSndOld::msgTime)
        .field("EnableOnHit", &HitSndOld::EnableOnHit).field("enableObjs", &HitSndOld::enableObjs)
        .field("triggerExplode", &HitSndOld::triggerExplode).field("callTargetHit", &HitSndOld::callTargetHit)
        .field("createFlash", &HitSndOld::createFlash).field("impactPoint", &HitSndOld::impactPoint)
        .field("joulesToActivate", &HitSndOld::joulesToActivate).field("flashPreFab", &HitSndOld::flashPreFab)
        .field("doExploForce", &HitSndOld::doExploForce).field("rb", &HitSndOld::rb).field("power", &HitSndOld::power)
        .field("radius", &HitSndOld::radius).field("exploSND", &HitSndOld::exploSND)
        .field("hitPlayerSND", &HitSndOld::hitPlayerSND).field("noRicochet", &HitSndOld::noRicochet)
        .field("ricochetProb", &HitSndOld::ricochetProb).field("deltaTime", &HitSndOld::deltaTime)
        .field("lastTime", &HitSndOld::lastTime).method("Trigger", &HitSndOld::Trigger)
        .method("explode", &HitSndOld::explode);
}

// Falls back to a neutral factor of 1 when the arsenal, its class info or the field is absent. The
// kind check must come before the cast, which reads the field's raw address as a float.
float HitSndOld::arsenalAPFactor() {
    // read by name: the arsenal carries the held projectile's factor once it copies it in
    Component* arsenal = ArsenalSlot::arsenal ? ArsenalSlot::arsenal() : nullptr;
    if (!arsenal || !arsenal->classInfo()) return 1;
    const FieldInfo* f = arsenal->classInfo()->findField("APFactor");
    if (!f || f->type->kind != FieldKind::Float) return 1;
    return *static_cast<const float*>(f->address(arsenal));
}

// Links set beforehand are kept; the lookup only fills empty ones. Without a source, playSnd falls
// back to the sound control.
void HitSndOld::start() {
    if (playOnObj && !audioSource) audioSource = getComponent<AudioSource>();
    if (doExploForce && !rb) rb = getComponent<Rigidbody>();
}

void HitSndOld::playSnd(const std::shared_ptr<AudioClip>& audioClip) {
    if (!audioClip) return;
    AudioSource* src = audioSource.get();
    if (!playOnObj || !src) {
        SndControl::PlaySnd(audioClip, 1);
        return;
    }
    if (pitch == -1) src->pitch = 1 + Random::range(-0.15f, 0.0f) / 10;
    else if (pitch > 0) src->pitch = pitch;
    src->playOneShot(audioClip);
}

void HitSndOld::makeFlash(Vec3 at) {
    if (!flashPreFab) return;
    // The flash becomes a child of this object, so it moves with it.
    world().instantiate(flashPreFab, at, transform().rotation(), &transform());
}

// Bodies are gathered around the object's own position, while the force radiates from centre,
// which may be the contact point.
void HitSndOld::exploForce(Vec3 centre) {
    PhysicsSystem* physics = PhysicsSystem::of(&world());
    if (!physics) return;
    std::vector<Rigidbody*> pushed;
    bool playerReached = false;
    for (Collider* c : physics->overlapSphere(transform().position(), radius)) {
        if (!c) continue;
        Rigidbody* body = c->attachedRigidbody();
        // Covers a collider with no attached body of its own by looking for one up its parent
        // chain.
        if (!body) body = c->getComponentInParent<Rigidbody>();
        // a body made of several colliders is pushed once
        if (body && std::find(pushed.begin(), pushed.end(), body) == pushed.end()) {
            pushed.push_back(body);
            // With power 10 the own body gets 10 and each other body 1. If rb is empty, every body
            // gets the tenth.
            const float f = body == rb.get() ? power : power / 10;
            body->addExplosionForce(f, centre, radius, 3, ForceMode::Force);
        }
        // Tested outside the body check, so a player collider counts even without a body or when
        // its body was already pushed. The flag limits the sound to one play per explosion.
        if (c->compareTag("Player")) playerReached = true;
    }
    if (playerReached && hitPlayerSND) SndControl::PlaySnd(hitPlayerSND, 1);
}

void HitSndOld::onCollisionEnter(const Collision& col) {
    GameObject* other = col.gameObject.get();
    if (!isActive || !other || other->tag != tagString) return;
    if (since(lastTime) < deltaTime) return;
    // Set only once a strike is accepted, so strikes with another tag or inside the interval do
    // not restart the wait.
    lastTime = static_cast<float>(now());

    if (showMsg) ConsoleMsg::ShowMsg(msgString, 0, msgTime, false, false);
    if (hitSND) playSnd(hitSND);
    if (EnableOnHit)
        for (const auto& o : enableObjs)
            if (o) o->setActive(true);

    float e = 0;
    // With no threshold, e stays 0 and still passes the comparison below, so every accepted strike
    // is strong. Otherwise 0.01 kg at 800 m/s with factor 1 gives 3200 J, enough for a threshold
    // of 2000. A striker without a rigidbody counts as mass 0 and cannot reach a positive
    // threshold.
    if (joulesToActivate > 0) {
        const auto* body = dynamic_cast<const Rigidbody*>(col.rigidbody.get());
        e = energy(arsenalAPFactor(), body ? body->mass : 0, col.relativeVelocity.length());
    }
    const bool strong = e >= joulesToActivate;
    const Vec3 centre = impactPoint && col.contactCount > 0 ? col.contacts[0].point : transform().position();
    const bool setsOff = createFlash && flashPreFab && strong;
    if (setsOff) {
        makeFlash(centre);
        // Called by name, so this code needs no knowledge of the zone's class.
        if (Component* zone = callTargetHit.get()) zone->call("hitExplosion", Value(true));
    } else if (callTargetHit) {
        // the linked zone scores only by the explosion: a strike too weak for it is the
        // projectile's miss, booked once, so that a counter of rounds still reaches its end
        if (auto* bullet = other->getComponent<Bullet>(); bullet && !bullet->ricochet) {
            // Marks the miss as booked. The swallowing step below then takes the plain destroy
            // instead of destroyBullet, and later strikes skip this branch.
            bullet->ricochet = true;
            TargetCount::AddMiss(true);
        }
    }
    if (doExploForce && rb && strong) {
        if (exploSND) playSnd(exploSND);
        exploForce(centre);
    }
    // With ricochetProb 0.3, a draw of 0.5 swallows the projectile and a draw of 0.2 lets it go
    // on.
    if (noRicochet && (ricochetProb >= 1 || Random::value() > ricochetProb)) {
        // swallowed: a projectile not yet booked books its miss (and ends its own contact there)
        if (auto* bullet = other->getComponent<Bullet>(); bullet && !bullet->ricochet) bullet->destroyBullet();
        else world().destroy(other);
    }
}

void HitSndOld::Trigger() {
    if (triggerExplode) explode();
}

// Checks neither isActive, doExploForce nor the energy threshold, and does not play exploSND. The
// flash is still skipped when no prefab is set.
void HitSndOld::explode() {
    makeFlash(transform().position());
    exploForce(transform().position());
}

void HitSndOld::onJointBreak(float) {
    if (isActive && breakSND) playSnd(breakSND);
}

}  // namespace tarvex
