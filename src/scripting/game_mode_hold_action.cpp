/*
 * Supplies separate steps for derived actions to combine: hold, wait out a pause, recover. Neither
 * recovery checks for a pause or reads recoverGameMode, so that is up to the caller.
 */
#include "scripting/game_mode_hold_action.h"

#include "shell/main_control.h"

namespace tarvex {

TARVEX_COMPONENT(GameModeHoldAction);

void GameModeHoldAction::describe(ClassInfo<GameModeHoldAction>& c) {
    c.base<TriggerActionBase>()
     .field("recoverGameMode", &GameModeHoldAction::recoverGameMode)
     .field("gameModeTo", &GameModeHoldAction::gameModeTo)
     .field("previousGameMode", &GameModeHoldAction::previousGameMode);
}

// A second call without a recovery in between would remember 2 and lose the earlier mode.
void GameModeHoldAction::holdGameMode() {
    previousGameMode = MainControl::GameMode();
    MainControl::GameMode(2);
}

Routine GameModeHoldAction::waitWhilePaused() {
    while (MainControl::GamePaused) co_await nextFrame();
}

// With gameModeTo at -1, a remembered 1 or 3 ends in mode 1, while 0 or 2 makes no call.
void GameModeHoldAction::recoverToPlay() {
    if (gameModeTo >= 0)
        MainControl::GameMode(gameModeTo);
    else if (previousGameMode != 0 && previousGameMode != 2)
        MainControl::GameMode(1);
}

void GameModeHoldAction::recoverToPrevious() {
    MainControl::GameMode(gameModeTo >= 0 ? gameModeTo : previousGameMode);
}

}  // namespace tarvex
