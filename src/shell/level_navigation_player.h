#pragma once
// A level that also names, for the scene's own use, a player and where that player enters it.
#include "shell/level_navigation.h"

namespace tarvex {

class PlayerFPS;

class LevelNavigationPlayer : public LevelNavigation {
public:
    Ref<PlayerFPS> player;
    int enterIndex = -1;
    Ref<GameObject> enterPoint;

    static void describe(ClassInfo<LevelNavigationPlayer>& c);
};

}  // namespace tarvex
