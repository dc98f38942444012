/*
 * Finds canvases by walking up an object's parents, and keeps each canvas listed in the world's
 * UiSystem while it is enabled.
 */
#include "platform/ui/canvas.h"

#include "platform/core/world.h"
#include "platform/ui/ui_system.h"

namespace tarvex {

bool Canvas::isRootCanvas() const {
    // Starts at the parent, since the object's own canvas would otherwise make the answer false
    // every time.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::of(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::onEnable() { world().system<UiSystem>().addCanvas(*this); }
void Canvas::onDisable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

TARVEX_COMPONENT(Canvas);

}  // namespace tarvex
