/*
 * Emits a burst on each enable, while removal is scheduled in awake, so showing the object again
 * does not extend its life.
 */
#include "ballistics/particle_burst.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"

namespace tarvex {

TARVEX_COMPONENT(ParticleBurst);

void ParticleBurst::awake() {
    if (lifeTime >= 0) world().destroy(&gameObject(), lifeTime);
}

void ParticleBurst::onEnable() {
    ++bursts;
    // An out-of-range kind takes the nearest valid one: 7 becomes 3.
    const auto k = static_cast<EffectKind>(std::clamp(kind, 0, 3));
    GraphicsSystem::Emit(k, transform().position(), transform().forward());
}

}  // namespace tarvex
