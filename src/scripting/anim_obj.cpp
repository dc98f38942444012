/*
 * Derives a bool flag from the toggle, set-true and set-false options, tried in that order, and
 * writes it to a named parameter of the animators before the sounds play. boolAnim carries the
 * flag from run to run, through saving and loading, and into onEnable(), which can write it back
 * to the animators.
 */
#include "scripting/anim_obj.h"

namespace tarvex {

TARVEX_COMPONENT(AnimObj);

void AnimObj::describe(ClassInfo<AnimObj>& c) {
    c.base<SndObj>()
     .field("animator", &AnimObj::animator)
     .field("boolString", &AnimObj::boolString)
     .field("boolAnim", &AnimObj::boolAnim)
     .field("setTrueAnim", &AnimObj::setTrueAnim)
     .field("setFalseAnim", &AnimObj::setFalseAnim)
     .field("toggleAnim", &AnimObj::toggleAnim)
     .field("disableAnim", &AnimObj::disableAnim)
     .field("animObjs", &AnimObj::animObjs)
     .field("updateAnimOnEnable", &AnimObj::updateAnimOnEnable)
     .method("OnEnable", &AnimObj::onEnable);
}

void AnimObj::action() {
    for (const auto& ref : animator) {
        AnimatorComponent* a = ref.get();
        if (!a) continue;
        const int param = a->parameterIndex(boolString);
        bool set = true;
        if (toggleAnim) {
            a->setEnabled(true);
            boolAnim = !boolAnim;
        } else if (setTrueAnim) {
            a->setEnabled(true);
            boolAnim = true;
        } else if (setFalseAnim) {
            a->setEnabled(true);
            boolAnim = false;
        } else {
            // With none of the three modes chosen, flag and parameter stay untouched. disableAnim
            // is looked at only here, so a chosen mode overrides it.
            set = false;
            if (disableAnim) a->setEnabled(false);
        }
        if (!set) continue;
        a->setBool(param, boolAnim);
        // followers that restore this animator's flag when enabled keep their copy in step
        for (const auto& o : animObjs) {
            // Only a follower whose first animator is this one is updated; otherwise its next
            // onEnable() would write an outdated flag over the one just set.
            AnimObj* follower = o.get();
            if (follower && follower->updateAnimOnEnable && !follower->animator.empty() &&
                follower->animator.front().get() == a)
                follower->boolAnim = boolAnim;
        }
    }
    playSounds();
}

void AnimObj::onEnable() {
    if (updateAnimOnEnable)
        for (const auto& ref : animator)
            if (AnimatorComponent* a = ref.get(); a && a->enabled()) a->setBool(a->parameterIndex(boolString), boolAnim);
    SndObj::onEnable();
}

TriggerActionBaseSaveData AnimObj::SaveData(TriggerActionBaseSaveData data) {
    data = SndObj::SaveData(data);
    data.boolAnim = boolAnim;
    return data;
}

// Sets only the member for the flag; the animators get the loaded value when onEnable() runs with
// updateAnimOnEnable set.
void AnimObj::LoadData(const TriggerActionBaseSaveData& data) {
    SndObj::LoadData(data);
    boolAnim = data.boolAnim;
}

}  // namespace tarvex
