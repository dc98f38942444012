/*
 * Registers a lamp with the graphics system when enabled, if that system is attached, and
 * withdraws it only on destruction; disabling has no handler here, so it does not withdraw the
 * lamp.
 */
#include "platform/graphics/point_light.h"

#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"

namespace tarvex {

TARVEX_COMPONENT(PointLight);

void PointLight::describe(ClassInfo<PointLight>& c) {
    c.field("color", &PointLight::color).field("intensity", &PointLight::intensity).field("range", &PointLight::range)
        .field("spotAngle", &PointLight::spotAngle);
}

void PointLight::onEnable() {
    if (auto* g = world().findSystem<GraphicsSystem>(); g && g->attached()) g->add(*this);
}
void PointLight::onDestroy() {
    if (auto* g = world().findSystem<GraphicsSystem>()) g->remove(*this);
}

}  // namespace tarvex
