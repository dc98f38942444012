/*
 * A plain four-float colour value with its constants, interpolation and conversion from a packed
 * hex number; nothing here clamps a channel.
 */
#pragma once
// Colour, linear 0..1 per channel plus alpha.

namespace tarvex {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// Unclamped per-channel interpolation.
constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
/// 0xRRGGBB as a colour.
constexpr Color rgb(unsigned hex, float alpha = 1) {
    // Each byte is divided by 255 with no gamma conversion: 0xFF8000 gives 1, about 0.502 and 0.
    // Bits above the lowest 24 are ignored.
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, alpha};
}

}  // namespace tarvex
