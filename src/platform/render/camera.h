#pragma once
// A camera's settings and the conversions between screen points and the world.
#include <cstdint>

#include "platform/math/math.h"

namespace tarvex::render {

/// Part of the target the camera draws into, as fractions of its width and height measured
/// from the top-left corner (the whole target by default).
struct Viewport {
    float x = 0, y = 0, width = 1, height = 1;
};

struct Camera {
    Vec3 position;
    Quat rotation;              ///< looks along its local +z, up along its local +y
    float fieldOfView = 60;     ///< vertical, degrees
    float nearClip = 0.05f;     ///< metres
    float farClip = 1500;       ///< metres
    bool orthographic = false;  ///< parallel projection instead of the perspective
    float orthographicSize = 5; ///< metres, half the view height when orthographic
    Viewport viewport;
    bool clearSky = true;       ///< false: keep what is drawn (an overlay camera); depth is cleared
    std::uint32_t cullingMask = 0xFFFFFFFFu;  ///< instances whose layerMask shares a bit are drawn
};

/// Pixels of a viewport inside a target of the given size (x, y top-left, width, height).
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};
PixelRect viewportPixels(const Camera& camera, float targetWidth, float targetHeight);

Mat4 cameraView(const Camera& camera);
/// Projection for the camera's viewport inside a target of the given size.
Mat4 cameraProjection(const Camera& camera, float targetWidth, float targetHeight);

/// The ray from the camera through a screen point (pixels, origin top-left, y down, of a target
/// `targetWidth` × `targetHeight`); it starts on the near plane.
Ray screenPointToRay(const Camera& camera, Vec2 screenPoint, float targetWidth, float targetHeight);
/// Screen point (pixels, origin top-left) of a world point; z is the distance in front of the
/// camera along its view axis (metres, negative behind it).
Vec3 worldToScreenPoint(const Camera& camera, Vec3 world, float targetWidth, float targetHeight);
/// World point at screen point (x, y) and distance z in front of the camera (the inverse of
/// worldToScreenPoint).
Vec3 screenToWorldPoint(const Camera& camera, Vec3 screen, float targetWidth, float targetHeight);

}  // namespace tarvex::render
