#pragma once
// Sizes a camera's render texture by platform and shadow level, and gives it the current
// anti-aliasing: 1024 pixels square at level 0 on a desktop, 512 otherwise; on phones 512, and 256
// with shadows off. The texture is made again each time the component is enabled.
#include "platform/core/class_registry.h"

namespace tarvex {

class Camera;

class RenderSet : public Component {
public:
    Ref<Camera> renderTexture;  ///< the camera drawing into the texture (this object's when not given)

    /// The side in pixels for a platform and shadow level.
    static int TextureSize(bool phone, int shadowLevel);
    /// Applies size and anti-aliasing, and has the texture made again.
    void apply();

    void awake() override;
    void onEnable() override;
    static void describe(ClassInfo<RenderSet>& c);

private:
    Camera* target();
};

}  // namespace tarvex
