/*
 * Answers a strike or a broken joint with sound, and a strike also with an optional message and
 * object switching. A strike passes the active, tag and interval checks in that order before
 * anything happens; both events then play through playSnd, which sets the pitch on the emitter's
 * source first.
 */
#include "ballistics/hit_snd.h"

#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "scripting/audio_obj.h"
#include "text/console_msg.h"

namespace tarvex {

TARVEX_COMPONENT(HitSnd);

void HitSnd::describe(ClassInfo<HitSnd>& c) {
    c.field("tagString", &HitSnd::tagString).field("isActive", &HitSnd::isActive).field("sndObj", &HitSnd::sndObj)
        .field("hitSND", &HitSnd::hitSND).field("breakSND", &HitSnd::breakSND).field("pitch", &HitSnd::pitch)
        .field("useDeltaPitch", &HitSnd::useDeltaPitch).field("deltaPitch", &HitSnd::deltaPitch)
        .field("showMsg", &HitSnd::showMsg).field("msgString", &HitSnd::msgString).field("msgTime", &HitSnd::msgTime)
        .field("EnableOnHit", &HitSnd::EnableOnHit).field("enableObjs", &HitSnd::enableObjs)
        .field("disableObjs", &HitSnd::disableObjs).field("deltaTime", &HitSnd::deltaTime)
        .field("lastTime", &HitSnd::lastTime);
}

void HitSnd::playSnd(const std::shared_ptr<AudioClip>& audioClip) {
    AudioObj* emitter = sndObj.get();
    if (!audioClip || !emitter) return;
    AudioSource* src = emitter->audioSource ? emitter->audioSource.get() : emitter->getComponent<AudioSource>();
    if (src) {
        // With the default fields this draws a pitch between 0.985 and 1. An empty result leaves
        // whatever pitch an earlier sound set.
        auto p = pitchFor(pitch, useDeltaPitch, deltaPitch, [](float a, float b) { return Random::range(a, b); });
        if (p) src->pitch = *p;
    }
    emitter->playSnd(audioClip, 1);
}

void HitSnd::onCollisionEnter(const Collision& col) {
    if (!isActive) return;
    if (!tagString.empty()) {
        const GameObject* other = col.gameObject.get();
        if (!other || other->tag != tagString) return;
    }
    // Only accepted strikes move lastTime, so ignored ones do not prolong the wait: after a
    // reaction at 10.00 s, a strike at 10.05 s is dropped and one at 10.12 s reacts.
    if (since(lastTime) < deltaTime) return;
    lastTime = static_cast<float>(now());
    if (showMsg) ConsoleMsg::ShowMsg(msgString, 0, msgTime, false, false);
    if (hitSND) playSnd(hitSND);
    if (EnableOnHit && !enableObjs.empty()) {
        // Deactivation runs first, so an object in both lists ends up active.
        for (const auto& o : disableObjs)
            if (o) o->setActive(false);
        for (const auto& o : enableObjs)
            if (o) o->setActive(true);
    }
}

void HitSnd::onJointBreak(float) {
    if (isActive && breakSND) playSnd(breakSND);
}

}  // namespace tarvex
