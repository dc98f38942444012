#pragma once
// A rectangle on the screen in pixels, origin at the bottom left, y up.
#include "platform/math/math.h"

namespace tarvex {

struct UiRect {
    float x = 0, y = 0;           ///< bottom-left corner, pixels
    float width = 0, height = 0;  ///< pixels (never negative once laid out)

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inside or on the edge.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    constexpr bool operator==(const UiRect&) const = default;
};

}  // namespace tarvex
