/*
 * Turns a camera and a target size into matrices, and uses them to map points between pixels and
 * the world. The screen conversions all start from viewportPixels, so the projection's aspect and
 * the pixel mapping share one rectangle. screenPointToRay inverts the same view-projection product
 * that worldToScreenPoint applies forwards, and screenToWorldPoint walks along that ray. Matrices
 * are rebuilt on each call, so a changed camera takes effect at once.
 */
#include "platform/render/camera.h"

#include <algorithm>

namespace tarvex::render {

PixelRect viewportPixels(const Camera& c, float w, float h) {
    // The one-pixel minimum keeps later divisions by width and height away from zero.
    return {c.viewport.x * w, c.viewport.y * h, std::max(1.0f, c.viewport.width * w),
            std::max(1.0f, c.viewport.height * h)};
}

Mat4 cameraView(const Camera& c) { return viewMatrix(c.position, normalize(c.rotation)); }

Mat4 cameraProjection(const Camera& c, float w, float h) {
    const PixelRect vp = viewportPixels(c, w, h);
    const float aspect = vp.width / vp.height;
    if (c.orthographic) {
        const float half = std::max(1e-4f, c.orthographicSize);
        return orthographic(-half * aspect, half * aspect, -half, half, c.nearClip, c.farClip);
    }
    return perspective(c.fieldOfView, aspect, c.nearClip, c.farClip);
}

Ray screenPointToRay(const Camera& c, Vec2 p, float w, float h) {
    const PixelRect vp = viewportPixels(c, w, h);
    const float ndcX = (p.x - vp.x) / vp.width * 2 - 1;
    // Pixel y grows downwards but NDC y grows upwards: 25 pixels down a 100-pixel viewport gives
    // 0.5.
    const float ndcY = 1 - (p.y - vp.y) / vp.height * 2;
    const Mat4 invViewProj = inverse(cameraProjection(c, w, h) * cameraView(c));
    const Vec3 nearPoint = transformPoint(invViewProj, {ndcX, ndcY, -1});
    const Vec3 farPoint = transformPoint(invViewProj, {ndcX, ndcY, 1});
    return {nearPoint, normalize(farPoint - nearPoint)};
}

Vec3 worldToScreenPoint(const Camera& c, Vec3 world, float w, float h) {
    const PixelRect vp = viewportPixels(c, w, h);
    const Vec3 viewPos = transformPoint(cameraView(c), world);
    const Vec4 clip = transform(cameraProjection(c, w, h), {viewPos.x, viewPos.y, viewPos.z, 1});
    // Points behind the eye keep a usable direction: divide by |w|.
    const float cw = std::abs(clip.w) > 1e-12f ? std::abs(clip.w) : 1e-12f;
    const float ndcX = clip.x / cw, ndcY = clip.y / cw;
    return {vp.x + (ndcX + 1) * 0.5f * vp.width, vp.y + (1 - ndcY) * 0.5f * vp.height, viewPos.z};
}

Vec3 screenToWorldPoint(const Camera& c, Vec3 s, float w, float h) {
    const Ray ray = screenPointToRay(c, {s.x, s.y}, w, h);
    const Vec3 forward = rotate(normalize(c.rotation), {0, 0, 1});
    const float along = dot(ray.direction, forward);
    // Depth runs along the view axis, not along the ray, and the ray starts on the near plane.
    // With origin depth 0.05, z 10 and along 0.5, t is 19.9.
    const float t = (s.z - dot(ray.origin - c.position, forward)) / (along > 1e-9f ? along : 1e-9f);
    return ray.origin + ray.direction * t;
}

}  // namespace tarvex::render
