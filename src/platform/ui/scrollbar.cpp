/*
 * Turns pointer positions and code-set values into a handle position along a track. Input passes
 * through setFromPointer to setValue, which snaps, redraws and notifies; setValueWithoutNotify
 * leaves out the callback, so an owner can write a position back without starting a loop. The
 * handle is placed purely by its anchors, computed from value, size and direction.
 */
#include "platform/ui/scrollbar.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace tarvex {

float Scrollbar::snap(float v) const {
    if (!std::isfinite(v)) v = 0;
    v = clamp01(v);
    // Positions are spaced 1 / (steps - 1) apart so both ends are reachable: with 5 steps, 0.4
    // becomes round(1.6) / 4 = 0.5.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::setValue(float v) {
    v = snap(v);
    // Compared after snapping, so a drag within one step does not notify.
    if (v == value) {
        updateVisuals();
        return;
    }
    value = v;
    updateVisuals();
    onValueChanged.invoke(value);
}

void Scrollbar::setValueWithoutNotify(float v) {
    value = snap(v);
    updateVisuals();
}

void Scrollbar::setSize(float s) {
    size = std::isfinite(s) ? clamp01(s) : 0;
    updateVisuals();
}

void Scrollbar::updateVisuals() {
    RectLayout* h = handleRect.get();
    if (!h) return;
    const float s = clamp01(size);
    // The handle slides over what its own length leaves free: value 0.25 and size 0.2 span 0.2 to
    // 0.4, which the reversed directions mirror to 0.6 to 0.8.
    float from = value * (1 - s), to = from + s;
    if (direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom) {
        const float a = 1 - to;
        to = 1 - from;
        from = a;
    }
    if (direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft) {
        h->anchorMin.x = from;
        h->anchorMax.x = to;
    } else {
        h->anchorMin.y = from;
        h->anchorMax.y = to;
    }
}

void Scrollbar::onEnable() {
    value = snap(value);
    updateVisuals();
}

void Scrollbar::setFromPointer(Vec2 p) {
    if (!isInteractable()) return;
    UiRect track = screenRectOf(gameObject());
    if (RectLayout* h = handleRect.get())
        if (Transform* parent = h->transform().parent()) track = screenRectOf(parent->gameObject());
    // the handle's centre follows the pointer; the free travel is the track minus the handle
    const bool horizontal = direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
    const float len = horizontal ? track.width : track.height;
    const float s = clamp01(size);
    const float travel = len * (1 - s);
    if (travel <= 0) return;
    // On a 200 pixel track with size 0.2 the travel is 160; a pointer halfway gives 100 - 20 = 80,
    // so value 0.5. Near the ends the result leaves 0..1 and snap clamps it.
    float f = slideFraction(track, p, direction) * len - len * s * 0.5f;
    setValue(f / travel);
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (e.button == 0) setFromPointer(e.position);
}

void Scrollbar::onBeginDrag(const PointerEvent&) {}

void Scrollbar::onDrag(const PointerEvent& e) {
    if (e.button == 0) setFromPointer(e.position);
}

TARVEX_COMPONENT(Scrollbar);

}  // namespace tarvex
