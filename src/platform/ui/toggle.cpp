/*
 * Keeps the on/off state and its check mark in step: clicks and setIsOn notify on a change, while
 * setIsOnWithoutNotify and onEnable just refresh the mark.
 */
#include "platform/ui/toggle.h"

namespace tarvex {

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

void Toggle::onEnable() { showGraphic(); }

void Toggle::onPointerClick(const PointerEvent& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn);
}

TARVEX_COMPONENT(Toggle);

}  // namespace tarvex
