/*
 * Pointer clicks and calls from code both go through click, so the same state checks guard
 * onClick.
 */
#include "platform/ui/button.h"

namespace tarvex {

bool Button::click() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Button::onPointerClick(const PointerEvent& e) {
    if (e.button == 0) click();
}

TARVEX_COMPONENT(Button);

}  // namespace tarvex
