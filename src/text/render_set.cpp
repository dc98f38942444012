/*
 * Picks the camera that draws into a texture and sets its square size and anti-aliasing from the
 * values SettingsControl holds at that moment. Waking only releases the texture, while each enable
 * or direct call releases it and writes fresh values.
 */
#include "text/render_set.h"

#include "platform/core/game_object.h"
#include "platform/graphics/camera.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(RenderSet);

void RenderSet::describe(ClassInfo<RenderSet>& c) {
    c.field("renderTexture", &RenderSet::renderTexture).method("apply", &RenderSet::apply);
}

int RenderSet::TextureSize(bool phone, int shadowLevel) {
    if (phone) return shadowLevel < 4 ? 512 : 256;
    return shadowLevel == 0 ? 1024 : 512;
}

Camera* RenderSet::target() { return renderTexture ? renderTexture.get() : gameObject().getComponent<Camera>(); }

void RenderSet::awake() {
    if (Camera* c = target()) c->releaseTexture();
}

void RenderSet::onEnable() { apply(); }

void RenderSet::apply() {
    Camera* c = target();
    if (!c) return;
    c->releaseTexture();
    // A level outside 0..3 becomes 0 here, since setAntiAliasing keeps whatever number it was
    // given.
    c->textureAntiAliasing = SettingsControl::antiAliasing >= 0 && SettingsControl::antiAliasing <= 3
                                 ? SettingsControl::antiAliasing
                                 : 0;
    c->textureWidth = c->textureHeight = TextureSize(SettingsControl::android, SettingsControl::shadowQuality);
}

}  // namespace tarvex
