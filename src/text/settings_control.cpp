#include "text/settings_control.h"

namespace tarvex {

// Until the settings screen is built no instance is live: the screen operations are silent.
void SettingsControl::OpenMenu() {}
void SettingsControl::CloseMenu() {}
bool SettingsControl::IsOpen() { return false; }
bool SettingsControl::IsAndroidControlsOpen() { return false; }
void SettingsControl::CloseAndroidControls() {}

}  // namespace tarvex
