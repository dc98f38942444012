/*
 * Copies one entry of skyModes into the static RenderSettings, tells the renderer's hook, then
 * switches the entry's objects. Enabling, disabling and the two context methods all lead to
 * setSkyMode, which does the work. RenderSettings is shared, so the last component to apply a mode
 * wins.
 */
#include "scripting/set_sky_box.h"

#include "platform/core/game_object.h"

namespace tarvex {

TARVEX_COMPONENT(SetSkyBox);

void SetSkyBox::describe(ClassInfo<SetSkyBox>& c) {
    c.field("onEnable", &SetSkyBox::applyOnEnable)
     .field("enableIndex", &SetSkyBox::enableIndex)
     .field("onDisable", &SetSkyBox::applyOnDisable)
     .field("disableIndex", &SetSkyBox::disableIndex)
     .field("currentIndex", &SetSkyBox::currentIndex)
     .field("skyModes", &SetSkyBox::skyModes)
     .field("contextSkip", &SetSkyBox::contextSkip)
     .field("isEnable", &SetSkyBox::isEnable)
     .method("applyEnableContext", &SetSkyBox::applyEnableContext)
     .method("applyDisableContext", &SetSkyBox::applyDisableContext);
}

void SetSkyBox::onEnable() {
    isEnable = true;
    if (applyOnEnable) setSkyMode(enableIndex);
}

void SetSkyBox::onDisable() {
    // deactivating the object still switches; disabling the component itself does not
    if (applyOnDisable) setSkyMode(disableIndex);
    isEnable = false;
}

void SetSkyBox::setSkyMode(int index) {
    if (!enabled() || skyModes.empty()) return;
    // With a single mode, the default enableIndex of 1 is outside the list and becomes 0; a
    // negative index does too.
    if (index < 0 || index >= static_cast<int>(skyModes.size())) index = 0;
    currentIndex = index;
    const SkyMode& m = skyModes[static_cast<size_t>(index)];
    RenderSettings::skybox = m.skyBox;
    RenderSettings::ambientMode = m.ambientMode;
    // Just the colours the mode uses are written; the others keep their values from earlier modes.
    if (m.ambientMode == AmbientMode::Trilight) {
        RenderSettings::ambientSkyColor = m.ambientSkyColor;
        RenderSettings::ambientEquatorColor = m.ambientEquatorColor;
        RenderSettings::ambientGroundColor = m.ambientGroundColor;
    } else if (m.ambientMode == AmbientMode::Flat) {
        RenderSettings::ambientLight = m.ambientColor;
    }
    // Called after all settings are written, so the hook sees the complete mode, but before any
    // object is switched.
    if (RenderSettings::changed) RenderSettings::changed();
    // copies: an activated object may change this component's modes
    const auto enable = m.enableObjs, disable = m.disableObjs, toggle = m.toggleObjs;
    // The order decides for objects in several lists: one in both enable and disable ends
    // inactive, and toggle flips whatever state the first two left.
    for (const auto& r : enable)
        if (GameObject* g = r.get()) g->setActive(true);
    for (const auto& r : disable)
        if (GameObject* g = r.get()) g->setActive(false);
    for (const auto& r : toggle)
        if (GameObject* g = r.get()) g->setActive(!g->activeSelf());
}

}  // namespace tarvex
