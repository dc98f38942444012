/*
 * Turns projectile collisions, explosions and trigger-volume events on a scoring zone into sound,
 * message, triggers and points. A collision is claimed once per projectile and frame, handed to
 * the best-valued zone on the flight line, noted on the current counter's card and then judged by
 * projectileHit; explosions and spot events enter separately, and all three routes score through
 * countShot. Used-up budgets switch zones off through a closing window kept in static members, so
 * all zones share it until resetHit closes it.
 */
#include "targets/target_hit.h"

#include <algorithm>
#include <cmath>

#include "ballistics/bullet.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/render/range_assets.h"
#include "shell/snd_control.h"
#include "targets/target_count.h"
#include "targets/target_hostage.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"

namespace tarvex {

TARVEX_COMPONENT(TargetHit);

namespace {

constexpr double kSoundGap = 0.1;      // s: hits closer together make one sound
constexpr float kStrikeReach = 1.0f;   // m, along the flight line on each side of the contact

struct Strike {
    HandleId object;
    long long frame = 0;
};
// One list serves all zones; claimStrike drops the claims of other frames on each call, so it
// doesn't grow over a session.
std::vector<Strike>& strikes() {
    static std::vector<Strike> s;
    return s;
}

bool isBelow(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

}  // namespace

void TargetHit::describe(ClassInfo<TargetHit>& c) {
    c.field("targetCount", &TargetHit::targetCount).field("tagString", &TargetHit::tagString)
     .field("useDisableHitsMode", &TargetHit::useDisableHitsMode).field("useTargetSpotMode", &TargetHit::useTargetSpotMode)
     .field("exitMode", &TargetHit::exitMode).field("receiveExplo", &TargetHit::receiveExplo)
     .field("exploOnlyMode", &TargetHit::exploOnlyMode).field("active", &TargetHit::active)
     .field("disableOnHits", &TargetHit::disableOnHits).field("groupHits", &TargetHit::groupHits)
     .field("targetHits", &TargetHit::targetHits).field("hitDeltaTime", &TargetHit::hitDeltaTime)
     .field("hits", &TargetHit::hits).field("points", &TargetHit::points)
     .field("ignorePointsFactor", &TargetHit::ignorePointsFactor).field("playSnd", &TargetHit::playSnd)
     .field("hitSND", &TargetHit::hitSND).field("showMsg", &TargetHit::showMsg)
     .field("msgString", &TargetHit::msgString).field("msgTime", &TargetHit::msgTime)
     .field("byStringDataBase", &TargetHit::byStringDataBase).field("typeMode", &TargetHit::typeMode)
     .field("narrator", &TargetHit::narrator).field("multiNarrator", &TargetHit::multiNarrator)
     .field("runAction", &TargetHit::runAction).field("trigger", &TargetHit::trigger)
     .field("triggerGO", &TargetHit::triggerGO).field("runOnExplosion", &TargetHit::runOnExplosion)
     .field("trigExplo", &TargetHit::trigExplo).field("trigGoExplo", &TargetHit::trigGoExplo)
     .field("isHit", &TargetHit::isHit).field("isExploded", &TargetHit::isExploded)
     .field("maxDeltaTime", &TargetHit::maxDeltaTime).field("lastHitTime", &TargetHit::lastHitTime);
    c.method("hitExplosion", &TargetHit::hitExplosion).method("countShot", &TargetHit::countShot)
     .method("resetHit", &TargetHit::resetHit).method("disableHit", &TargetHit::disableHit)
     .method("disableGroup", &TargetHit::disableGroup).method("countHitGroup", &TargetHit::countHitGroup)
     .method("callMsg", &TargetHit::callMsg).method("GetTargetHitsContext", &TargetHit::GetTargetHitsContext);
}

void TargetHit::awake() { hits = disableOnHits; }

float TargetHit::pointsFactor() const { return WeaponControl::current ? WeaponControl::current->pointsFactor : 1.0f; }

bool TargetHit::windowFull() const {
    // 1 / f ≤ extraHits, written so that a factor of 0 (or less) never fills the window by count
    const float f = pointsFactor();
    // With a factor of 0.25 the window is full at the fourth hit: 4 × 0.25 = 1. The 1e-6 tolerance
    // keeps a product that rounds just under 1 from demanding one hit more.
    return f > 0 && static_cast<float>(extraHits) * f >= 1.0f - 1e-6f;
}

// ---- strikes -----------------------------------------------------------------------------------------

bool TargetHit::claimStrike(const GameObject& object, long long frame) {
    auto& s = strikes();
    std::erase_if(s, [frame](const Strike& k) { return k.frame != frame; });
    for (const Strike& k : s)
        if (k.object == object.handle()) return false;
    s.push_back({object.handle(), frame});
    return true;
}

// Casts a 2 m ray along the flight line, centred on the contact, and compares the zones it crosses
// under the same parent. If it crosses rings of 8 and 9 points, the 9 takes the strike even when
// the 8 reported the contact. Without a parent, physics system, direction or crossed zone, this
// zone keeps the strike.
TargetHit* TargetHit::strikeZone(const Collision& col) {
    const Transform* root = transform().parent();
    PhysicsSystem* physics = PhysicsSystem::of(&world());
    if (!root || !physics) return this;
    // the projectile's flight direction: its velocity relative to this zone, or the contact normal
    Vec3 dir = (-col.relativeVelocity).normalized();
    if (dir.sqrLength() == 0 && col.contactCount > 0) dir = col.contacts[0].normal.normalized();
    if (dir.sqrLength() == 0) return this;
    const Vec3 at = col.contactCount > 0 ? col.contacts[0].point : transform().position();
    TargetHit* best = nullptr;
    bool crossedThis = false;
    for (const RaycastHit& h : physics->raycastAll(at - dir * kStrikeReach, dir, 2 * kStrikeReach, 0xFFFFFFFFu,
                                                    QueryTriggerInteraction::Collide)) {
        if (!h.collider) continue;
        TargetHit* z = h.collider->gameObject().getComponent<TargetHit>();
        if (!z || !isBelow(&z->transform(), root)) continue;
        if (z == this) crossedThis = true;
        if (!best || z->points > best->points) best = z;
    }
    if (!best) return this;
    // On equal points the touched zone keeps the strike, whatever order the ray returned the zones
    // in.
    if (crossedThis && best->points == points) return this;
    return best;
}

void TargetHit::onCollisionEnter(const Collision& col) {
    GameObject* o = col.gameObject.get();
    if (!o || o->tag != tagString) return;
    // a hostage target decides itself which of its zones was struck
    if (auto* h = gameObject().getComponentInParent<TargetHostage>();
        h && (h->targetHit.get() == this || h->hostageTargetHit.get() == this))
        return;
    // The claim has to follow the hostage check: claiming first would make the hostage target's
    // own claimStrike fail, and the hit would be lost.
    if (!claimStrike(*o, time().frameCount())) return;
    TargetHit* zone = strikeZone(col);
    // Noted before projectileHit, because the counter attaches the hole to the next booking of the
    // frame.
    noteImpact(*zone, col, *o);
    zone->projectileHit(*o);
}

// Measures the contact along the face's right and up axes, times 100 for centimetres: 0.03 m right
// of the aim point is noted as 3.
void TargetHit::noteImpact(const TargetHit& zone, const Collision& col, GameObject& projectile) {
    TargetCount* counter = TargetCount::currentTargetCount;
    if (!counter || col.contactCount < 1) return;
    // the target face: the zones' parent; the aim point: the centre of its best zone
    const Transform* face = zone.transform().parent();
    if (!face) face = &zone.transform();
    // Starts at the struck zone and moves only to one with strictly more points, so a struck zone
    // that ties for best supplies the aim point itself.
    Vec3 aim = zone.transform().position();
    float best = zone.points;
    for (TargetHit* z : face->gameObject().getComponentsInChildren<TargetHit>(true))
        if (z->points > best) {
            best = z->points;
            aim = z->transform().position();
        }
    const Vec3 at = col.contacts[0].point;
    const Vec3 d = at - aim;
    float range = 0;
    if (const Bullet* b = projectile.getComponent<Bullet>()) range = b->flightDistance + distance(b->currentPosition, at);
    const Vec3 right = face->right(), up = face->up();
    counter->noteImpact(dot(d, right) * 100, dot(d, up) * 100, zone.gameObject().name, range);
    if (counter->shotCard().face().known()) return;
    // the picture the holes are drawn on: the print of the face's model, where it lies round the aim
    const MeshRenderer* model = face->gameObject().getComponent<MeshRenderer>();
    const auto print = model ? render::RangeAssets::facePrint(model->mesh) : std::nullopt;
    if (!print) return;
    const Vec3 centre = face->transformPoint({print->centre.x, print->centre.y, 0});
    const Vec3 corner = face->transformPoint({print->centre.x + print->size.x * 0.5f, print->centre.y + print->size.y * 0.5f, 0});
    ShotCard::Face f;
    f.picture = model->mesh;
    // The corner lies half a size from the centre, so 200 both doubles it and converts metres to
    // centimetres: 0.25 m gives a width of 50.
    f.width = std::abs(dot(corner - centre, right)) * 200;
    f.height = std::abs(dot(corner - centre, up)) * 200;
    f.aimX = dot(aim - centre, right) * 100;
    f.aimY = dot(aim - centre, up) * 100;
    counter->noteFace(std::move(f));
}

void TargetHit::projectileHit(GameObject& o) {
    if (o.tag != tagString) return;
    TargetCount* counter = targetCount.get();
    const double t = now();
    // closing window bookkeeping
    if (ignorePointsFactor || !counter || counter != TargetCount::currentTargetCount || counter->active) {
        if (isLast) ++extraHits;
    } else if (active) {
        if (isLast) {
            ++extraHits;
            if (windowFull() || t - lastTime > maxDeltaTime) {
                active = false;
                disableGroup();
            }
        } else {
            isLast = true;
            lastTime = t;
            ++extraHits;
        }
    }

    if (active && !exploOnlyMode && counter && (!counter->countActiveOnly || counter == TargetCount::currentTargetCount)) {
        if (disableOnHits > 0) {
            // Hits that follow within hitDeltaTime still score but leave the budget alone.
            // lastDisableTime is static, so a recent budget-using hit on another zone holds this
            // one back too.
            if (hitDeltaTime <= 0) {
                --disableOnHits;
                countHitGroup();
            } else if (t - lastDisableTime > hitDeltaTime) {
                --disableOnHits;
                countHitGroup();
                lastDisableTime = t;
            }
        }
        if (disableOnHits == 0) {
            if (useDisableHitsMode) isHit = true;
            // The zone stays active during the grace period, so the remaining pellets of the last
            // shot can still score although the budget is already 0.
            if (maxDeltaTime > 0) invoke("disableHit", maxDeltaTime + deltaTime());
        }
        if (!useDisableHitsMode) isHit = true;
        if (receiveExplo && isExploded) return;
        countShot();
        return;
    }
    // not scored: the projectile is booked as a miss once, without the message
    if (auto* b = o.getComponent<Bullet>(); b && !b->ricochet) {
        b->ricochet = true;
        TargetCount::AddMiss(true);
    }
}

// ---- scoring -------------------------------------------------------------------------------------------

void TargetHit::countShot() {
    const double t = now();
    // The gap is kept per zone: pellets landing together on one zone sound once, yet each still
    // books its points below.
    if (playSnd && hitSND && t - lastHitTime > kSoundGap) {
        lastHitTime = t;
        SndControl::PlaySnd(hitSND, 1);
    }
    TargetCount* counter = targetCount.get();
    // Spot mode is left out because spotEvent shows the message itself; it would otherwise appear
    // twice.
    if (showMsg && !useTargetSpotMode && (!counter || counter->showHit)) callMsg();
    if (runAction) runTrigger(trigger.get(), triggerGO.get());
    if (counter) {
        // A 10-point zone with a factor of 0.125 books 1.25; with ignorePointsFactor or no held
        // weapon it books the full 10.
        const bool weighted = !ignorePointsFactor && WeaponControl::current;
        counter->addPoints(weighted ? points * WeaponControl::current->pointsFactor : points, false);
    }
}

void TargetHit::runTrigger(Component* action, GameObject* receiver) {
    if (action) action->call("TriggerAction");
    if (receiver) receiver->sendMessage("Trigger");
}

void TargetHit::callMsg() {
    if (!showMsg || msgString.empty()) return;
    ConsoleMsg::ShowMsg();
    const MessageOptions options{byStringDataBase, multiNarrator, narrator, true};
    const ResolvedMessage m = StringDataBase::Table().resolveMessage(msgString, options, StringDataBase::CurrentLanguage());
    if (typeMode) ConsoleMsg::TypeMsgSeq(m.text, m.narrator, msgTime);
    else ConsoleMsg::ShowMsgSeq(m.text, m.narrator, msgTime);
}

// ---- budgets and switching off -----------------------------------------------------------------------

void TargetHit::countHitGroup() {
    if (!groupHits) return;
    for (const Ref<TargetHit>& r : targetHits) {
        TargetHit* z = r.get();
        if (!z || z == this) continue;
        // Lowers the other zones to this zone's count but not below: after this one drops from 3
        // to 2, a zone at 3 becomes 2 and a zone at 2 stays. Unlimited zones are negative and so
        // left alone.
        if (z->disableOnHits >= 1 && z->disableOnHits > disableOnHits) --z->disableOnHits;
        if (z->disableOnHits == 0) z->disableHit();
    }
}

// With a grace period this takes two calls: the first opens the window and schedules the second,
// which switches the zone off. If another zone has already opened the window, the first call goes
// straight to the closing check.
void TargetHit::disableHit() {
    // at most two passes: opening the window without a grace period goes straight to closing it
    for (int pass = 0; pass < 2; ++pass) {
        if (ignorePointsFactor) {
            active = false;
            isHit = true;
            disableGroup();
            return;
        }
        TargetCount* current = TargetCount::currentTargetCount;
        // After the drill has ended, projectileHit closes the window by counting the late hits, so
        // a scheduled call leaves the zone alone.
        if (current && current == targetCount.get() && !current->active) return;
        if (!isLast) {
            if (!active) return;
            isLast = true;
            lastTime = now();
            ++extraHits;
            if (maxDeltaTime > 0) {
                // One frame is added because the check below returns while no more than
                // maxDeltaTime has passed; a call landing exactly on the limit would leave the
                // zone on.
                invoke("disableHit", maxDeltaTime + deltaTime());
                return;
            }
            continue;
        }
        if (!active) return;
        if (!windowFull() && now() - lastTime <= maxDeltaTime) return;
        active = false;
        isHit = true;
        if (maxDeltaTime <= 0) disableGroup();
        else invoke("disableGroup", maxDeltaTime + deltaTime());
        return;
    }
}

// Marks the other zones as hit too, so whoever reads isHit sees them as done; this zone's own
// flags are left to the caller.
void TargetHit::disableGroup() {
    if (!groupHits) return;
    for (const Ref<TargetHit>& r : targetHits) {
        TargetHit* z = r.get();
        if (!z || z == this) continue;
        z->active = false;
        z->isHit = true;
    }
}

// ---- explosions, spots, reset --------------------------------------------------------------------------

void TargetHit::hitExplosion(bool skipTrigger) {
    if (!active || !receiveExplo || disableOnHits == 0) return;
    if (disableOnHits > 0) {
        --disableOnHits;
        countHitGroup();
        // disableHit may clear active here, yet this explosion still scores, because countShot
        // doesn't check it.
        if (disableOnHits == 0) disableHit();
    }
    isHit = true;
    isExploded = true;
    countShot();
    if (!skipTrigger && runOnExplosion) runTrigger(trigExplo.get(), trigGoExplo.get());
}

void TargetHit::spotEvent(Component& other, bool entering) {
    if (!useTargetSpotMode || other.gameObject().tag != tagString) return;
    // With exitMode off, entering counts and leaving clears isHit; with it on, the two swap.
    if (entering == exitMode) {
        isHit = false;
        return;
    }
    isHit = true;
    if (active && (disableOnHits > 0 || disableOnHits == -1)) countShot();
    if (disableOnHits > 0) {
        --disableOnHits;
        countHitGroup();
        if (disableOnHits == 0) disableHit();
    }
    TargetCount* counter = targetCount.get();
    if (showMsg && (!counter || counter->showHit)) callMsg();
}

void TargetHit::onTriggerEnter(Component& other) { spotEvent(other, true); }
void TargetHit::onTriggerExit(Component& other) { spotEvent(other, false); }

void TargetHit::resetHit() {
    // A disableHit or disableGroup still pending from the last drill would switch zones off again
    // after the reset.
    cancelInvoke();
    isHit = false;
    isExploded = false;
    active = true;
    disableOnHits = hits;
    // The window members are static, so resetting one zone closes the window for all of them.
    isLast = false;
    lastTime = 0;
    extraHits = 0;
    if (TargetCount::currentTargetCount) targetCount = TargetCount::currentTargetCount;
}

void TargetHit::GetTargetHitsContext() {
    Log::info("Run GetTargetHits - " + gameObject().name);
    // This zone is listed too if it is active; the group loops skip it. Without a parent the
    // search starts at its own object.
    targetHits.clear();
    const Transform* parent = transform().parent();
    const GameObject& root = parent ? parent->gameObject() : gameObject();
    for (TargetHit* z : root.getComponentsInChildren<TargetHit>())
        if (z->active) targetHits.emplace_back(z);
}

}  // namespace tarvex
