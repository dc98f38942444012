#include "shell/gui_control.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void GuiControl::OpenPauseMenu() {}
void GuiControl::ClosePauseMenu() {}
void GuiControl::HideCrossHair() {}
void GuiControl::ShowCrossHair() {}

}  // namespace tarvex
