#include "platform/ui/rect_layout.h"

#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace tarvex {

UiRect RectLayout::layoutIn(const UiRect& p) const {
    const Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    Vec2 size = aMax - aMin + sizeDelta;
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
    sizeDelta = s - span;
}

void RectLayout::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

TARVEX_COMPONENT(RectLayout);

UiRect screenRectOf(const GameObject& g) {
    const Canvas* canvas = g.getComponent<Canvas>();
    if (canvas && canvas->isRootCanvas()) {
        const Vec2 s = g.world().input().screenSize();
        return {0, 0, s.x, s.y};
    }
    const Transform* parent = g.transform().parent();
    UiRect p;
    if (parent) {
        p = screenRectOf(parent->gameObject());
    } else {
        const Vec2 s = g.world().input().screenSize();
        p = {0, 0, s.x, s.y};
    }
    if (const RectLayout* r = g.getComponent<RectLayout>()) return r->layoutIn(p);
    return p;
}

}  // namespace tarvex
