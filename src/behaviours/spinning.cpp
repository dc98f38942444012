/*
 * Turns the object by an angle scaled with the frame time, so its speed does not depend on the
 * frame rate.
 */
#include "behaviours/spinning.h"

#include "platform/core/game_object.h"

namespace tarvex {

TARVEX_COMPONENT(Spinning);

void Spinning::update() {
    if (isActive) transform().rotate(angularSpeed * (factor * deltaTime()));
}

}  // namespace tarvex
