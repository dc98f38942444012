/*
 * Registers a mesh renderer with the graphics system while that system is attached, and withdraws
 * it only on destruction, so a renderer switched off and on again calls add() once more while
 * still registered.
 */
#include "platform/graphics/mesh_renderer.h"

#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"

namespace tarvex {

TARVEX_COMPONENT(MeshRenderer);

void MeshRenderer::describe(ClassInfo<MeshRenderer>& c) {
    c.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material).field("color", &MeshRenderer::color)
        .field("uvScale", &MeshRenderer::uvScale).field("castShadows", &MeshRenderer::castShadows)
        .field("unlit", &MeshRenderer::unlit).field("size", &MeshRenderer::size).field("layer", &MeshRenderer::layer)
        .field("depthPull", &MeshRenderer::depthPull);
}

void MeshRenderer::onEnable() {
    if (auto* g = world().findSystem<GraphicsSystem>(); g && g->attached()) g->add(*this);
}

void MeshRenderer::onDisable() {
    // kept in the scene but hidden (the system checks isActiveAndEnabled each frame)
}

void MeshRenderer::onDestroy() {
    // Not conditional on attached(), unlike onEnable(); a world with no graphics system skips it.
    if (auto* g = world().findSystem<GraphicsSystem>()) g->remove(*this);
}

}  // namespace tarvex
