/*
 * Stops a list of bodies and, depending on the mode, moves them to a pose. Both triggers,
 * onDisable() and resetAll(), lead to resetBodies(), and skipDisableCheck tells it that the reset
 * was asked for explicitly. The pose lists are matched to the bodies by index, so
 * getRBInChildren() has to run before getInitialValues(), and the poses must be recorded again
 * when the body list changes.
 */
#include "targets/reset_rb.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/scene/rigidbody.h"
#include "targets/switched_on_below.h"

namespace tarvex {

TARVEX_COMPONENT(ResetRb);

void ResetRb::describe(ClassInfo<ResetRb>& c) {
    c.field("resetOnDisable", &ResetRb::resetOnDisable).field("resetTo", &ResetRb::resetTo)
     .field("globalPos", &ResetRb::globalPos).field("globalRot", &ResetRb::globalRot)
     .field("resetRB", &ResetRb::resetRB).field("rb", &ResetRb::rb).field("initPos", &ResetRb::initPos)
     .field("initRot", &ResetRb::initRot).field("skipDisableCheck", &ResetRb::skipDisableCheck);
    c.method("resetAll", &ResetRb::resetAll).method("ResetAllContext", &ResetRb::ResetAllContext)
     .method("getRBInChildren", &ResetRb::getRBInChildren)
     .method("GetRBInChildrenContext", &ResetRb::GetRBInChildrenContext)
     .method("getInitialValues", &ResetRb::getInitialValues)
     .method("GetInitialValuesContext", &ResetRb::GetInitialValuesContext);
}

void ResetRb::onDisable() { resetBodies(); }

void ResetRb::resetAll() {
    // Lets this one reset through when resetOnDisable is false.
    skipDisableCheck = true;
    resetBodies();
}

void ResetRb::resetBodies() {
    if (!resetOnDisable && !skipDisableCheck) return;
    // Cleared before the next test, so a request made while resetRB is off is used up and does not
    // carry over to a later disable.
    skipDisableCheck = false;
    if (!resetRB || rb.empty()) return;
    // a pose list shorter than the bodies (authored before bodies were added): the bodies past its
    // end are stopped where they are, instead of reading past the list
    const bool initial = resetTo == resetMode::Initial;
    // The shortest list decides: 5 bodies with 3 positions and 4 rotations give 3, so bodies 0 to
    // 2 are moved and 3 and 4 are only stopped. Surplus poses are ignored. Zero mode needs no
    // recorded poses.
    const size_t posed = initial ? std::min({rb.size(), initPos.size(), initRot.size()}) : rb.size();
    if (initial && posed < rb.size())
        Log::warn("ResetRb '" + gameObject().name + "': " + std::to_string(rb.size()) + " bodies but " +
                  std::to_string(initPos.size()) + " positions and " + std::to_string(initRot.size()) +
                  " rotations; the bodies without a pose are only stopped");
    for (size_t i = 0; i < rb.size(); ++i) {
        Rigidbody* b = rb[i].get();
        if (!b) continue;
        const bool kinematic = b->isKinematic;
        // A kinematic body is made dynamic while its velocities and pose are written, and is
        // switched back at the end of the step.
        if (kinematic) b->setKinematic(false);
        b->setVelocity({});
        b->setAngularVelocity({});
        if (resetTo != resetMode::None && (!initial || i < posed)) {
            const Vec3 p = initial ? initPos[i] : Vec3{};
            const Quat q = initial ? initRot[i] : Quat::identity();
            const Transform* parent = b->transform().parent();
            // teleport() gets a world pose, so a local one is first taken through the parent;
            // without a parent the two are the same. In Zero mode with globalPos off, the target
            // is therefore the parent's origin and not the world's.
            const Vec3 worldPos = globalPos || !parent ? p : parent->transformPoint(p);
            const Quat worldRot = globalRot || !parent ? q : parent->rotation() * q;
            b->teleport(worldPos, worldRot);
        }
        if (kinematic) b->setKinematic(true);
    }
}

void ResetRb::getRBInChildren() {
    Log::info("Run GetComponents - " + gameObject().name);
    rb.clear();
    for (Rigidbody* b : switchedOnBelow<Rigidbody>(gameObject())) rb.emplace_back(b);
}

void ResetRb::getInitialValues() {
    Log::info("Run GetInitialValues - " + gameObject().name);
    initPos.clear();
    initRot.clear();
    for (const Ref<Rigidbody>& r : rb) {
        const Rigidbody* b = r.get();
        // a missing body keeps its slot, so the lists stay one entry per body
        const Transform* t = b ? &b->transform() : nullptr;
        // resetBodies() reads these values by the same globalPos and globalRot flags. Changing a
        // flag after recording makes local values count as world values or the reverse, so record
        // again.
        initPos.push_back(!t ? Vec3{} : globalPos ? t->position() : t->localPosition);
        initRot.push_back(!t ? Quat::identity() : globalRot ? t->rotation() : t->localRotation);
    }
}

}  // namespace tarvex
