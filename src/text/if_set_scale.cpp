/*
 * Sets a transform's local scale when the component is enabled and the platform or shadow-level
 * conditions hold. onEnable reaches check directly, or by name through invoke while the settings
 * are still unloaded; check tests the conditions and contextRun writes the scale.
 */
#include "text/if_set_scale.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(IfSetScale);

void IfSetScale::describe(ClassInfo<IfSetScale>& c) {
    c.field("runIfAndroid", &IfSetScale::runIfAndroid).field("runIfNotAndroid", &IfSetScale::runIfNotAndroid)
        .field("runIfMoreQuality", &IfSetScale::runIfMoreQuality)
        .field("runIfLessQuality", &IfSetScale::runIfLessQuality).field("shadowQuality", &IfSetScale::shadowQuality)
        .field("targetTransform", &IfSetScale::targetTransform).field("newScale", &IfSetScale::newScale)
        .method("contextRun", &IfSetScale::contextRun).method("check", &IfSetScale::check);
}

void IfSetScale::onEnable() {
    // before the settings controller's first load the values are not the stored ones yet
    if (SettingsControl::instance && SettingsControl::firstTimeSettings) invoke("check", 0);
    else check();
}

bool IfSetScale::conditionsHold() const {
    return SettingsControl::ConditionHolds(runIfAndroid, runIfNotAndroid, runIfMoreQuality, runIfLessQuality,
                                           shadowQuality);
}

void IfSetScale::check() {
    // A check put off by onEnable may come after the object was switched off, so the active state
    // is tested here.
    if (isActiveAndEnabled() && conditionsHold()) contextRun();
}

void IfSetScale::contextRun() {
    // The new scale replaces the old one instead of multiplying it, so repeated runs give the same
    // size.
    Transform* t = targetTransform ? targetTransform.get() : &transform();
    t->localScale = newScale;
}

}  // namespace tarvex
