#pragma once
// A picture painted from a list of generic operations read from data (fills, discs, rings,
// polygons, outlines, shapes, noise, grain, stones, ragged holes, labels).
//
// The operations work on a float canvas, one pixel at a time, in the order listed; the picture is
// rounded to 8 bits at the end. Labels are stamped onto the rounded picture, as a brush on an 8-bit
// image would. Lengths are in the recipe's frame: `frame.width` units across the picture, with
// `frame.origin` at its lower-left corner (default: 1 unit across, origin 0, so lengths are
// fractions of the picture's width). The JSON form is described in assets/render/README.md.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/result.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_data.h"

namespace tarvex::render {

class TextureRecipe {
public:
    /// A scalar field over the picture: fractal value noise or per-pixel white noise, optionally
    /// passed through a smoothstep, then weight × (value − offset) × gain.
    struct Term {
        enum class Kind : std::uint8_t { Noise, Hash } kind = Kind::Noise;
        Vec2 scale{1, 1};          ///< noise cells across the picture in x and y
        int period = 1;            ///< the noise repeats every `period` cells (tiles seamlessly)
        int octaves = 1;
        std::uint32_t seed = 0;
        bool atPixelCentre = false;  ///< sample at pixel centres rather than corners
        bool smooth = false;
        Vec2 smoothEdges{0, 1};    ///< smoothstep from .x to .y
        float weight = 1, offset = 0, gain = 1;
    };
    struct Wave {
        float amplitude = 0, frequency = 0, phase = 0;  ///< amplitude × sin(angle × frequency + phase)
    };
    enum class Where : std::uint8_t { Everywhere, Painted };  ///< Painted: where alpha > 0

    struct Op {
        enum class Kind : std::uint8_t {
            Fill, Disc, Ring, Polygons, Outline, Shapes, Mix, Multiply, Grey, Grain, Boards, Stones, Hole, Label
        } kind = Kind::Fill;
        Where where = Where::Everywhere;
        Color colour{1, 1, 1, 1}, colour2{0, 0, 0, 1};
        Vec2 centre{0, 0};
        float radius = 0, width = 0, minPixels = 0;
        float base = 0;
        std::vector<Term> terms;
        std::vector<std::vector<Vec2>> polygons;
        Vec2 dash{0, 0};    ///< period and drawn length along x + y (0: solid)
        float dashOffset = 0;
        struct Shape {
            enum class Kind : std::uint8_t { RoundedRect, Rect, Ellipse } kind = Kind::Rect;
            Vec2 centre{0, 0}, radii{0, 0};  ///< Rect/RoundedRect: radii.x is the half width
            float top = 0, corner = 0, depth = 0;
        };
        std::vector<Shape> shapes;
        Color tint{1, 1, 1, 1};
        float speckleAbove = 2, speckleFactor = 1;
        std::uint32_t seed = 0, seed2 = 0, seed3 = 0;
        int count = 0;
        float rings = 0;
        Term warp, fine;
        Vec2 weights{0, 0}, brightness{0, 0}, seams{0, 1}, shade{0, 0}, grain{1, 0};
        float seamShade = 1, gap = 0, floor = 0;
        std::vector<Wave> waves;
        float sharpness = 0, haloRadius = 0, haloRaggedness = 0, haloSharpness = 0, haloOpacity = 0;
        std::string text;
        std::vector<Vec2> at;
        float cellScale = 1;
    };

    /// Reads a recipe; bad data is refused with a reason naming the field.
    static Result<TextureRecipe> parse(const nlohmann::ordered_json& j);

    /// The picture `width` pixels wide (0: the recipe's own width); its height follows the recipe's
    /// proportions. An empty picture for a width outside 1..8192.
    TextureData build(int width = 0) const;

    int width = 256;               ///< default width in pixels
    float heightPerWidth = 1;      ///< height = int(width × this)
    float frameWidth = 1;
    Vec2 frameOrigin{0, 0};
    TextureOptions options;
    std::vector<Op> ops;
};

/// Value noise in 0..1 with period `period` cells (tiles seamlessly), fBm over `octaves`.
float tileableNoise(float x, float y, int period, int octaves, std::uint32_t seed);

}  // namespace tarvex::render
