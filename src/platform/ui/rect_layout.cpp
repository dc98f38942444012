/*
 * Turns anchors, pivots and local scales into screen rectangles. frameOf climbs from an object to
 * its root canvas or topmost parent, and UiFrame::child then lays out one level after another on
 * the way back down. The final frame is mapped to pixels by its scale and offset. Nothing is
 * cached, so each query walks the whole chain.
 */
#include "platform/ui/rect_layout.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace tarvex {

// In an 800 by 600 parent at the origin the default layout has both anchors at (400, 300) and size
// 100 by 100, so its corner lands at (350, 250).
UiRect RectLayout::layoutIn(const UiRect& p) const {
    const Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    Vec2 size = aMax - aMin + sizeDelta;
    // A negative sizeDelta larger than the anchors' span would turn the rectangle inside out; it
    // collapses to zero size at the pivot instead.
    if (size.x < 0) size.x = 0;
    if (size.y < 0) size.y = 0;
    const Vec2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    const Vec2 pivotAt = ref + anchoredPosition;
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

UiRect RectLayout::screenRect() const { return screenRectOf(gameObject()); }

void RectLayout::setSize(Vec2 s) {
    const Transform* parent = transform().parent();
    const UiRect p = parent ? screenRectOf(parent->gameObject()) : UiRect{};
    const Vec2 span{(anchorMax.x - anchorMin.x) * p.width, (anchorMax.y - anchorMin.y) * p.height};
    // With anchors 0 to 1 across an 800 pixel wide parent, a width of 300 stores -500.
    sizeDelta = s - span;
}

void RectLayout::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

TARVEX_COMPONENT(RectLayout);

UiFrame UiFrame::child(const GameObject& g) const {
    const RectLayout* r = g.getComponent<RectLayout>();
    const UiRect l = r ? r->layoutIn(local) : local;
    const Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
    const Vec2 at{l.x + l.width * pivot.x, l.y + l.height * pivot.y};
    const Vec2 s{g.transform().localScale.x, g.transform().localScale.y};
    UiFrame out;
    out.local = l;
    out.scale = {scale.x * s.x, scale.y * s.y};
    // Scaling about the pivot maps x to x * s + at * (1 - s), which then goes through the parent's
    // scale and offset. With at 400, s 0.5 and an unscaled parent the offset is 200, so the pivot
    // stays at 400.
    out.offset = {scale.x * at.x * (1 - s.x) + offset.x, scale.y * at.y * (1 - s.y) + offset.y};
    return out;
}

UiRect UiFrame::screenRect() const {
    UiRect r{local.x * scale.x + offset.x, local.y * scale.y + offset.y, local.width * scale.x, local.height * scale.y};
    // a mirrored rectangle is the same rectangle
    if (r.width < 0) r.x += r.width, r.width = -r.width;
    // The corner moves to the other edge: y 10 with height -4 becomes y 6 with height 4.
    if (r.height < 0) r.y += r.height, r.height = -r.height;
    return r;
}

namespace {

UiFrame frameOf(const GameObject& g) {
    const Canvas* canvas = g.getComponent<Canvas>();
    const Transform* parent = g.transform().parent();
    const UiFrame screen = UiFrame::screen(g.world().input().screenSize());
    if (canvas && canvas->isRootCanvas()) return screen;  // the screen, whatever its scale
    if (!parent) {
        UiFrame f = screen;
        if (const RectLayout* r = g.getComponent<RectLayout>()) f.local = r->layoutIn(f.local);
        return f;
    }
    return frameOf(parent->gameObject()).child(g);
}

}  // namespace

UiRect screenRectOf(const GameObject& g) { return frameOf(g).screenRect(); }

Vec2 screenScaleOf(const GameObject& g) {
    const UiFrame f = frameOf(g);
    // A mirrored object has a negative scale; only its magnitude is returned.
    return {std::abs(f.scale.x), std::abs(f.scale.y)};
}

}  // namespace tarvex
