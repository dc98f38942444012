#pragma once
// The camera control: the persistent owner of the game cameras' lens. It remembers the default field
// of view and clip planes of the reference camera and applies the weapon's zoom. The running kick of
// the first-person body (PlayerFPS::fieldOfView()) is added on top of the lens every frame, so the
// zoom and the kick never overwrite each other.
//
// Built so far: the field-of-view part (`SetFOV`, `DefaultFOV`, `setDefault`). Still to come: camera
// positions' custom lenses (`SetCamera`), orthographic size and projection switching.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class Camera;

class CameraControl : public Component {
public:
    static inline CameraControl* current = nullptr;
    /// Degrees: the reference camera's field of view when the control was created (60 without one).
    static inline float DefaultFOV = 60;

    bool getDefault = true;      ///< take the lens from the reference camera when created
    bool orthographic = false;   ///< stored projection (no orthographic cameras yet)
    float FOV = 60;              ///< degrees, the default field of view
    float size = 5;              ///< orthographic half height, metres (stored only)
    float clipNear = 0.05f;      ///< metres
    float clipFar = 500;         ///< metres
    std::vector<Ref<Camera>> cameras;  ///< the first is the reference; empty: the main camera

    /// Every camera takes `fov` degrees; 0 means the default `FOV`. Nothing without a control.
    static void SetFOV(float fov);
    void setFOV(float fov);
    /// Every camera takes the stored field of view and clip planes.
    void setDefault();
    /// Degrees of the lens now (before the body's kick).
    float lensFOV() const { return lens_; }

    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

    static void describe(ClassInfo<CameraControl>& c);

private:
    /// Calls `f` for each live listed camera, or for the main camera when none is listed.
    template <class F>
    void forCameras(F&& f);
    void apply();
    float lens_ = 60;
    Ref<Camera> main_;  ///< cached main camera when the list is empty
};

}  // namespace tarvex
