/*
 * Scrolls a content rectangle by adding pixel offsets to its anchoredPosition. Drag and wheel
 * input go through scrollBy, scroll bar movement through setNormalizedPosition; both then clamp
 * the content, refresh the bars and run onValueChanged, in that order, so listeners see the final
 * position. Screen rectangles are read anew after a move, so clamping relies on screenRect
 * reflecting anchoredPosition at once.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/core/game_object.h"

namespace tarvex {

UiRect ScrollRect::viewRect() const {
    if (const RectLayout* v = viewport.get()) return v->screenRect();
    return screenRectOf(gameObject());
}

Vec2 ScrollRect::normalizedPosition() const {
    const RectLayout* c = content.get();
    if (!c) return {};
    const UiRect view = viewRect(), cr = c->screenRect();
    auto axis = [](float viewMin, float viewLen, float contentMin, float contentLen) {
        const float range = contentLen - viewLen;
        // The range is how far the content exceeds the view. A view at 0, 100 wide, over content
        // at -50, 300 wide, gives (0 + 50) / 200 = 0.25. Content that fits reads 0, which also
        // avoids dividing by zero.
        return range > 0 ? clamp01((viewMin - contentMin) / range) : 0.0f;
    };
    return {axis(view.x, view.width, cr.x, cr.width), axis(view.y, view.height, cr.y, cr.height)};
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    RectLayout* c = content.get();
    if (!c) return;
    const UiRect view = viewRect(), cr = c->screenRect();
    Vec2 move;
    // Inverse of normalizedPosition: 0.25 in that example puts the left edge at 0 - 0.25 * 200 =
    // -50, and move is the distance there from the current edge. The horizontal and vertical
    // switches are not consulted here, and an axis that fits is left to clampContent.
    if (cr.width > view.width) move.x = (view.x - clamp01(p.x) * (cr.width - view.width)) - cr.x;
    if (cr.height > view.height) move.y = (view.y - clamp01(p.y) * (cr.height - view.height)) - cr.y;
    c->anchoredPosition += move;
    clampContent();
    updateScrollbars();
    onValueChanged.invoke();
}

void ScrollRect::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::scrollBy(Vec2 d) {
    RectLayout* c = content.get();
    if (!c) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    c->anchoredPosition += d;
    clampContent();
    updateScrollbars();
    onValueChanged.invoke();
}

void ScrollRect::clampContent() {
    RectLayout* c = content.get();
    if (!c) return;
    const UiRect view = viewRect(), cr = c->screenRect();
    Vec2 fix;
    // content larger than the view covers it; smaller content keeps its top-left in the view's
    if (cr.width > view.width) {
        if (cr.x > view.x) fix.x = view.x - cr.x;
        else if (cr.x + cr.width < view.x + view.width) fix.x = view.x + view.width - (cr.x + cr.width);
    } else {
        fix.x = view.x - cr.x;
    }
    if (cr.height > view.height) {
        if (cr.y > view.y) fix.y = view.y - cr.y;
        else if (cr.y + cr.height < view.y + view.height) fix.y = view.y + view.height - (cr.y + cr.height);
    } else {
        // y grows upward, so the top edges are matched: content 60 high at y 0 in a view from 0 to
        // 100 moves up by 100 - 60 = 40.
        fix.y = view.y + view.height - (cr.y + cr.height);
    }
    c->anchoredPosition += fix;
}

void ScrollRect::updateScrollbars() {
    const RectLayout* c = content.get();
    if (!c || syncing_) return;
    syncing_ = true;
    const UiRect view = viewRect(), cr = c->screenRect();
    const Vec2 n = normalizedPosition();
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->setSize(cr.width > 0 ? clamp01(view.width / cr.width) : 1);
        h->setValueWithoutNotify(n.x);
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->setSize(cr.height > 0 ? clamp01(view.height / cr.height) : 1);
        v->setValueWithoutNotify(n.y);
    }
    syncing_ = false;
}

void ScrollRect::awake() {
    Ref<ScrollRect> self(this);
    // The listeners hold a Ref instead of this, so a bar that outlives the scroll area finds null
    // and does nothing. The bars are looked up once, so one assigned later gets no listener from
    // here.
    if (Scrollbar* h = horizontalScrollbar.get())
        h->onValueChanged.addListener([self](float x) {
            if (ScrollRect* s = self.get(); s && !s->syncing_) s->setHorizontalNormalizedPosition(x);
        });
    if (Scrollbar* v = verticalScrollbar.get())
        v->onValueChanged.addListener([self](float y) {
            if (ScrollRect* s = self.get(); s && !s->syncing_) s->setVerticalNormalizedPosition(y);
        });
}

void ScrollRect::onEnable() {
    clampContent();
    updateScrollbars();
}

void ScrollRect::onBeginDrag(const PointerEvent&) {}
void ScrollRect::onDrag(const PointerEvent& e) {
    if (e.button == 0) scrollBy(e.delta);
}
void ScrollRect::onEndDrag(const PointerEvent&) {}
void ScrollRect::onScroll(const PointerEvent& e) {
    // wheel up shows what is above: the content moves down
    Vec2 d{e.scrollDelta.x, -e.scrollDelta.y};
    // scrollBy drops d.y while vertical is off, so a horizontal-only area takes the wheel's y as
    // its x.
    if (!vertical && horizontal) d = {-e.scrollDelta.y, 0};
    scrollBy(d * scrollSensitivity);
}

TARVEX_COMPONENT(ScrollRect);

}  // namespace tarvex
