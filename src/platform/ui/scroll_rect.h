#pragma once
// A scroll area: a content rectangle moved inside a viewport by dragging, the mouse wheel or its
// scroll bars, and kept inside it (no elastic overshoot).
#include "platform/ui/rect_layout.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_event.h"

namespace tarvex {

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    Ref<RectLayout> content;
    Ref<RectLayout> viewport;  ///< null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 20;  ///< pixels per mouse wheel step
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UiEvent<> onValueChanged;  ///< after the content moved

    /// (0,0) bottom-left of the content in view, (1,1) top-right; an axis whose content fits reads 0.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    void setHorizontalNormalizedPosition(float x);
    void setVerticalNormalizedPosition(float y);
    /// Moves the content by a pixel offset on the enabled axes, kept inside the viewport.
    void scrollBy(Vec2 pixels);

    void awake() override;
    void onEnable() override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onScroll(const PointerEvent& e) override;

    static void describe(ClassInfo<ScrollRect>& c) {
        c.field("content", &ScrollRect::content).field("viewport", &ScrollRect::viewport)
            .field("horizontal", &ScrollRect::horizontal).field("vertical", &ScrollRect::vertical)
            .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
            .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
            .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
            .field("onValueChanged", &ScrollRect::onValueChanged);
    }

private:
    UiRect viewRect() const;
    void clampContent();
    void updateScrollbars();
    bool syncing_ = false;
};

}  // namespace tarvex
