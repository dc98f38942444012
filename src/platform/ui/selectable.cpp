/*
 * Tracks hover and press from pointer events and derives the widget's state and tint on request,
 * so a change of interactable or of a canvas group shows at the next query. The flags are recorded
 * even while interaction is forbidden.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace tarvex {

bool Selectable::isInteractable() const {
    return interactable && CanvasGroup::effectOn(gameObject()).interactable;
}

Selectable::State Selectable::state() const {
    // The order is the priority: disabled hides a press, and a press hides hover. A press lasts
    // until button 0 is released, even if the pointer leaves.
    if (!isInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::stateColor() const {
    switch (state()) {
        case State::Disabled: return disabledColor;
        case State::Pressed: return pressedColor;
        case State::Highlighted: return highlightedColor;
        case State::Normal: break;
    }
    return normalColor;
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onDisable() {
    // Cleared so that a re-enabled widget does not start with a stale hover or press.
    hovered_ = false;
    pressed_ = false;
}

void Selectable::onPointerEnter(const PointerEvent&) {
    hovered_ = true;
    if (isInteractable() && isActiveAndEnabled()) onHover.invoke();
}
void Selectable::onPointerExit(const PointerEvent&) { hovered_ = false; }
void Selectable::onPointerDown(const PointerEvent& e) {
    if (e.button == 0) pressed_ = true;
}
void Selectable::onPointerUp(const PointerEvent& e) {
    if (e.button == 0) pressed_ = false;
}

}  // namespace tarvex
