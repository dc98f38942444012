#pragma once
// Shows what a render-texture camera sees in an interface image. With `matchScreen` the camera's
// texture keeps the size of the screen, so that an image covering the screen shows the view
// undistorted and screen points mean the same in both.
#include <cstdint>

#include "platform/core/class_registry.h"

namespace tarvex {

class Camera;
class Image;

class CameraImage : public Component {
public:
    Ref<Camera> camera;
    Ref<Image> image;
    bool matchScreen = true;

    void lateUpdate() override;
    void onDisable() override;

    static void describe(ClassInfo<CameraImage>& c) {
        c.field("camera", &CameraImage::camera).field("image", &CameraImage::image)
            .field("matchScreen", &CameraImage::matchScreen);
    }

private:
    std::uint64_t shown_ = 0;
};

}  // namespace tarvex
