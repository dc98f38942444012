/*
 * Switches the game mode from a coroutine that first sits out its delay and then a pause, and can
 * set a further mode on disable.
 */
#include "scripting/game_mode.h"

#include "shell/main_control.h"

namespace tarvex {

TARVEX_COMPONENT(GameMode);

void GameMode::describe(ClassInfo<GameMode>& c) {
    c.base<TriggerActionBase>()
     .field("gameModeTo", &GameMode::gameModeTo)
     .field("onDisable", &GameMode::setOnDisable)
     .field("disableGameModeTo", &GameMode::disableGameModeTo)
     .field("previousGameMode", &GameMode::previousGameMode);
}

Routine GameMode::runCoroutine() {
    if (waitTime > 0) co_await wait(waitTime);
    while (MainControl::GamePaused) co_await nextFrame();
    // Must come before the switch, or the mode remembered would be gameModeTo itself.
    previousGameMode = MainControl::GameMode();
    MainControl::GameMode(gameModeTo);
    co_await nextFrame();
    endRun();
}

void GameMode::onDisable() {
    TriggerActionBase::onDisable();
    // With -1 and no run so far, previousGameMode still has its configured value.
    if (setOnDisable) MainControl::GameMode(disableGameModeTo == -1 ? previousGameMode : disableGameModeTo);
}

}  // namespace tarvex
