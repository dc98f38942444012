#pragma once
// A widget drawn from shapes its owner lays out each frame: lines, filled rectangles and discs, and
// rings (the band between two radii), in window pixels with the origin at the bottom left (as the
// widget rectangles), drawn in the order given. Drawn as geometry, not as a picture, so it stays
// sharp at any window size. Clearing keeps the capacity, so a shape list rebuilt every frame does
// not allocate once it has grown.
#include <cstdint>
#include <vector>

#include "platform/ui/graphic.h"

namespace tarvex {

class VectorGraphic : public Graphic {
public:
    struct Shape {
        enum class Kind : std::uint8_t { Line, Rect, Disc, Ring };
        Kind kind = Kind::Line;
        Vec2 a, b;             ///< line ends; rectangle corners (min, max); disc and ring centre in a
        float outer = 0;       ///< disc and ring outer radius, pixels
        float inner = 0;       ///< ring inner radius, pixels
        float thickness = 1;   ///< line width, pixels
        Color color;           ///< its alpha is multiplied by the widget's
    };
    std::vector<Shape> shapes;

    void clear() { shapes.clear(); }
    void line(Vec2 a, Vec2 b, float thickness, Color c) { shapes.push_back({Shape::Kind::Line, a, b, 0, 0, thickness, c}); }
    void rect(Vec2 min, Vec2 max, Color c) { shapes.push_back({Shape::Kind::Rect, min, max, 0, 0, 1, c}); }
    void disc(Vec2 centre, float radius, Color c) { shapes.push_back({Shape::Kind::Disc, centre, {}, radius, 0, 1, c}); }
    void ring(Vec2 centre, float inner, float outer, Color c) {
        shapes.push_back({Shape::Kind::Ring, centre, {}, outer, inner, 1, c});
    }

    static void describe(ClassInfo<VectorGraphic>& c) { c.base<Graphic>(); }
};

}  // namespace tarvex
