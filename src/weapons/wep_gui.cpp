#include "weapons/wep_gui.h"

namespace tarvex {

// No HUD is live until it is built: every operation is silent.
void WepGUI::ammo() {}
void WepGUI::startGUI() {}
void WepGUI::clearGUI() {}
void WepGUI::showTargetView(bool) {}
void WepGUI::HideAimPoint(bool) {}

}  // namespace tarvex
