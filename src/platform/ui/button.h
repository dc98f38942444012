#pragma once
// A push button: a left click (or `click()` from code) runs its onClick callbacks while it is
// interactable.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tarvex {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    /// Runs onClick when the button is active, enabled and interactable; true when it ran.
    bool click();
    void onPointerClick(const PointerEvent& e) override;

    static void describe(ClassInfo<Button>& c) {
        c.base<Selectable>().field("onClick", &Button::onClick).method("click", &Button::click);
    }
};

}  // namespace tarvex
