#pragma once
// Scalar helpers of the engine's maths: angle constants, clamping, angle wrapping. Angles in degrees
// unless a name says radians.
#include <cmath>

namespace tarvex {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * clamp01(t); }

/// Wraps an angle to [0, 360).
inline float wrapAngle360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

/// Wraps an angle to (-180, 180].
inline float wrapAngle180(float deg) {
    float r = wrapAngle360(deg);
    return r > 180.0f ? r - 360.0f : r;
}

/// Shortest difference `b - a` between two angles, degrees in (-180, 180].
inline float deltaAngle(float a, float b) { return wrapAngle180(b - a); }

inline float moveTowards(float from, float to, float maxDelta) {
    if (std::fabs(to - from) <= maxDelta) return to;
    return from + std::copysign(maxDelta, to - from);
}

/// Linear interpolation between angles along the shorter way.
inline float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

}  // namespace tarvex
