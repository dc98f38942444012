#pragma once
// Conversions between the engine's maths types and the renderer's.
#include <cstring>

#include "platform/core/math.h"
#include "platform/render/math3d.h"

namespace tarvex::graphics_convert {

inline render::Vec3 to(Vec3 v) { return {v.x, v.y, v.z}; }
inline render::Quat to(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline render::Color to(Color c) { return {c.r, c.g, c.b, c.a}; }
inline render::Mat4 to(const Mat4& m) {
    render::Mat4 r;
    std::memcpy(r.m, m.m, sizeof r.m);
    return r;
}
inline Vec3 from(render::Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace tarvex::graphics_convert
