#include "player/input_gui_button.h"

#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "player/inputs.h"
#include "shell/snd_control.h"

namespace tarvex {

TARVEX_COMPONENT(InputGuiButton);

void InputGuiButton::describe(ClassInfo<InputGuiButton>& c) {
    c.field("keyString", &InputGuiButton::keyString).field("guiKeyText", &InputGuiButton::guiKeyText)
        .method("onClickButton", &InputGuiButton::onClickButton).method("setCurrent", &InputGuiButton::setCurrent);
}

void InputGuiButton::awake() {
    if (!guiKeyText) guiKeyText = getComponent<Text>();
    if (!guiKeyText) guiKeyText = getComponentInChildren<Text>(true);
}

void InputGuiButton::onEnable() {
    // the page may have been filled before this button woke
    if (Inputs::instance) Inputs::instance->updateGui(*this);
}

void InputGuiButton::onDestroy() {
    if (current == this) current = nullptr;
}

void InputGuiButton::setCurrent() { current = this; }

void InputGuiButton::onClickButton() {
    setCurrent();
    SndControl::PlaySnd(1, 1);
    if (Inputs::instance) Inputs::instance->listenToKey(keyString);
}

void InputGuiButton::showKey(const std::string& name) {
    if (!guiKeyText) awake();
    if (Text* t = guiKeyText.get()) t->text = name;
}

}  // namespace tarvex
