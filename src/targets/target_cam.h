#pragma once
// The lane's target camera: a second view of the target, drawn into its own texture and shown in
// the weapon HUD's target view. At most one is live; a camera becoming live switches the previous
// one's object off. Needs a Camera that renders to a texture on the same object (headless worlds
// simply have no picture).
#include <cstdint>

#include "platform/core/class_registry.h"

namespace tarvex {

class Camera;

class TargetCAM : public Component {
public:
    /// The live target camera, or null.
    static inline TargetCAM* current = nullptr;

    bool clearGUI = true;  ///< switch the HUD's target view off when this camera goes away

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;
    static void describe(ClassInfo<TargetCAM>& c);

private:
    void showPicture(std::uint64_t texture);
    Ref<Camera> camera_;
    std::uint64_t shown_ = 0;  ///< texture id the HUD's picture shows, 0 none
};

}  // namespace tarvex
