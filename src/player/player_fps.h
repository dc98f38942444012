#pragma once
// The first-person player as far as the held weapon sees it: the flags and factors the weapon
// reads and writes each frame. Movement, look and the rest come with the first-person controller.
#include "platform/core/class_registry.h"

namespace tarvex {

class PlayerFPS : public Component {
public:
    /// The active player; set by the first-person controller when it is enabled.
    static inline PlayerFPS* selectedPlayer = nullptr;

    bool isMoving = false;
    bool isCrouching = false;
    bool isRunning = false;
    bool isAiming = false;  ///< set and cleared by the weapon
    bool playerActive = false;
    float factorX = 1, factorY = 1;  ///< look-sensitivity factors the weapon sets while aiming
    float crouchingSpeedFactor = 1, runningSpeedFactor = 1, aimingSpeedFactor = 1;  ///< walk-speed factors
    float aimingCrouchHeightDelta = 0;  ///< metres of camera height added while crouched and aiming
    // playerSnd: the body's audio emitter (equip and drop sounds of the weapon) is wired with audio.

    static void describe(ClassInfo<PlayerFPS>& c) {
        c.field("isCrouching", &PlayerFPS::isCrouching).field("isRunning", &PlayerFPS::isRunning)
         .field("isAiming", &PlayerFPS::isAiming).field("factorX", &PlayerFPS::factorX)
         .field("factorY", &PlayerFPS::factorY);
    }
};

}  // namespace tarvex
