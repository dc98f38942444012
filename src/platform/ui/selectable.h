#pragma once
// Base of the widgets the player operates (button, toggle, slider, scroll bar, drop-down): the
// interactable switch, hover and press state, and the tint a renderer applies by state.
#include "platform/core/class_registry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace tarvex {

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  ///< tinted by state; the graphic on the same object when not set
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{245.0f / 255, 245.0f / 255, 245.0f / 255, 1};
    Color pressedColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 1};
    Color disabledColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 128.0f / 255};
    /// Runs when the pointer enters the widget while it is interactable (a hover sound).
    UiEvent<> onHover;

    /// `interactable`, and no canvas group above forbids interaction.
    bool isInteractable() const;
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    State state() const;
    /// The tint of the current state.
    Color stateColor() const;

    void awake() override;
    void onDisable() override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(ClassInfo<Selectable>& c) {
        c.field("interactable", &Selectable::interactable).field("targetGraphic", &Selectable::targetGraphic)
            .field("normalColor", &Selectable::normalColor).field("highlightedColor", &Selectable::highlightedColor)
            .field("pressedColor", &Selectable::pressedColor).field("disabledColor", &Selectable::disabledColor)
            .field("onHover", &Selectable::onHover);
    }

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace tarvex
