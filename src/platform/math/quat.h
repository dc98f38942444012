#pragma once
// Rotation quaternions. Angles in degrees unless a name says radians; positive angles turn
// clockwise when looking along the axis (left-handed): yaw +90 turns forward (+z) to the right (+x).
#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/math/vec.h"

namespace tarvex {

/// Rotation quaternion w + xi + yj + zk, stored and constructed in that order; identity by default.
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
    constexpr Quat() = default;
    constexpr Quat(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
    static constexpr Quat identity() { return {}; }
    /// Rotation by Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    /// Rotation of `deg` about `axis` (any length but zero).
    static Quat angleAxis(float deg, Vec3 axis);
    static Quat angleAxisRadians(float radians, Vec3 axis);
    /// Rotation whose forward (+z) looks along `forward` with `up` as near to up as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    /// Rotation taking direction `from` onto direction `to` (shortest arc).
    static Quat fromToRotation(Vec3 from, Vec3 to);
    /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quat slerp(Quat a, Quat b, float t);
    static Quat rotateTowards(Quat from, Quat to, float maxDeg);
    /// Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    /// The conjugate: the inverse of a unit quaternion.
    constexpr Quat inverse() const { return {w, -x, -y, -z}; }
    /// Unit quaternion along this one; a near-zero one becomes the identity.
    Quat normalized() const {
        float l = std::sqrt(w * w + x * x + y * y + z * z);
        if (l < 1e-12f) return identity();
        return {w / l, x / l, y / l, z / l};
    }
    constexpr bool operator==(const Quat&) const = default;
};

/// Hamilton product: the rotation `b` followed by `a`.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}
/// `v` rotated by the unit quaternion `q`.
constexpr Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}
constexpr float dot(Quat a, Quat b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }
/// Angle between two rotations, degrees.
inline float angleBetween(Quat a, Quat b) {
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}
// Free spellings of the members, for code written in the functional style.
constexpr Vec3 rotate(Quat q, Vec3 v) { return q * v; }
constexpr Quat conjugate(Quat q) { return q.inverse(); }
inline Quat normalize(Quat q) { return q.normalized(); }
inline bool isFinite(Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

inline Quat Quat::angleAxis(float deg, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {std::cos(h), n.x * s, n.y * s, n.z * s};
}

inline Quat Quat::angleAxisRadians(float radians, Vec3 axis) {
    Vec3 a = axis.normalized();
    float s = std::sin(radians * 0.5f);
    return {std::cos(radians * 0.5f), a.x * s, a.y * s, a.z * s};
}

inline Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz
    Quat qx = angleAxis(xDeg, {1, 0, 0});
    Quat qy = angleAxis(yDeg, {0, 1, 0});
    Quat qz = angleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

inline Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    if (r.sqrLength() < 1e-12f) r = cross(std::fabs(f.y) < 0.99f ? Vec3::up() : Vec3::right(), f);
    r = r.normalized();
    Vec3 u = cross(f, r);
    // rotation matrix with columns r, u, f to a quaternion (Shepperd's method)
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.normalized();
}

inline Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        Vec3 axis = cross({1, 0, 0}, a);
        if (axis.sqrLength() < 1e-6f) axis = cross({0, 1, 0}, a);
        return angleAxis(180, axis);
    }
    Vec3 c = cross(a, b);
    return Quat{1 + d, c.x, c.y, c.z}.normalized();
}

inline Quat Quat::slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    if (d < 0) { b = {-b.w, -b.x, -b.y, -b.z}; d = -d; }
    if (d > 0.9995f) {
        Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}.normalized();
}

inline Quat Quat::rotateTowards(Quat from, Quat to, float maxDeg) {
    float angle = angleBetween(from, to);
    if (angle < 1e-6f) return to;
    return slerp(from, to, std::min(1.0f, maxDeg / angle));
}

inline Vec3 Quat::eulerAngles() const {
    // inverse of q = qy * qx * qz
    Quat q = normalized();
    float sinx = 2 * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    if (std::fabs(sinx) >= 0.99999f) {
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * kRad2Deg;
        ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    return {wrapAngle360(ex), wrapAngle360(ey), wrapAngle360(ez)};
}

}  // namespace tarvex
