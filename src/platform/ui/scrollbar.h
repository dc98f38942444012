#pragma once
// A scroll bar: a position 0..1 and a handle whose length is `size` of the track; dragging moves
// it. A scroll area keeps it in step with its content.
#include "platform/ui/rect_layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_event.h"

namespace tarvex {

class Scrollbar : public Selectable, public DragHandler, public BeginDragHandler {
public:
    float value = 0;           ///< 0..1 position of the handle along the track
    float size = 0.2f;         ///< 0..1 length of the handle as a fraction of the track
    int numberOfSteps = 0;     ///< > 1: the value snaps to that many positions
    SlideDirection direction = SlideDirection::LeftToRight;
    Ref<RectLayout> handleRect;  ///< its parent is the track
    UiEvent<float> onValueChanged;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    void setSize(float s);

    void onEnable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(ClassInfo<Scrollbar>& c) {
        c.base<Selectable>().field("value", &Scrollbar::value).field("size", &Scrollbar::size)
            .field("numberOfSteps", &Scrollbar::numberOfSteps).field("direction", &Scrollbar::direction)
            .field("handleRect", &Scrollbar::handleRect).field("onValueChanged", &Scrollbar::onValueChanged)
            .method("setValue", &Scrollbar::setValue);
    }

private:
    float snap(float v) const;
    void updateVisuals();
    void setFromPointer(Vec2 p);
};

}  // namespace tarvex
