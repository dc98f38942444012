#include "player/clamp_ui.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_layout.h"

namespace tarvex {

TARVEX_COMPONENT(ClampUI);

void ClampUI::describe(ClassInfo<ClampUI>& c) {
    c.field("clampInsideParent", &ClampUI::clampInsideParent).field("panelRT", &ClampUI::panelRT)
        .field("parentRT", &ClampUI::parentRT);
}

namespace {
/// The shift that brings [lo, hi] inside [min, max]; none when it is wider than the range, so a
/// panel larger than its parent keeps its place.
float shiftInside(float lo, float hi, float min, float max) {
    if (hi - lo > max - min) return 0;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0;
}
}  // namespace

void ClampUI::lateUpdate() {
    if (!clampInsideParent) return;
    RectLayout* panel = panelRT ? panelRT.get() : getComponent<RectLayout>();
    if (!panel) return;
    Transform* p = transform().parent();
    UiRect outer;
    if (RectLayout* parent = parentRT.get()) outer = parent->screenRect();
    else if (p) outer = screenRectOf(p->gameObject());
    else return;
    const UiRect r = panel->screenRect();
    panel->anchoredPosition.x += shiftInside(r.x, r.x + r.width, outer.x, outer.x + outer.width);
    panel->anchoredPosition.y += shiftInside(r.y, r.y + r.height, outer.y, outer.y + outer.height);
}

}  // namespace tarvex
