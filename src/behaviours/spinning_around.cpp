/*
 * Carries the object round a world point at a speed independent of the frame rate.
 */
#include "behaviours/spinning_around.h"

#include "platform/core/game_object.h"

namespace tarvex {

TARVEX_COMPONENT(SpinningAround);

void SpinningAround::update() {
    if (!isActive) return;
    const float speed = angularSpeed.length();
    // Without a length there is no axis, and the division below would fail.
    if (speed <= 0) return;
    transform().rotateAround(worldPos, angularSpeed / speed, factor * speed * deltaTime());
}

}  // namespace tarvex
