/*
 * Decides for a target with a hostage which of its two zones a projectile struck, going by the tag
 * of the collider nearest the contact, and passes the hit to that zone's projectileHit. TargetHit
 * ignores collisions on these two zones, so each hit is scored from here.
 */
#include "targets/target_hostage.h"

#include <limits>

#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"
#include "targets/target_hit.h"

namespace tarvex {

TARVEX_COMPONENT(TargetHostage);

void TargetHostage::describe(ClassInfo<TargetHostage>& c) {
    c.field("isActive", &TargetHostage::isActive).field("targetHit", &TargetHostage::targetHit)
     .field("hostageTargetHit", &TargetHostage::hostageTargetHit).field("targetTag", &TargetHostage::targetTag)
     .field("hostageTag", &TargetHostage::hostageTag).field("tagString", &TargetHostage::tagString);
}

std::string TargetHostage::struckTag(Vec3 point) const {
    // the contact point lies on the struck collider's surface: the nearest collider is the one
    const Collider* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Collider* c : gameObject().getComponentsInChildren<Collider>()) {
        const std::string& tag = c->gameObject().tag;
        // Colliders with other tags can't win, however close they are; if none carries either tag,
        // the result is empty.
        if (tag != targetTag && tag != hostageTag) continue;
        const float d = distance(c->closestPoint(point), point);
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return nearest ? nearest->gameObject().tag : std::string();
}

void TargetHostage::onCollisionEnter(const Collision& col) {
    GameObject* o = col.gameObject.get();
    if (!o || o->tag != tagString || !isActive) return;
    TargetHit* bad = targetHit.get();
    TargetHit* hostage = hostageTargetHit.get();
    // Both zones must be active, so once either is switched off, neither scores.
    if (!bad || !hostage || !bad->active || !hostage->active || col.contactCount < 1) return;
    const std::string tag = struckTag(col.contacts[0].point);
    TargetHit* zone = tag == targetTag ? bad : tag == hostageTag ? hostage : nullptr;
    // Claimed only after a zone is found, so an undecided contact doesn't use up the projectile's
    // one strike of the frame.
    if (!zone || !TargetHit::claimStrike(*o, time().frameCount())) return;
    zone->projectileHit(*o);
}

}  // namespace tarvex
