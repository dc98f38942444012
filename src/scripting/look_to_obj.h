#pragma once
// Turns the player's view toward a point, optionally holding game mode 2 until the turn is done.
#include "scripting/game_mode_hold_action.h"

namespace tarvex {

class LookToObj : public GameModeHoldAction {
public:
    bool lookTo = true;
    Ref<Transform> lookToTarget;  ///< the point looked at
    float lookVelocity = 2;       ///< turning speed handed to the player
    bool waitLook = false;        ///< hold mode 2 until the player has turned
    bool waitBefore = false;      ///< hold mode 2 already during waitTime

    Routine runCoroutine() override;

    static void describe(ClassInfo<LookToObj>& c);
};

}  // namespace tarvex
