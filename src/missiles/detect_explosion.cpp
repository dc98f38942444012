/*
 * Turns a blast or a named message into one scene reaction. hitExplosion() and Trigger() are two
 * gates in front of run(): the first needs isActive without detectOnly, the second looks at
 * triggerRun alone. run() then works through switches, parent swap and message in a fixed order,
 * and clears skipMsg on its way out.
 */
#include "missiles/detect_explosion.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "targets/target_hit.h"

namespace tarvex {

TARVEX_COMPONENT(DetectExplosion);

void DetectExplosion::describe(ClassInfo<DetectExplosion>& c) {
    c.field("isActive", &DetectExplosion::isActive).field("detectOnly", &DetectExplosion::detectOnly)
     .field("targetType", &DetectExplosion::targetType).field("triggerRun", &DetectExplosion::triggerRun)
     .field("trigSkipSendMsg", &DetectExplosion::trigSkipSendMsg).field("skipMsg", &DetectExplosion::skipMsg)
     .field("displayConsoleMsg", &DetectExplosion::displayConsoleMsg)
     .field("swapParents", &DetectExplosion::swapParents).field("disableObjs", &DetectExplosion::disableObjs)
     .field("enableObjs", &DetectExplosion::enableObjs).field("toggleObjs", &DetectExplosion::toggleObjs)
     .field("sendMsg", &DetectExplosion::sendMsg).field("stringMsg", &DetectExplosion::stringMsg)
     .field("argument", &DetectExplosion::argument).field("sendMsgTargets", &DetectExplosion::sendMsgTargets)
     .field("sendHit", &DetectExplosion::sendHit).field("targetHit", &DetectExplosion::targetHit);
    c.method("hitExplosion", &DetectExplosion::hitExplosion).method("Trigger", &DetectExplosion::Trigger)
     .method("run", &DetectExplosion::run).method("runContext", &DetectExplosion::runContext);
}

void DetectExplosion::hitExplosion() {
    if (displayConsoleMsg) Log::info("Explosion Hit Object: " + gameObject().name);
    if (!isActive || detectOnly) return;
    if (TargetHit* z = targetHit.get(); sendHit && z) z->hitExplosion(false);
    run();
}

void DetectExplosion::Trigger() {
    if (!triggerRun) return;
    if (trigSkipSendMsg) skipMsg = true;
    run();
}

void DetectExplosion::run() {
    GameObject& self = gameObject();
    // Switching this object off waits for the last line, so that the parent swap and the message
    // are still handled while it is on.
    bool disableSelf = false;
    for (auto& r : disableObjs) {
        GameObject* g = r.get();
        if (!g) continue;
        if (g == &self) disableSelf = true;
        else g->setActive(false);
    }
    // Another object named in both lists ends up on, and the toggle below flips whatever state
    // these two lists left.
    for (auto& r : enableObjs)
        if (GameObject* g = r.get()) g->setActive(true);
    for (auto& r : toggleObjs)
        if (GameObject* g = r.get()) g->setActive(!g->activeSelf());
    // The replacement moves up first: if it is a child of this object, the opposite order would
    // make the two each other's parent.
    if (Transform* s = swapParents.get(); s && s != &transform()) {
        s->setParent(transform().parent(), true);
        transform().setParent(s, true);
    }
    if (sendMsg && !skipMsg)
        for (auto& r : sendMsgTargets)
            if (GameObject* g = r.get()) g->sendMessage(stringMsg, Value(argument));
    skipMsg = false;
    if (disableSelf) self.setActive(false);
}

}  // namespace tarvex
