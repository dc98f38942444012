/*
 * Keeps one current lens, separate from the defaults, and writes it to the game's cameras each
 * frame. The setters change the current lens and apply() copies it out, adding the body's kick on
 * the way. followScene() runs ahead of the setters and of lateUpdate(), compares scene serials
 * and, after a load, drops dead cameras and returns to the defaults.
 */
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
        .method("setDefault", &CameraControl::setDefault).method("setFOV", &CameraControl::setFOV)
        .method("setSize", &CameraControl::setSize).method("setProjection", &CameraControl::setProjection);
}

namespace {
/// Degrees the running kick of the selected player's body adds now.
float bodyKick() {
    const PlayerFPS* p = PlayerFPS::selectedPlayer;
    const FPC* body = p ? p->agent.get() : nullptr;
    // Without a kick camera there is no originalFov to measure from. A body at 66 degrees with an
    // original 60 gives 6.
    if (!body || !body->m_UseFovKick || !body->m_FovKick.Camera) return 0;
    return body->fieldOfView - body->m_FovKick.originalFov;
}
}  // namespace

template <class F>
void CameraControl::forCameras(F&& f) {
    bool any = false;
    // Dead references do not count, so a list holding nothing else falls back to the main camera
    // like an empty one.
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

Camera* CameraControl::reference() {
    for (const Ref<Camera>& r : cameras)
        if (Camera* c = r.get()) return c;
    if (!main_) main_ = Camera::main();
    return main_.get();
}

void CameraControl::readDefaults() {
    // Its fieldOfView may hold a zoom or the kick: a camera zoomed to 30 degrees would turn a
    // default of 60 into 30.
    Camera* ref = reference();
    // a camera that outlived the load carries this control's lens, not defaults of its own
    if (ref && ref == readFrom_.get()) {
        setDefault();
        return;
    }
    readFrom_ = ref;
    if (ref) {
        orthographic = ref->orthographic;
        size = ref->orthographicSize;
        FOV = ref->fieldOfView;
        clipNear = ref->nearClipPlane;
        clipFar = ref->farClipPlane;
    }
    DefaultFOV = FOV;
    setDefault();
}

void CameraControl::awake() {
    if (current && current != this) {
        // a scene's own camera control gives way to the live one and hands it the scene's cameras
        std::vector<Ref<Camera>> mine;
        for (const Ref<Camera>& r : cameras)
            if (r) mine.push_back(r);
        // An empty list is not handed over, since it would wipe the cameras the live control
        // already has.
        if (!mine.empty()) current->cameras = std::move(mine);
        world().destroy(&gameObject());
        return;
    }
    current = this;
    world().dontDestroyOnLoad(&gameObject());
    scene_ = world().sceneSerial();
    if (getDefault) readDefaults();
    else setDefault();
}

void CameraControl::onDestroy() {
    if (current == this) current = nullptr;
}

void CameraControl::followScene() {
    // The setters call this first, so a lens set right after a load is not wiped by the reset in
    // the next lateUpdate().
    if (world().sceneSerial() == scene_) return;
    scene_ = world().sceneSerial();
    std::erase_if(cameras, [](const Ref<Camera>& r) { return !r; });
    // A cached main camera that survived the load would otherwise hide the new scene's own.
    main_ = nullptr;
    // the zoom and custom lens belonged to the old scene's weapon and camera positions
    if (getDefault) readDefaults();
    else setDefault();
}

void CameraControl::SetCamera(const CameraLens* lens) {
    if (current) current->setCamera(lens);
}

void CameraControl::SetFOV(float fov) {
    if (current) current->setFOV(fov);
}

void CameraControl::SetSize(float s) {
    if (current) current->setSize(s);
}

void CameraControl::SetProjection(bool ortho) {
    if (current) current->setProjection(ortho);
}

void CameraControl::setCamera(const CameraLens* lens) {
    followScene();
    if (!lens || !lens->useCustom) {
        setDefault();
        return;
    }
    ortho_ = lens->orthographic;
    size_ = lens->size;
    lens_ = lens->FOV;
    near_ = lens->clipNear;
    far_ = lens->clipFar;
    apply();
}

void CameraControl::setFOV(float fov) {
    followScene();
    // After setFOV(30), setFOV(0) ends the zoom and returns to the default FOV.
    lens_ = fov == 0 ? FOV : fov;
    apply();
}

void CameraControl::setSize(float s) {
    followScene();
    size_ = s == 0 ? size : s;
    apply();
}

void CameraControl::setProjection(bool ortho) {
    followScene();
    ortho_ = ortho;
    apply();
}

void CameraControl::setDefault() {
    ortho_ = orthographic;
    size_ = size;
    lens_ = FOV;
    near_ = clipNear;
    far_ = clipFar;
    apply();
}

void CameraControl::apply() {
    // The kick goes into a local sum, never into lens_, so it cannot build up: a lens of 30 with a
    // kick of 6 gives 36 however often this runs.
    const float fov = lens_ + bodyKick();
    forCameras([&](Camera& c) {
        c.orthographic = ortho_;
        c.orthographicSize = size_;
        c.fieldOfView = fov;
        c.nearClipPlane = near_;
        c.farClipPlane = far_;
    });
}

void CameraControl::lateUpdate() {
    followScene();
    // Needed each frame because the kick changes without any setter being called.
    apply();
}

}  // namespace tarvex
