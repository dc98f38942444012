#pragma once
// Small vector, quaternion and matrix types for the renderer's interface.
// Coordinates: x right, y up, z forward (left-handed, as the scene data is written); a camera or
// light with the identity rotation looks along +z. Matrices are column-major 4x4 float
// (element (row r, column c) at m[c * 4 + r]), as OpenGL takes them.
#include <cmath>

namespace tarvex::render {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
/// Unit vector along `a`; the zero vector stays zero.
inline Vec3 normalize(Vec3 a) {
    const float l = length(a);
    return l > 1e-20f ? a / l : Vec3{};
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

/// Colour, linear 0..1 per channel plus alpha.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};
inline Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
/// 0xRRGGBB as a colour.
inline Color rgb(unsigned hex, float alpha = 1) {
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, alpha};
}

/// Rotation quaternion (x, y, z vector part, w scalar part); identity by default.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

/// Rotation of `degrees` about `axis` (any length but zero).
Quat quatAxisAngle(Vec3 axis, float degrees);
/// Rotation from Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
Quat quatEuler(float pitchX, float yawY, float rollZ);
/// A rotation whose +z axis points along `forward` and whose +y axis is as close to `up` as possible.
Quat quatLookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
/// Rotation taking direction `from` onto direction `to` (shortest arc).
Quat quatFromTo(Vec3 from, Vec3 to);
Quat operator*(Quat a, Quat b);
Vec3 rotate(Quat q, Vec3 v);
Quat conjugate(Quat q);
Quat normalize(Quat q);

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
/// Transforms a point (w = 1, with perspective division when w differs from 1).
Vec3 transformPoint(const Mat4& m, Vec3 p);
/// Transforms a direction (w = 0).
Vec3 transformDir(const Mat4& m, Vec3 d);
Vec4 transform(const Mat4& m, Vec4 v);
Mat4 translation(Vec3 t);
Mat4 scaling(Vec3 s);
Mat4 rotation(Quat q);
/// Translation * rotation * scale.
Mat4 trs(Vec3 t, Quat r, Vec3 s = {1, 1, 1});
/// General inverse; the identity for a singular matrix.
Mat4 inverse(const Mat4& m);
Mat4 transpose(const Mat4& m);
/// OpenGL clip-space projection for the left-handed view space (+z ahead): depth -1 at `nearZ`,
/// +1 at `farZ`. `fovYDegrees` is the vertical field of view.
Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
/// Orthographic projection of view-space box [l,r]x[b,t]x[n,f] (+z ahead).
Mat4 orthographic(float l, float r, float b, float t, float n, float f);
/// View matrix of an eye at `position` with `rotation` (world → view space, +z ahead).
Mat4 viewMatrix(Vec3 position, Quat rotation);

}  // namespace tarvex::render
