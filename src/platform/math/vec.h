/*
 * Does the engine's small-vector arithmetic on plain values: the binary operators return new
 * vectors, while the compound assignments change their left side. The free functions build on
 * these operators and on the length methods, and take their clamping and degree conversion from
 * the scalar helpers. Functions that normalise, measure an angle or step towards a target test for
 * tiny lengths before dividing; the plain division operators do not, so their callers must rule
 * out a zero divisor.
 */
#pragma once
// Vectors of two, three and four floats. Coordinates: x right, y up, z forward (left-handed, as the
// scene data is written).
#include <cmath>

#include "platform/math/scalar.h"

namespace tarvex {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact component-wise comparison without tolerance: values that differ by rounding are
    // unequal, and a vector holding a NaN is unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float sqrLength() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // Any index other than 0 and 1 selects z; there is no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    /// Unit vector along this one; a vector shorter than 1e-9 becomes zero.
    Vec3 normalized() const {
        float l = length();
        // The test is written so that a NaN length fails it too and gives the zero vector.
        return l > 1e-9f ? *this / l : Vec3{};
    }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, since swapping the arguments flips the sign: right (1,0,0) crossed with up
// (0,1,0) gives forward (0,0,1).
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
/// Component-wise product.
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float length(Vec3 a) { return a.length(); }
inline Vec3 normalize(Vec3 a) { return a.normalized(); }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// Unlike lerpf, t is not clamped, so values outside 0 to 1 extrapolate: from x = 0 to x = 10, t =
// 1.5 gives 15.
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline bool isFinite(Vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

/// Angle between two directions, degrees in [0, 180].
inline float angleBetween(Vec3 a, Vec3 b) {
    // One root of the multiplied squares gives the product of both lengths: (1,0,0) and (0,2,0)
    // give 2, the dot product is 0, and the angle comes out as 90.
    float d = std::sqrt(a.sqrLength() * b.sqrLength());
    if (d < 1e-15f) return 0;
    // Rounding can push the quotient of parallel vectors just past 1 or -1, where acos would
    // return NaN; hence the clamp.
    return std::acos(clamp(dot(a, b) / d, -1, 1)) * kRad2Deg;
}
/// `v` with its component along `normal` removed.
constexpr Vec3 projectOnPlane(Vec3 v, Vec3 n) { return v - n * (dot(v, n) / (dot(n, n) > 0 ? dot(n, n) : 1)); }
// Needs `n` at unit length, as nothing here divides by its square: (1,-1,0) on normal (0,1,0) has
// dot -1 and becomes (1,1,0).
constexpr Vec3 reflect(Vec3 v, Vec3 n) { return v - n * (2 * dot(v, n)); }
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float len = d.length();
    // Returning `to` itself prevents overshoot and lands exactly on the target; the second test
    // keeps the division below from a near-zero length when maxDelta is smaller still or negative.
    if (len <= maxDelta || len < 1e-9f) return to;
    return from + d / len * maxDelta;
}

/// A homogeneous point or direction (w = 1 or 0), or any four floats.
struct Vec4 {
    // w starts at 0, so a point has to set it to 1 explicitly.
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

}  // namespace tarvex
