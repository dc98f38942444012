#include "shell/cam_control.h"

#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/physics/scene/character_controller.h"
#include "player/fpc.h"
#include "player/player_fps.h"

namespace tarvex {

TARVEX_COMPONENT(CameraControl);

void CameraControl::describe(ClassInfo<CameraControl>& c) {
    c.field("getDefault", &CameraControl::getDefault).field("orthographic", &CameraControl::orthographic)
        .field("FOV", &CameraControl::FOV).field("size", &CameraControl::size)
        .field("clipNear", &CameraControl::clipNear).field("clipFar", &CameraControl::clipFar)
        .field("cameras", &CameraControl::cameras)
        .method("setDefault", &CameraControl::setDefault).method("setFOV", &CameraControl::setFOV);
}

namespace {
/// Degrees the running kick of the selected player's body adds now.
float bodyKick() {
    const PlayerFPS* p = PlayerFPS::selectedPlayer;
    const FPC* body = p ? p->agent.get() : nullptr;
    if (!body || !body->m_UseFovKick || !body->m_FovKick.Camera) return 0;
    return body->fieldOfView - body->m_FovKick.originalFov;
}
}  // namespace

template <class F>
void CameraControl::forCameras(F&& f) {
    bool any = false;
    for (const Ref<Camera>& r : cameras) {
        if (Camera* c = r.get()) {
            any = true;
            f(*c);
        }
    }
    if (any) return;
    // the main camera belongs to the scene: it is looked up again only after it is gone
    if (!main_) main_ = Camera::main();
    if (Camera* c = main_.get()) f(*c);
}

void CameraControl::awake() {
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    world().dontDestroyOnLoad(&gameObject());
    if (getDefault) {
        Camera* ref = cameras.empty() ? Camera::main() : cameras.front().get();
        if (ref) {
            FOV = ref->fieldOfView;
            clipNear = ref->nearClipPlane;
            clipFar = ref->farClipPlane;
        }
        DefaultFOV = FOV;
        lens_ = FOV;
    } else {
        setDefault();
    }
}

void CameraControl::onDestroy() {
    if (current == this) current = nullptr;
}

void CameraControl::SetFOV(float fov) {
    if (current) current->setFOV(fov);
}

void CameraControl::setFOV(float fov) {
    lens_ = fov == 0 ? FOV : fov;
    apply();
}

void CameraControl::setDefault() {
    lens_ = FOV;
    forCameras([&](Camera& c) {
        c.nearClipPlane = clipNear;
        c.farClipPlane = clipFar;
    });
    apply();
}

void CameraControl::apply() {
    const float fov = lens_ + bodyKick();
    forCameras([&](Camera& c) { c.fieldOfView = fov; });
}

void CameraControl::lateUpdate() { apply(); }

}  // namespace tarvex
