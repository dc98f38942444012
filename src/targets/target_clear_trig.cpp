/*
 * Turns trigger contacts into clearing calls on the listed lanes. A contact passes two gates: the
 * handler checks `active`, its direction flag and the tag, then enterTrig or exitTrig checks its
 * own clear flag. Calling those two methods directly skips the first gate.
 */
#include "targets/target_clear_trig.h"

#include "platform/core/game_object.h"
#include "targets/target_count.h"

namespace tarvex {

TARVEX_COMPONENT(TargetClearTrig);

void TargetClearTrig::describe(ClassInfo<TargetClearTrig>& c) {
    c.field("tagString", &TargetClearTrig::tagString).field("active", &TargetClearTrig::active)
     .field("OnEnter", &TargetClearTrig::OnEnter).field("OnExit", &TargetClearTrig::OnExit)
     .field("clearOnEnter", &TargetClearTrig::clearOnEnter).field("clearOnExit", &TargetClearTrig::clearOnExit)
     .field("targetCount", &TargetClearTrig::targetCount);
    c.method("enterTrig", &TargetClearTrig::enterTrig).method("exitTrig", &TargetClearTrig::exitTrig);
}

void TargetClearTrig::clearLanes() {
    // An empty reference is passed over, so one lane that is gone does not stop the others from
    // being cleared.
    for (const Ref<TargetCount>& r : targetCount)
        if (TargetCount* tc = r.get()) tc->clearTargetHits();
}

void TargetClearTrig::enterTrig() {
    if (clearOnEnter) clearLanes();
}

void TargetClearTrig::exitTrig() {
    if (clearOnExit) clearLanes();
}

void TargetClearTrig::onTriggerEnter(Component& other) {
    if (active && OnEnter && other.gameObject().compareTag(tagString)) enterTrig();
}

void TargetClearTrig::onTriggerExit(Component& other) {
    if (active && OnExit && other.gameObject().compareTag(tagString)) exitTrig();
}

}  // namespace tarvex
