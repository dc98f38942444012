/*
 * Switches, toggles, hides and destroys listed objects and sends them named messages, once the
 * platform or shadow-level conditions hold. onEnable leads to check, at once or postponed by name
 * through invoke; check tests the active state and the conditions, then calls run. run itself
 * tests no condition, so a direct call always acts. Two flags, invokeMode and disableOnComplete,
 * are used up as they take effect, so a later enabling can behave differently from the first.
 */
#include "text/if_settings.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(IfSettings);

void IfSettings::describe(ClassInfo<IfSettings>& c) {
    c.field("invokeMode", &IfSettings::invokeMode).field("invokeTime", &IfSettings::invokeTime)
        .field("runIfAndroid", &IfSettings::runIfAndroid).field("runIfNotAndroid", &IfSettings::runIfNotAndroid)
        .field("runIfMoreQuality", &IfSettings::runIfMoreQuality)
        .field("runIfLessQuality", &IfSettings::runIfLessQuality).field("shadowQuality", &IfSettings::shadowQuality)
        .field("destroyIfNotActive", &IfSettings::destroyIfNotActive).field("enableObjs", &IfSettings::enableObjs)
        .field("toggleObjs", &IfSettings::toggleObjs).field("disableObjs", &IfSettings::disableObjs)
        .field("destroyObjs", &IfSettings::destroyObjs).field("dontDestroyThis", &IfSettings::dontDestroyThis)
        .field("sendTrigger", &IfSettings::sendTrigger).field("triggerTargets", &IfSettings::triggerTargets)
        .field("sendObjCustom", &IfSettings::sendObjCustom).field("runObjCustom", &IfSettings::runObjCustom)
        .field("argument", &IfSettings::argument).field("sendMsgCustom", &IfSettings::sendMsgCustom)
        .field("disableOnComplete", &IfSettings::disableOnComplete)
        .method("check", &IfSettings::check).method("run", &IfSettings::run);
}

void IfSettings::onEnable() {
    if (invokeMode) {
        // Cleared first, so the delay applies to one enabling; the next one goes on to the tests
        // below.
        invokeMode = false;
        invoke("check", invokeTime);
        return;
    }
    // the settings controller loads the stored values when it starts: a scene's own objects are
    // enabled before that in the first frame, so they look once the values are in
    if (SettingsControl::instance && SettingsControl::firstTimeSettings) {
        invoke("check", 0);
        return;
    }
    check();
}

bool IfSettings::conditionsHold() const {
    return SettingsControl::ConditionHolds(runIfAndroid, runIfNotAndroid, runIfMoreQuality, runIfLessQuality,
                                           shadowQuality);
}

void IfSettings::check() {
    // The object may have been switched off during a delay. Its actions are then dropped, and the
    // object is kept unless destroyIfNotActive is set.
    if (!isActiveAndEnabled()) {
        if (destroyIfNotActive) world().destroy(&gameObject());
        return;
    }
    if (conditionsHold()) run();
}

void IfSettings::run() {
    // copies: an object switched on may change these lists
    const auto enable = enableObjs, toggle = toggleObjs, disable = disableObjs, destroy = destroyObjs;
    for (const auto& r : enable)
        if (GameObject* g = r.get()) g->setActive(true);
    // The lists run in order and toggling reads the state left by enabling: an inactive object in
    // both lists is switched on, then off again.
    for (const auto& r : toggle)
        if (GameObject* g = r.get()) g->setActive(!g->activeSelf());
    for (const auto& r : disable)
        if (GameObject* g = r.get()) g->setActive(false);
    bool destroySelf = false;
    for (const auto& r : destroy) {
        GameObject* g = r.get();
        if (!g) continue;
        // Only noted here, so that this object's messages still go out before it is destroyed.
        if (g == &gameObject()) destroySelf = !dontDestroyThis;
        else world().destroy(g);
    }
    if (sendTrigger) {
        // Copied only now, so changes made to the targets by the objects switched above still
        // count.
        const auto targets = triggerTargets;
        for (const auto& r : targets)
            if (GameObject* g = r.get()) g->sendMessage("Trigger_Verb", Value("Trigger"));
    }
    if (sendObjCustom && !runObjCustom.empty()) {
        const auto targets = sendMsgCustom;
        for (const auto& r : targets)
            if (GameObject* g = r.get()) g->sendMessage(runObjCustom, Value(argument));
    }
    if (destroySelf) world().destroy(&gameObject());
    if (disableOnComplete) {
        // Cleared before deactivating, so a run after the object is activated again leaves it
        // active.
        disableOnComplete = false;
        gameObject().setActive(false);
    }
}

}  // namespace tarvex
