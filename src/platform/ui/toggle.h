#pragma once
// An on/off switch. Changing its state, by a click or from code, runs onValueChanged with the new
// state; the check mark graphic is enabled while it is on.
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tarvex {

class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn = true;
    Ref<Graphic> graphic;  ///< the check mark
    UiEvent<bool> onValueChanged;

    /// Sets the state; onValueChanged runs when it changes.
    void setIsOn(bool on);
    /// Sets the state without running the callbacks.
    void setIsOnWithoutNotify(bool on);

    void onEnable() override;
    void onPointerClick(const PointerEvent& e) override;

    static void describe(ClassInfo<Toggle>& c) {
        c.base<Selectable>().field("isOn", &Toggle::isOn).field("graphic", &Toggle::graphic)
            .field("onValueChanged", &Toggle::onValueChanged).method("setIsOn", &Toggle::setIsOn);
    }

private:
    void showGraphic();
};

}  // namespace tarvex
