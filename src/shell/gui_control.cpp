#include "shell/gui_control.h"

#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(GuiControl);

void GuiControl::awake() {
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    if (dontDestroy) world().dontDestroyOnLoad(&gameObject());
}

void GuiControl::onDestroy() {
    if (current == this) current = nullptr;
}

// The pause menu and crosshair come with the rest of the GUI control; until then these are silent.
void GuiControl::OpenPauseMenu() {}
void GuiControl::ClosePauseMenu() {}
void GuiControl::HideCrossHair() {}
void GuiControl::ShowCrossHair() {}

}  // namespace tarvex
