/*
 * Registers a level component that adds a player and an enter point to LevelNavigation, whose
 * behaviour it inherits unchanged.
 */
#include "shell/level_navigation_player.h"

#include "player/player_fps.h"

namespace tarvex {

TARVEX_COMPONENT(LevelNavigationPlayer);

void LevelNavigationPlayer::describe(ClassInfo<LevelNavigationPlayer>& c) {
    c.base<LevelNavigation>()
        .field("player", &LevelNavigationPlayer::player)
        .field("enterIndex", &LevelNavigationPlayer::enterIndex)
        .field("enterPoint", &LevelNavigationPlayer::enterPoint);
}

}  // namespace tarvex
