#include "save/save_load_gui.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
bool SaveLoadGUI::IsOpen() { return false; }
void SaveLoadGUI::OpenGUI(int) {}
void SaveLoadGUI::CloseGUI() {}

}  // namespace tarvex
