/*
 * Shifts an interface element so that a target sits at the centre of the view or, without a
 * target, so that its own pivot lands on a given screen point. Both ways measure the present
 * screen rectangles and apply the difference. The two zero methods act on the same element but
 * reset just one axis.
 */
#include "behaviours/set_scroll_pos.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scroll_rect.h"

namespace tarvex {

TARVEX_COMPONENT(SetScrollPos);

void SetScrollPos::describe(ClassInfo<SetScrollPos>& c) {
    c.field("isActive", &SetScrollPos::isActive).field("runOnEnable", &SetScrollPos::runOnEnable)
        .field("scrollRect", &SetScrollPos::scrollRect).field("rectTransform", &SetScrollPos::rectTransform)
        .field("toRectTransform", &SetScrollPos::toRectTransform).field("offSet", &SetScrollPos::offSet)
        .field("positionTo", &SetScrollPos::positionTo).field("factor", &SetScrollPos::factor)
        .method("setPosition", &SetScrollPos::setPosition).method("setHorizontalZero", &SetScrollPos::setHorizontalZero)
        .method("setVerticalZero", &SetScrollPos::setVerticalZero);
}

// An explicit rectTransform wins over the scroll area's content; null when neither is set, which
// the callers check.
RectLayout* SetScrollPos::moved() {
    if (RectLayout* r = rectTransform.get()) return r;
    if (ScrollRect* s = scrollRect.get()) return s->content.get();
    return nullptr;
}

void SetScrollPos::setPosition() {
    RectLayout* content = moved();
    if (!content) return;
    if (const RectLayout* target = toRectTransform.get()) {
        ScrollRect* scroll = scrollRect.get();
        // The view is the viewport, else the scroll area's own rectangle, else the parent's, else
        // the content's own.
        UiRect view;
        if (scroll && scroll->viewport.get()) view = scroll->viewport->screenRect();
        else if (scroll) view = screenRectOf(scroll->gameObject());
        else if (const Transform* p = content->transform().parent()) view = screenRectOf(p->gameObject());
        else view = content->screenRect();
        // With the view centred at x = 400, the target at 650 and no offset, the content moves by
        // -250. A rectTransform other than the scroll area's content is moved without its limits.
        const Vec2 move = view.center() + offSet - target->screenRect().center();
        // the scroll area keeps its content inside its limits; without one the content simply moves
        if (scroll && scroll->content.get() == content) scroll->scrollBy(move);
        else content->anchoredPosition += move;
        return;
    }
    const UiRect now = content->screenRect();
    // The pivot is a fraction of the rectangle: x = 100, width 200 and pivot 0.5 give 200.
    const Vec2 pivot{now.x + now.width * content->pivot.x, now.y + now.height * content->pivot.y};
    content->anchoredPosition += Vec2{positionTo.x * factor.x, positionTo.y * factor.y} - pivot;
}

// The target is kept for later setPosition calls; null goes back to placing by positionTo.
void SetScrollPos::refresh(RectLayout* target) {
    toRectTransform = target;
    setPosition();
}

void SetScrollPos::setHorizontalZero() {
    if (RectLayout* r = moved()) r->anchoredPosition.x = 0;
}

void SetScrollPos::setVerticalZero() {
    if (RectLayout* r = moved()) r->anchoredPosition.y = 0;
}

// isActive gates only this automatic run; direct calls to setPosition ignore it.
void SetScrollPos::onEnable() {
    if (isActive && runOnEnable) setPosition();
}

}  // namespace tarvex
