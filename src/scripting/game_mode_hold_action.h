#pragma once
// The base of the actions that hold game mode 2 (waiting) while they run and give the mode back
// afterwards, never while the game is paused, so a pause inside a scripted sequence does not
// resume into the wrong mode.
#include "scripting/trigger_action_base.h"

namespace tarvex {

class GameModeHoldAction : public TriggerActionBase {
public:
    bool recoverGameMode = true;  ///< give the mode back when the action ends
    int gameModeTo = -1;          ///< the mode to end in; -1: derived from the remembered one
    int previousGameMode = 1;     ///< the mode remembered when the hold began

    static void describe(ClassInfo<GameModeHoldAction>& c);

protected:
    /// Remembers the current mode and sets mode 2.
    void holdGameMode();
    /// Waits frame by frame while the game is paused (no frame when it is not).
    Routine waitWhilePaused();
    /// The end mode of the message and wait actions: gameModeTo when ≥ 0, otherwise 1 unless the
    /// remembered mode was 0 or 2 (a hold nested in another, or begun out of play, leaves it be).
    void recoverToPlay();
    /// The end mode of the look action: gameModeTo when ≥ 0, otherwise the remembered mode.
    void recoverToPrevious();
};

}  // namespace tarvex
