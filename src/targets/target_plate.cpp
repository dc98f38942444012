/*
 * Drives a hinged plate as a small state machine on two flags, isActive and isReady, with the
 * hinge spring as its motor. resetPlate brings the plate up, disablePlate and hit take it down,
 * and the other operations decide when one of these runs. Delays are calls scheduled by name;
 * disablePlate and hit cancel the pending ones, so a new raise has to be scheduled after them.
 * Plates of a group take turns by reading each other's isActive and the shared lastResetPlate.
 */
#include "targets/target_plate.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/scene/hinge_joint.h"
#include "platform/physics/scene/rigidbody.h"
#include "targets/switched_on_below.h"
#include "targets/target_count.h"
#include "targets/target_hit.h"

namespace tarvex {

TARVEX_COMPONENT(TargetPlate);

// The method names registered here are the strings that invoke, cancelInvoke and
// TargetViewTrigger's broadcasts use; renaming one means changing those strings too.
void TargetPlate::describe(ClassInfo<TargetPlate>& c) {
    c.field("jointHinge", &TargetPlate::jointHinge).field("targetHit", &TargetPlate::targetHit)
     .field("hostageHit", &TargetPlate::hostageHit).field("tagString", &TargetPlate::tagString)
     .field("isActive", &TargetPlate::isActive).field("clearHits", &TargetPlate::clearHits)
     .field("autoReset", &TargetPlate::autoReset).field("springOnHit", &TargetPlate::springOnHit)
     .field("springOnReset", &TargetPlate::springOnReset).field("springOnDisable", &TargetPlate::springOnDisable)
     .field("springPosOn", &TargetPlate::springPosOn).field("springPosOff", &TargetPlate::springPosOff)
     .field("disableSpringDelay", &TargetPlate::disableSpringDelay).field("randomEnable", &TargetPlate::randomEnable)
     .field("enableDelay", &TargetPlate::enableDelay).field("enableDelayRandom", &TargetPlate::enableDelayRandom)
     .field("avoidOther", &TargetPlate::avoidOther).field("avoidPlates", &TargetPlate::avoidPlates)
     .field("autoDisable", &TargetPlate::autoDisable).field("disableDelay", &TargetPlate::disableDelay)
     .field("disableDelayRandom", &TargetPlate::disableDelayRandom).field("forceWaitReady", &TargetPlate::forceWaitReady)
     .field("isReady", &TargetPlate::isReady).field("disableTargetHit", &TargetPlate::disableTargetHit)
     .field("breakStopDrill", &TargetPlate::breakStopDrill).field("initPos", &TargetPlate::initPos)
     .field("initRot", &TargetPlate::initRot);
    // setSpring takes two arguments and so is called directly only
    c.method("initPlate", &TargetPlate::initPlate).method("resetPlate", &TargetPlate::resetPlate)
     .method("resetPlateRandom", &TargetPlate::resetPlateRandom).method("resetVerify", &TargetPlate::resetVerify)
     .method("disablePlate", &TargetPlate::disablePlate).method("autoDisablePlate", &TargetPlate::autoDisablePlate)
     .method("hit", &TargetPlate::hit).method("cancelSpring", &TargetPlate::cancelSpring)
     .method("clearTargetHits", &TargetPlate::clearTargetHits)
     .method("GetAvoidTargetPlatesContext", &TargetPlate::GetAvoidTargetPlatesContext)
     .method("contextResetPlate", &TargetPlate::contextResetPlate)
     .method("contextDisablePlate", &TargetPlate::contextDisablePlate);
}

// ---- life cycle ----------------------------------------------------------------------------------

void TargetPlate::awake() {
    // Taken before physics has moved the plate; onDisable puts this pose back, so a plate switched
    // off while down does not stay tilted.
    initPos = transform().localPosition;
    initRot = transform().localRotation;
    if (!jointHinge) jointHinge = getComponent<HingeJoint>();
    if (!targetHit) targetHit = getComponent<TargetHit>();
}

void TargetPlate::start() {
    // Runs the whole raise or drop although isActive already has its value, so that the spring and
    // the zones agree with it from the start.
    if (isActive) resetPlate();
    else disablePlate();
}

void TargetPlate::onDisable() {
    Transform& t = transform();
    t.localPosition = initPos;
    t.localRotation = initRot;
    // a plate still in the simulation (only this component disabled) stops where it was put
    if (Rigidbody* rb = getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
}

HingeJoint* TargetPlate::hinge() const { return jointHinge.get(); }

// ---- timed calls ---------------------------------------------------------------------------------

void TargetPlate::cancelTimedCalls() {
    // only the plate's own four: other scheduled calls on the object are not the plate's business
    cancelInvoke("cancelSpring");
    cancelInvoke("resetPlate");
    cancelInvoke("resetVerify");
    cancelInvoke("autoDisablePlate");
}

// With enableDelay 3 and enableDelayRandom 1 the result lies between 2 and 4. Each call draws
// anew, so the retries of resetVerify are unevenly spaced.
float TargetPlate::drawEnableDelay() const {
    float d = enableDelay;
    if (enableDelayRandom > 0) d += Random::range(-enableDelayRandom, enableDelayRandom);
    return d;
}

void TargetPlate::scheduleRaise() { invoke(avoidOther ? "resetVerify" : "resetPlate", drawEnableDelay()); }

// ---- spring --------------------------------------------------------------------------------------

void TargetPlate::setSpring(bool active, int target) {
    HingeJoint* h = hinge();
    if (!h) return;
    // A target other than -1 and 1 selects springPosOff. applySettings comes last, once both the
    // angle and the switch are written.
    if (target != -1) h->targetPosition = target == 1 ? springPosOn : springPosOff;
    h->useSpring = active;
    h->applySettings();
}

void TargetPlate::cancelSpring() {
    setSpring(false, -1);
    isReady = true;
}

// ---- raising and dropping ------------------------------------------------------------------------

void TargetPlate::initPlate() {
    if (randomEnable) resetPlateRandom();
    else resetPlate();
}

void TargetPlate::resetPlate() {
    if (TargetHit* z = targetHit.get()) z->resetHit();
    if (TargetHit* z = hostageHit.get()) z->resetHit();
    if (clearHits) clearTargetHits();
    if (springOnReset) {
        setSpring(true, 1);
        // The cancel must stand before the invoke: a cancelSpring left from an earlier raise would
        // let the spring go too soon, and a cancel placed after it would remove the new call as
        // well.
        cancelTimedCalls();
        if (disableSpringDelay >= 0) invoke("cancelSpring", disableSpringDelay);
    } else {
        setSpring(false, -1);
        isReady = true;
    }
    isActive = true;
    if (autoDisable) {
        // With disableDelay 5 and disableDelayRandom 2 the plate drops 3 to 7 s after the raise.
        // Scheduled last, so the cancel above cannot remove it.
        float d = disableDelay;
        if (disableDelayRandom > 0) d += Random::range(-disableDelayRandom, disableDelayRandom);
        invoke("autoDisablePlate", d);
    }
}

void TargetPlate::resetPlateRandom() {
    // disablePlate cancels pending raises, so scheduling first would lose the new one.
    disablePlate();
    scheduleRaise();
}

void TargetPlate::resetVerify() {
    // With no group there are no turns to take: the plate rises at once and lastResetPlate stays
    // as it was.
    if (avoidPlates.empty()) {
        resetPlate();
        return;
    }
    bool otherUp = false;
    for (const Ref<TargetPlate>& p : avoidPlates)
        if (TargetPlate* o = p.get(); o && o != this && o->isActive) otherUp = true;
    // The plate that came up last waits until another has had its turn. Say A and B form a group
    // and A was last: after A falls its checks keep rescheduling themselves, while B passes,
    // records itself and rises; A can follow once B is down. The handle is shared by all plates,
    // so a raise through this rule in another group ends the wait too.
    if (lastResetPlate.get() == this || otherUp) {
        invoke("resetVerify", drawEnableDelay());
        return;
    }
    lastResetPlate = this;
    resetPlate();
}

void TargetPlate::disablePlate() {
    cancelTimedCalls();
    isActive = false;
    isReady = false;
    if (TargetHit* z = targetHit.get()) z->disableHit();
    if (TargetHit* z = hostageHit.get()) z->disableHit();
    if (springOnDisable) setSpring(true, 0);
}

void TargetPlate::autoDisablePlate() {
    disablePlate();
    if (autoReset) scheduleRaise();
}

// ---- hits ----------------------------------------------------------------------------------------

void TargetPlate::hit() {
    // The first accepted strike clears isActive, so further contacts during the same fall end
    // here.
    if (!isActive || (forceWaitReady && !isReady)) {
        Log::info("Hit Block!");
        return;
    }
    cancelTimedCalls();
    setSpring(false, -1);
    isActive = false;
    isReady = false;
    if (disableTargetHit) {
        if (TargetHit* z = targetHit.get()) z->disableHit();
        if (TargetHit* z = hostageHit.get()) z->disableHit();
    }
    if (springOnHit) setSpring(true, 0);
    // This passes through disablePlate, so with autoReset the zones go off and springOnDisable
    // applies even when disableTargetHit and springOnHit are false.
    if (autoReset) resetPlateRandom();
}

void TargetPlate::onCollisionEnter(const Collision& col) {
    // a strike on a plate that is down is no event at all; the zone books it on its own
    const GameObject* other = col.gameObject.get();
    if (isActive && other && other->tag == tagString) hit();
}

void TargetPlate::onJointBreak(float) {
    if (!breakStopDrill) return;
    // Ends the drill of whichever counter is current; without one nothing happens.
    if (TargetCount* tc = TargetCount::currentTargetCount) tc->finish();
}

void TargetPlate::clearTargetHits() { gameObject().broadcastMessage("disableHitHole"); }

// ---- authoring -----------------------------------------------------------------------------------

void TargetPlate::GetAvoidTargetPlatesContext() {
    Log::info("Run GetAvoidTargetPlatesContext - " + gameObject().name);
    avoidPlates.clear();
    const Transform* parent = transform().parent();
    const Transform* grand = parent ? parent->parent() : nullptr;
    // Picks the grandparent, else the parent, else the plate's own object. The list may include
    // this plate itself; resetVerify passes over it.
    const GameObject& root = grand ? grand->gameObject() : parent ? parent->gameObject() : gameObject();
    for (TargetPlate* p : switchedOnBelow<TargetPlate>(root)) avoidPlates.emplace_back(p);
}

}  // namespace tarvex
