/*
 * Makes the camera, light and environment components known to the engine and converts between
 * screen and world positions. A camera joins the world's GraphicsSystem when enabled and leaves it
 * when destroyed; the lens fields are copied into a render::Camera whenever a view or conversion
 * needs them. Input counts screen height from the bottom and the renderer from the top, so the
 * conversions flip y on the way.
 */
#include "platform/graphics/camera.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"
#include "platform/render/camera.h"

namespace tarvex {

TARVEX_COMPONENT(Camera);
TARVEX_COMPONENT(Light);
TARVEX_COMPONENT(Environment);

// pictureShown and the texture handles are left out, since they hold run-time state.
void Camera::describe(ClassInfo<Camera>& c) {
    c.field("fieldOfView", &Camera::fieldOfView).field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane).field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize).field("depth", &Camera::depth)
        .field("renderToTexture", &Camera::renderToTexture).field("textureWidth", &Camera::textureWidth)
        .field("textureHeight", &Camera::textureHeight)
        .field("textureAntiAliasing", &Camera::textureAntiAliasing);
}

void Light::describe(ClassInfo<Light>& c) {
    c.field("color", &Light::color).field("intensity", &Light::intensity).field("shadows", &Light::shadows);
}

void Environment::describe(ClassInfo<Environment>& c) {
    c.field("skyZenith", &Environment::skyZenith).field("skyHorizon", &Environment::skyHorizon)
        .field("skyGround", &Environment::skyGround).field("cloudCover", &Environment::cloudCover)
        .field("ambientSky", &Environment::ambientSky).field("ambientGround", &Environment::ambientGround)
        .field("ambientIntensity", &Environment::ambientIntensity).field("fog", &Environment::fog)
        .field("fogColor", &Environment::fogColor).field("fogDensity", &Environment::fogDensity);
}

// Before a window is attached nothing is registered; GraphicsSystem::attach later collects the
// cameras that are enabled by then.
void Camera::onEnable() {
    if (auto* g = world().findSystem<GraphicsSystem>(); g && g->attached()) g->add(*this);
}
// A disabled camera stays registered and keeps its texture; the drawing and main-camera loops skip
// it.
void Camera::onDisable() {}
void Camera::onDestroy() {
    if (auto* g = world().findSystem<GraphicsSystem>()) g->remove(*this);
}

Camera* Camera::main() {
    World* w = World::current();
    if (!w) return nullptr;
    if (auto* g = w->findSystem<GraphicsSystem>(); g && g->attached()) return g->mainCamera();
    // headless: the same rule over the world's cameras
    Camera* best = nullptr;
    for (Camera* c : w->findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled() || c->renderToTexture) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        // The strict comparison lets the first camera found win when depths are equal.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

render::Camera renderCamera(const Camera& c) {
    render::Camera rc;
    rc.position = c.transform().position();
    rc.rotation = c.transform().rotation();
    rc.fieldOfView = c.fieldOfView;
    rc.nearClip = c.nearClipPlane;
    rc.farClip = c.farClipPlane;
    rc.orthographic = c.orthographic;
    rc.orthographicSize = c.orthographicSize;
    return rc;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec2 size = world().input().screenSize();
    // the renderer's screen origin is the top left
    Ray r = render::screenPointToRay(renderCamera(*this), {screen.x, size.y - screen.y}, size.x, size.y);
    return {r.origin, r.direction};
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
    Vec2 size = world().input().screenSize();
    Vec3 s = render::worldToScreenPoint(renderCamera(*this), p, size.x, size.y);
    return {s.x, size.y - s.y, s.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Ray r = screenPointToRay({screen.x, screen.y});
    // z is the distance from the camera along the view axis (the ray starts on the near plane)
    const Vec3 forward = transform().forward();
    // Cosine-like factor between ray and view axis. With a near plane at 0.05, z = 10 and a factor
    // of 0.5, 9.95 is left along the axis, which takes 19.9 along the ray.
    const float along = dot(r.direction, forward);
    const float left = screen.z - dot(r.origin - transform().position(), forward);
    // A ray almost square to the view axis would divide by nearly zero, so the distance is then
    // used undivided.
    return r.origin + r.direction * (std::abs(along) > 1e-6f ? left / along : left);
}

}  // namespace tarvex
