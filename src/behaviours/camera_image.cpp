#include "behaviours/camera_image.h"

#include <algorithm>
#include <string>

#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace tarvex {

TARVEX_COMPONENT(CameraImage);

void CameraImage::lateUpdate() {
    Camera* cam = camera.get();
    Image* img = image.get();
    if (!cam || !img) return;
    if (matchScreen) {
        const Vec2 s = world().input().screenSize();
        cam->textureWidth = std::max(1, static_cast<int>(s.x));
        cam->textureHeight = std::max(1, static_cast<int>(s.y));
    }
    // the texture appears with the camera's first render and is made again when its size changes:
    // a compare per frame, a new sprite only when the texture changed
    const std::uint64_t t = cam->targetTexture();
    if (t == shown_ && (t == 0 || img->sprite)) return;
    shown_ = t;
    if (t == 0) img->sprite.reset();
    else img->sprite = Sprite::make("texture:" + std::to_string(t));
}

void CameraImage::onDisable() {
    if (Image* img = image.get(); img && shown_ != 0) img->sprite.reset();
    shown_ = 0;
}

}  // namespace tarvex
