#pragma once
// Sets the game mode (once the game is not paused), and optionally another one when disabled.
#include "scripting/trigger_action_base.h"

namespace tarvex {

class GameMode : public TriggerActionBase {
public:
    int gameModeTo = 1;
    bool setOnDisable = false;   ///< "onDisable" in data: set disableGameModeTo when disabled
    int disableGameModeTo = 1;   ///< -1: the mode remembered by the last run
    int previousGameMode = 1;    ///< the mode the last run replaced

    Routine runCoroutine() override;
    void onDisable() override;

    static void describe(ClassInfo<GameMode>& c);
};

}  // namespace tarvex
