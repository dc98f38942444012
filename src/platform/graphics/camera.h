#pragma once
// A camera on a game object: the main view, or a view into a render texture shown by the interface.
#include "platform/core/class_registry.h"

namespace tarvex {

namespace render {
struct Camera;
}

class Camera : public Component {
public:
    float fieldOfView = 60;  ///< vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 1500;
    bool orthographic = false;   ///< parallel projection
    float orthographicSize = 5;  ///< metres, half the view height when orthographic
    int depth = 0;            ///< the main camera is the enabled one with the lowest depth
    /// Draws into its own texture (the lane view) instead of the screen, at this size in pixels; a
    /// changed size takes effect at the next render (the texture is made again).
    bool renderToTexture = false;
    int textureWidth = 512, textureHeight = 512;
    int textureAntiAliasing = 0;  ///< 0..3: 0, 2, 4, 8 samples in the render texture
    /// A render-to-texture camera is drawn only while its picture is on screen; whoever shows the
    /// picture clears this while it is hidden (the texture keeps its last view). Not saved.
    bool pictureShown = true;

    /// The main camera (tag "MainCamera" first, else the lowest depth), or null.
    static Camera* main();
    /// Screen pixels (origin bottom left, as the input gives them) to a world ray.
    Ray screenPointToRay(Vec2 screen) const;
    /// World point to screen pixels (origin bottom left) and distance in front (z).
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// Screen pixels (origin bottom left) and a distance in front of the camera (z) to a world point.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// The texture id of a render-to-texture camera (for interface images), 0 without a window.
    std::uint64_t targetTexture() const { return texture_; }
    /// The render texture is made again, at the current size and anti-aliasing, before the next
    /// frame draws into it (its texture id stays the same).
    void releaseTexture() { rebuild_ = true; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(ClassInfo<Camera>& c);

private:
    friend class GraphicsSystem;
    std::uint64_t target_ = 0;   ///< render texture handle
    std::uint64_t texture_ = 0;  ///< its colour texture handle
    bool rebuild_ = false;
    int madeWidth_ = 0, madeHeight_ = 0;  ///< the size the texture was made at
};

/// What the renderer draws a camera with: its pose, lens and projection as they are now.
render::Camera renderCamera(const Camera& c);

/// The sun: one directional light.
class Light : public Component {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1.1f;
    bool shadows = true;
    static void describe(ClassInfo<Light>& c);
};

/// Sky, ambient light and fog of the scene.
class Environment : public Component {
public:
    Color skyZenith{0.247f, 0.455f, 0.769f, 1};
    Color skyHorizon{0.725f, 0.827f, 0.918f, 1};
    Color skyGround{0.42f, 0.392f, 0.322f, 1};
    float cloudCover = 0.35f;
    Color ambientSky{0.56f, 0.647f, 0.749f, 1};
    Color ambientGround{0.416f, 0.384f, 0.314f, 1};
    float ambientIntensity = 0.55f;
    bool fog = false;
    Color fogColor{0.75f, 0.8f, 0.85f, 1};
    float fogDensity = 0.002f;
    static void describe(ClassInfo<Environment>& c);
};

}  // namespace tarvex
