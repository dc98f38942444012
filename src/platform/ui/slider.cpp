/*
 * Maps a pointer position to a value in a range, and the value back to fill and handle anchors.
 * Pointer input becomes a track fraction, then a value through setNormalizedValue, and ends in
 * setValue, which clamps, redraws and notifies on a change. slideFraction is shared with the
 * scroll bar.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace tarvex {

float slideFraction(const UiRect& track, Vec2 p, SlideDirection d) {
    const bool horizontal = d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft;
    const float len = horizontal ? track.width : track.height;
    if (len <= 0) return 0;
    float f = horizontal ? (p.x - track.x) / len : (p.y - track.y) / len;
    // On a track from 100, 200 wide, a point at 150 gives 0.25, or 0.75 right to left. Clamping
    // comes last, so points beyond the track read as its ends.
    if (d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom) f = 1 - f;
    return clamp01(f);
}

namespace {

/// Puts a layout's anchors on [from, to] along the slide axis.
void setAxisAnchors(RectLayout& r, SlideDirection d, float from, float to) {
    const bool reversed = d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
    if (reversed) {
        // Mirroring swaps the ends: 0 to 0.3 becomes 0.7 to 1. The new start is kept aside because
        // the new end still needs the old one.
        const float a = 1 - to;
        to = 1 - from;
        from = a;
    }
    if (d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft) {
        r.anchorMin.x = from;
        r.anchorMax.x = to;
    } else {
        r.anchorMin.y = from;
        r.anchorMax.y = to;
    }
}

}  // namespace

float Slider::clampValue(float v) const {
    // The bounds may be given in reverse order, so they are sorted before clamping; a value that
    // is not finite becomes the lower one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    if (v == value) {
        updateVisuals();
        return;
    }
    value = v;
    updateVisuals();
    onValueChanged.invoke(value);
}

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // The signs cancel for a reversed range: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75, and
    // setNormalizedValue(0.75) leads back to 2.5.
    return clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float f) { setValue(minValue + (maxValue - minValue) * clamp01(f)); }

void Slider::updateVisuals() {
    const float f = normalizedValue();
    if (RectLayout* fill = fillRect.get()) setAxisAnchors(*fill, direction, 0, f);
    if (RectLayout* handle = handleRect.get()) setAxisAnchors(*handle, direction, f, f);
}

void Slider::onEnable() {
    // A value written straight to the field or loaded from data is brought into range here,
    // without running onValueChanged.
    value = clampValue(value);
    updateVisuals();
}

void Slider::setFromPointer(const PointerEvent& e) {
    if (!isInteractable()) return;
    UiRect track = screenRectOf(gameObject());
    if (RectLayout* handle = handleRect.get())
        if (Transform* p = handle->transform().parent()) track = screenRectOf(p->gameObject());
    setNormalizedValue(slideFraction(track, e.position, direction));
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (e.button == 0) setFromPointer(e);
}

void Slider::onBeginDrag(const PointerEvent&) {}

void Slider::onDrag(const PointerEvent& e) {
    if (e.button == 0) setFromPointer(e);
}

TARVEX_COMPONENT(Slider);

}  // namespace tarvex
