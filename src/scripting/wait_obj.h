#pragma once
// Waits for another trigger-action to start and then to finish, optionally holding game mode 2.
#include "scripting/game_mode_hold_action.h"

namespace tarvex {

class WaitObj : public GameModeHoldAction {
public:
    bool waitStart = true;              ///< first wait until waitScript is running
    Ref<TriggerActionBase> waitScript;  ///< the action waited for; none: finish at once
    bool waitGameMode = false;          ///< hold mode 2 while waiting

    Routine runCoroutine() override;

    static void describe(ClassInfo<WaitObj>& c);
};

}  // namespace tarvex
