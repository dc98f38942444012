#include "career/game_progress.h"

namespace tarvex {

// No instance is ever live until this controller is built: every operation is silent.
bool GameProgress::EscScreen() { return false; }
bool GameProgress::EscResults() { return false; }
void GameProgress::ToogleScreen() {}
void GameProgress::ShowResults() {}
void GameProgress::CloseResults(bool) {}
void GameProgress::Restart() {}

}  // namespace tarvex
