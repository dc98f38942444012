#pragma once
// The camera control: the persistent owner of the game cameras' lens. It remembers the default
// projection, field of view, orthographic size and clip planes of the reference camera, applies a
// camera position's custom lens and the weapon's zoom. The running kick of the first-person body
// (PlayerFPS::fieldOfView()) is added on top of the lens every frame, so the zoom and the kick never
// overwrite each other.
//
// It outlives scene loads, the cameras do not: after a load it takes the new scene's cameras (those
// listed by the scene's own camera control, which gives way to it, or else the main camera) and,
// with `getDefault`, reads the defaults from them again.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class Camera;

/// A lens a camera position asks for: its own when `useCustom`, else the control's defaults.
struct CameraLens {
    bool useCustom = false;
    bool orthographic = false;
    float FOV = 60;           ///< degrees
    float size = 5;           ///< metres, orthographic half height
    float clipNear = 0.05f;   ///< metres
    float clipFar = 500;      ///< metres

    static void describe(StructInfo<CameraLens>& s) {
        s.field("useCustom", &CameraLens::useCustom).field("orthographic", &CameraLens::orthographic)
            .field("FOV", &CameraLens::FOV).field("size", &CameraLens::size)
            .field("clipNear", &CameraLens::clipNear).field("clipFar", &CameraLens::clipFar);
    }
};

class CameraControl : public Component {
public:
    static inline CameraControl* current = nullptr;
    /// Degrees: the reference camera's field of view when the defaults were read (60 without one).
    static inline float DefaultFOV = 60;

    bool getDefault = true;      ///< take the lens from the reference camera when created
    bool orthographic = false;   ///< default projection
    float FOV = 60;              ///< degrees, the default field of view
    float size = 5;              ///< metres, the default orthographic half height
    float clipNear = 0.05f;      ///< metres
    float clipFar = 500;         ///< metres
    std::vector<Ref<Camera>> cameras;  ///< the first is the reference; empty: the main camera

    // Static forms: nothing without a control.
    /// The lens of a camera position; null, or one without `useCustom`, gives the defaults.
    static void SetCamera(const CameraLens* lens);
    /// Every camera takes `fov` degrees; 0 means the default `FOV`.
    static void SetFOV(float fov);
    /// Every camera takes `size` metres of orthographic half height; 0 means the default `size`.
    static void SetSize(float size);
    static void SetProjection(bool orthographic);

    void setCamera(const CameraLens* lens);
    void setFOV(float fov);
    void setSize(float size);
    void setProjection(bool orthographic);
    /// Every camera takes the stored projection, size or field of view, and clip planes.
    void setDefault();
    /// Degrees of the lens now (before the body's kick).
    float lensFOV() const { return lens_; }
    /// Metres of orthographic half height now.
    float lensSize() const { return size_; }
    bool lensOrthographic() const { return ortho_; }

    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

    static void describe(ClassInfo<CameraControl>& c);

private:
    /// Calls `f` for each live listed camera, or for the main camera when none is listed.
    template <class F>
    void forCameras(F&& f);
    /// The reference camera: the first live listed one, else the main camera.
    Camera* reference();
    void readDefaults();
    /// After a scene load: the new scene's cameras, defaults read again, the zoom dropped.
    void followScene();
    void apply();
    float lens_ = 60, size_ = 5, near_ = 0.05f, far_ = 500;
    bool ortho_ = false;
    int scene_ = 0;     ///< the world's scene serial the cameras belong to
    Ref<Camera> main_;  ///< cached main camera when the list is empty
    Ref<Camera> readFrom_;  ///< the camera the defaults were read from
};

}  // namespace tarvex
