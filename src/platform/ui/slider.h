#pragma once
// A slider: a value between a minimum and a maximum, set by pressing or dragging along its track
// or from code. Its fill and handle rectangles follow the value.
#include "platform/ui/rect_layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tarvex {

/// Which way a slider or scroll bar grows.
enum class SlideDirection : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// Fraction 0..1 of a point along a track rectangle in a direction.
float slideFraction(const UiRect& track, Vec2 point, SlideDirection d);

class Slider : public Selectable, public DragHandler, public BeginDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SlideDirection direction = SlideDirection::LeftToRight;
    Ref<RectLayout> fillRect;    ///< stretched from the start to the value
    Ref<RectLayout> handleRect;  ///< placed at the value; its parent is the track
    UiEvent<float> onValueChanged;

    /// Sets the value (clamped, rounded with wholeNumbers); onValueChanged runs when it changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float f);

    void onEnable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(ClassInfo<Slider>& c) {
        c.base<Selectable>().field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers).field("value", &Slider::value)
            .field("direction", &Slider::direction).field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect).field("onValueChanged", &Slider::onValueChanged)
            .method("setValue", &Slider::setValue);
    }

private:
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(const PointerEvent& e);
};

}  // namespace tarvex
