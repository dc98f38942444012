/*
 * Switches a list of interface rectangles between two sets of placements. Loading copies how each
 * target stands into authored_, index for index with touch, and apply then writes one list or the
 * other onto the targets. The update compares the android setting with applied_ and writes again
 * only when they differ.
 */
#include "player/touch_layout.h"

#include "platform/ui/rect_layout.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(TouchLayout);

namespace {

TouchLayout::Placement placementOf(const RectLayout& r) {
    TouchLayout::Placement p;
    p.target = const_cast<RectLayout*>(&r);
    p.anchorMin = r.anchorMin;
    p.anchorMax = r.anchorMax;
    p.pivot = r.pivot;
    p.anchoredPosition = r.anchoredPosition;
    p.sizeDelta = r.sizeDelta;
    return p;
}

void place(RectLayout& r, const TouchLayout::Placement& p) {
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.anchoredPosition;
    r.sizeDelta = p.sizeDelta;
}

}  // namespace

void TouchLayout::awake() {
    authored_.clear();
    authored_.reserve(touch.size());
    for (const Placement& p : touch) {
        if (const RectLayout* r = p.target.get()) authored_.push_back(placementOf(*r));
        else authored_.emplace_back();  // a missing rectangle is skipped, its slot kept
    }
}

void TouchLayout::apply(bool on) {
    // The second bound matters before awake has run: authored_ is still empty then, so no
    // rectangle is moved.
    for (size_t i = 0; i < touch.size() && i < authored_.size(); ++i) {
        RectLayout* r = touch[i].target.get();
        if (!r) continue;
        place(*r, on ? touch[i] : authored_[i]);
    }
    // Set even when targets were missing, so update does not repeat the same switch each frame.
    applied_ = on ? 1 : 0;
}

void TouchLayout::onEnable() { apply(SettingsControl::android); }

void TouchLayout::update() {
    if (SettingsControl::android != (applied_ == 1)) apply(SettingsControl::android);
}

}  // namespace tarvex
