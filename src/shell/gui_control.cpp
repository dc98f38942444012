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

}  // namespace tarvex
