#include "save/save_game_control.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
void SaveGameControl::SaveGame(const std::string&) {}
void SaveGameControl::LoadGame(const std::string&, int) {}
void SaveGameControl::LoadLastGame(int) {}
bool SaveGameControl::ExistLastSavedFile() { return false; }
void SaveGameControl::SetNextEmptyProfile() {}
void SaveGameControl::ResetPersistence() {}
void SaveGameControl::Clear() {}

}  // namespace tarvex
