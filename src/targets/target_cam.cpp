#include "targets/target_cam.h"

#include <string>

#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "weapons/wep_gui.h"

namespace tarvex {

TARVEX_COMPONENT(TargetCAM);

void TargetCAM::describe(ClassInfo<TargetCAM>& c) { c.field("clearGUI", &TargetCAM::clearGUI); }

void TargetCAM::awake() {
    camera_ = getComponent<Camera>();
    // the texture is made at the first render: its size follows the HUD's quality setting
    if (Camera* cam = camera_.get(); cam && WepGUI::instance) {
        cam->textureWidth = cam->textureHeight = WepGUI::instance->targetTextureSize;
    }
}

void TargetCAM::onEnable() {
    // this camera is current before the previous one goes: the view stays on through the switch
    TargetCAM* previous = current;
    current = this;
    if (previous && previous != this) previous->gameObject().setActive(false);
    WepGUI::targetCameraLive = [] { return current != nullptr; };
    if (WepGUI* hud = WepGUI::instance) hud->showTargetView(hud->showTarget);
}

void TargetCAM::onDisable() {
    if (current != this) return;
    current = nullptr;
    showPicture(0);
    if (WepGUI* hud = WepGUI::instance; hud && clearGUI && hud->showTarget) hud->showTargetView(false);
}

void TargetCAM::onDestroy() {
    if (current == this) current = nullptr;
}

void TargetCAM::lateUpdate() {
    // the camera's texture appears with its first render; the picture follows it (a compare per
    // frame, a new sprite only when the texture changes)
    Camera* cam = camera_.get();
    if (current != this || !cam) return;
    showPicture(cam->targetTexture());
    // the view is drawn only while the HUD shows it (without a HUD, always)
    const WepGUI* hud = WepGUI::instance;
    const GameObject* view = hud ? hud->targetViewUI.get() : nullptr;
    cam->pictureShown = !view || view->activeInHierarchy();
}

void TargetCAM::showPicture(std::uint64_t texture) {
    WepGUI* hud = WepGUI::instance;
    Image* picture = hud ? hud->renderTexture.get() : nullptr;
    if (!picture) return;
    if (texture == 0) {
        if (shown_ != 0 && picture->sprite && picture->sprite->path == "texture:" + std::to_string(shown_))
            picture->sprite.reset();
        shown_ = 0;
        return;
    }
    if (texture == shown_ && picture->sprite) return;
    shown_ = texture;
    picture->sprite = Sprite::make("texture:" + std::to_string(texture));
}

}  // namespace tarvex
