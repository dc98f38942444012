/*
 * Reads a texture recipe from JSON and paints it into an RGBA8 picture. parse() checks the fields
 * and keeps the first error in one string shared by its nested readers; a recipe comes out only if
 * that string stays empty, so the painting code relies on its checks for divisors and ranges.
 * build() starts from a transparent float canvas, runs the operations in order through paint(),
 * each over what the earlier ones left, and rounds to bytes at the end. Shapes are given in frame
 * units and scaled to pixels, while noise follows the picture's fractions or its pixels. Random
 * values come from integer hashes, so a recipe repeats its pattern.
 */
#include "platform/render/texture_recipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

// Sections: noise and shape helpers · the 5×7 label font · painting · reading the JSON form.

namespace tarvex::render {

namespace {

// ---- noise and shape helpers ------------------------------------------------------------------

std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Divides by b - a, so the edges must differ: parseTerm() insists on rising edges and the stones'
// gap is read as positive. With edges 0.2 and 0.6, x = 0.3 gives t = 0.25 and the result 0.156.
float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Unsigned arithmetic wraps by definition, so overflow here is intended and gives the same value
// on each platform. Changing a constant changes the look of the textures that use noise or seeds.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Keeps the low 24 bits, the most a float holds exactly; both 0 and 1 can come out.
float hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) { return float(hash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF); }

// In C++ % keeps the sign of v, so the period is added once more: -1 with period 8 gives -1, then
// 7. The period must be above 0.
int wrap(int v, int period) { return ((v % period) + period) % period; }

// Blends hashed values at the four surrounding lattice points. Their indices wrap at `period`, so
// the noise repeats after that many units in x and y.
float valueNoise(float x, float y, int period, std::uint32_t seed) {
    // floor rather than a plain cast, which would round negative coordinates up and push the
    // fractions below 0.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    // Eased weights have zero slope at the lattice points, which hides the grid that straight
    // blending would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return hash01(std::uint32_t(wrap(i, period)), std::uint32_t(wrap(j, period)), seed); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

/// Distance to the nearest of one random point per cell (tiles with `period` cells); the distance
/// to the second nearest in `second`.
float cellNoise(float x, float y, int period, std::uint32_t seed, float& second) {
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    // Larger than the distance to a point in the 3 × 3 cells searched, which is at most √8, so the
    // first candidate always replaces it.
    float best = 9;
    second = 9;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The hash takes wrapped indices but the point is placed by the unwrapped ones: with
            // period 4, cell 4 has the random offset of cell 0 yet lies at x = 4 and up. That
            // makes the pattern tile without moving the point to the far side.
            const auto hx = std::uint32_t(wrap(gx, period)), hy = std::uint32_t(wrap(gy, period));
            // A second seed for y; with one seed both offsets would be equal and each point would
            // lie on its cell's diagonal.
            const float px = float(gx) + hash01(hx, hy, seed), py = float(gy) + hash01(hx, hy, seed + 7);
            const float d = std::hypot(px - x, py - y);
            if (d < best) {
                // The old best has to move down to second before it is overwritten.
                second = best;
                best = d;
            } else if (d < second) {
                second = d;
            }
        }
    return best;
}

/// Inside test for a convex or concave polygon (even-odd rule).
bool insidePolygon(const std::vector<Vec2>& p, float x, float y) {
    bool in = false;
    const std::size_t n = p.size();
    // Walks the edges j to i, starting with the closing one from last to first. An edge counts
    // only if its ends lie on different sides of y, which rules out a division by zero on
    // horizontal edges and counts a corner shared by two crossing edges once.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    return in;
}

// Projects the point onto the line and clamps to the ends: for (0, 0) to (4, 0) and the point (6,
// 0), t = 1.5 becomes 1 and the distance is 2. The lower bound on the divisor lets a segment of
// zero length act as a point.
float segmentDistance(Vec2 a, Vec2 b, float x, float y) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = clamp01(((x - a.x) * dx + (y - a.y) * dy) / std::max(dx * dx + dy * dy, 1e-12f));
    return std::hypot(a.x + dx * t - x, a.y + dy * t - y);
}

// The distance has no sign, being the same inside and outside, so an outline drawn from it spreads
// to both sides of the edge.
float polygonEdgeDistance(const std::vector<Vec2>& p, float x, float y) {
    float d = 1e9f;
    const std::size_t n = p.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) d = std::min(d, segmentDistance(p[j], p[i], x, y));
    return d;
}

// The clamp matters for sums of terms, which may leave 0..1; without it the result would overshoot
// the two colours.
Color mix(Color a, Color b, float t) { return lerp(a, b, clamp01(t)); }
// Leaves alpha alone. Channels may go above 1 or below 0 and stay so on the canvas until toByte()
// clamps them.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// ---- the 5×7 label font ----------------------------------------------------------------------------

// rows top first, bit 4 = leftmost column
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
// A new character also needs the list of allowed ones in parseOp()'s error text brought up to
// date.
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
};

// Null means the font lacks the character: parseOp() turns that into an error and printText()
// leaves a gap.
const Glyph* glyphOf(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

// ---- painting -------------------------------------------------------------------------------------

struct Canvas {
    int width = 0, height = 0;
    // Floats keep fractions and values beyond 0..1 between operations. The row order is that of
    // TextureData, as build() copies index by index.
    std::vector<Color> px;
    // No bounds check: callers must pass a pixel inside the canvas.
    Color& at(int x, int y) { return px[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }

    /// Mixes `c` over the pixel as stored in 8 bits, with its alpha times `coverage`.
    void blend(int x, int y, Color c, float coverage) {
        // Lets a label hang over the picture's edge, as printText() does not clip.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        Color& p = at(x, y);
        // Rounding to 8 bits also clamps, so a channel that an earlier operation raised to 1.3 is
        // mixed from 1.
        const Color d{float(toByte(p.r)) / 255.0f, float(toByte(p.g)) / 255.0f, float(toByte(p.b)) / 255.0f,
                      float(toByte(p.a)) / 255.0f};
        const float a = clamp01(c.a * coverage);
        p = {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, d.a + (1 - d.a) * a};
    }
};

/// Prints `text` centred on (cx, cy) (pixels, y up) with glyph cells of `cell` pixels, each cell
/// box-filtered onto the pixels it covers.
void printText(Canvas& t, std::string_view text, float cx, float cy, float cell, Color c) {
    // A glyph takes 5 columns and a gap column, with no gap after the last: two characters at cell
    // 2 are 2 × 6 × 2 - 2 = 22 pixels wide.
    const float w = float(text.size()) * 6 * cell - cell, h = 7 * cell;
    const float left = cx - w * 0.5f, top = cy + h * 0.5f;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const Glyph* g = glyphOf(text[k]);
        // The pen position comes from k, so a skipped character still leaves its full width blank.
        if (!g) continue;
        const float gx = left + float(k) * 6 * cell;
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 5; ++col) {
                // Column 0 tests bit 4 and column 4 tests bit 0.
                if (!(g->rows[std::size_t(r)] & (0x10 >> col))) continue;
                // y points up while the glyph rows run from the top, so each row steps down from
                // `top`.
                const float x0 = gx + float(col) * cell, y1 = top - float(r) * cell;
                // The bounds may take in a pixel too many; its overlap comes out as 0 and it is
                // skipped below.
                for (int y = int(std::floor(y1 - cell)); y <= int(std::ceil(y1)); ++y)
                    for (int x = int(std::floor(x0)); x <= int(std::ceil(x0 + cell)); ++x) {
                        // Length shared by the pixel and the cell, at most 1: a cell from 2.25 to
                        // 3.75 covers 0.75 of pixel 2 and 0.75 of pixel 3.
                        const float ox = std::max(0.0f, std::min(float(x + 1), x0 + cell) - std::max(float(x), x0));
                        const float oy = std::max(0.0f, std::min(float(y + 1), y1) - std::max(float(y), y1 - cell));
                        if (ox * oy > 0) t.blend(x, y, c, ox * oy);
                    }
            }
    }
}

// One summand of an operation's amount: weight × (v - offset) × gain, so a noise of 0.75 with
// offset 0.5, weight 0.2 and gain 2 adds 0.1. The smooth step is applied to v before the offset.
float termValue(const TextureRecipe::Term& t, int x, int y, int width, int height) {
    float v;
    if (t.kind == TextureRecipe::Term::Kind::Hash) {
        // Hashes pixel indices, so the grain stays one pixel in size whatever the picture's width,
        // while noise scales with the picture.
        v = hash01(std::uint32_t(x), std::uint32_t(y), t.seed);
    } else {
        const float half = t.atPixelCentre ? 0.5f : 0.0f;
        const float u = (float(x) + half) / float(width), w = (float(y) + half) / float(height);
        // The fraction of the picture times the scale gives lattice units, so the picture's
        // opposite edges meet when the scale is a whole multiple of the period.
        v = tileableNoise(u * t.scale.x, w * t.scale.y, t.period, t.octaves, t.seed);
    }
    if (t.smooth) v = smoothstep(t.smoothEdges.x, t.smoothEdges.y, v);
    return t.weight * (v - t.offset) * t.gain;
}

// With no terms this is just the base, which makes the terms optional for the operations that use
// it.
float sum(float base, const std::vector<TextureRecipe::Term>& terms, int x, int y, int width, int height) {
    float v = base;
    for (const auto& t : terms) v += termValue(t, x, y, width, height);
    return v;
}

// Returns how far the point lies inside the shape, in frame units, and a negative number outside.
// paint() multiplies it by the scale and adds half a pixel to get coverage.
float shapeInside(const TextureRecipe::Op::Shape& s, float u, float v) {
    using Kind = TextureRecipe::Op::Shape::Kind;
    switch (s.kind) {
        case Kind::RoundedRect: {
            // from the bottom edge up to `top`, its top corners rounded by `corner`
            if (v > s.top || std::abs(u - s.centre.x) > s.radii.x) return -1;
            // Distances past the centre of the nearest corner circle, zero in the straight parts.
            // With half width 0.5, corner 0.2 and a point 0.4 from the middle, dx is 0.1 and the
            // result 0.1, the true distance to the side.
            const float dx = std::max(0.0f, std::abs(u - s.centre.x) - (s.radii.x - s.corner));
            const float dy = std::max(0.0f, v - (s.top - s.corner));
            return s.corner - std::hypot(dx, dy);
        }
        case Kind::Rect:
            // The value is the same all over the inside, so the edge is hard and `depth` sets the
            // coverage: 0.01 at 20 pixels per unit gives 0.2 + 0.5 = 0.7.
            return std::abs(u - s.centre.x) < s.radii.x && v < s.top ? s.depth : -1;
        case Kind::Ellipse: {
            const float hx = (u - s.centre.x) / s.radii.x, hy = (v - s.centre.y) / s.radii.y;
            // Exact for a circle and along the x axis: radii (4, 2) and a point 2 to the right of
            // the centre give (1 - 0.5) × 4 = 2. Elsewhere it only approximates the distance, but
            // its sign is right.
            return (1 - std::hypot(hx, hy)) * s.radii.x;
        }
    }
    return -1;
}

// Applies one operation to the whole canvas. Labels go glyph by glyph and return early; the rest
// run pixel by pixel, reading and rewriting `col` in place. No kind but the label looks at other
// pixels, so the order of the pixels does not matter.
void paint(Canvas& c, const TextureRecipe& r, const TextureRecipe::Op& op, float scale) {
    using Kind = TextureRecipe::Op::Kind;
    const int W = c.width, H = c.height;
    const float ox = r.frameOrigin.x, oy = r.frameOrigin.y;
    if (op.kind == Kind::Label) {
        // The minimum keeps labels readable in small pictures: width 2 at scale 0.25 is 0.5 pixel,
        // raised to a minPixels of 1. cellScale multiplies the result afterwards.
        const float cell = std::max(op.minPixels, op.width * scale) * op.cellScale;
        for (Vec2 p : op.at) printText(c, op.text, (p.x - ox) * scale, (p.y - oy) * scale, cell, op.colour);
        return;
    }
    // Moves from frame units to pixels: with the origin at -1 and 128 pixels per unit, a centre at
    // 0 lands on pixel 128.
    const float cx = (op.centre.x - ox) * scale, cy = (op.centre.y - oy) * scale, radius = op.radius * scale;
    const float line = std::max(op.minPixels, op.width * scale);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Color& col = c.at(x, y);
            // Looks at the alpha left by earlier operations, so a first operation limited to
            // painted pixels does nothing on the empty canvas.
            if (op.where == TextureRecipe::Where::Painted && !(col.a > 0)) continue;
            // the pixel's centre in the frame
            const float fu = (float(x) + 0.5f) / scale + ox, fv = (float(y) + 0.5f) / scale + oy;
            switch (op.kind) {
                // Replaces the pixel, alpha included; nothing is blended.
                case Kind::Fill: col = op.colour; break;
                case Kind::Disc: {
                    const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
                    // The edge is one pixel wide: with radius 10 the coverage is 1 at distance
                    // 9.5, a half at 10 and 0 at 10.5.
                    col = mix(col, op.colour, clamp01(radius - d + 0.5f));
                    break;
                }
                case Kind::Ring: {
                    const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
                    // The line is centred on the radius, with half of its width on either side.
                    col = mix(col, op.colour, clamp01(line * 0.5f - std::abs(d - radius) + 0.5f));
                    break;
                }
                // Tests only the pixel's centre, so the edges are hard. The search stops at the
                // first hit, so overlapping polygons join rather than cancel.
                case Kind::Polygons:
                    for (const auto& p : op.polygons)
                        if (insidePolygon(p, fu, fv)) {
                            col = op.colour;
                            break;
                        }
                    break;
                case Kind::Outline: {
                    float d = 1e9f;
                    // Takes the nearest edge among the polygons and blends once, so an edge shared
                    // by two polygons is not painted twice.
                    for (const auto& p : op.polygons) d = std::min(d, polygonEdgeDistance(p, fu, fv));
                    // Dashes run along u + v, which makes diagonal bands: with dash (4, 3), a sum
                    // of 5 leaves 1 and is painted, and 7.5 leaves 3.5 and falls in the gap. A
                    // period of 0 means a solid line.
                    if (op.dash.x > 0 && !(std::fmod(fu + fv + op.dashOffset, op.dash.x) < op.dash.y)) break;
                    // Here width reaches to each side of the edge, so the line is twice as thick
                    // as `width`, unlike the ring's.
                    col = mix(col, op.colour, clamp01((op.width - d) * scale + 0.5f));
                    break;
                }
                case Kind::Shapes: {
                    float inside = -1;
                    for (std::size_t k = 0; k < op.shapes.size(); ++k) {
                        const float s = shapeInside(op.shapes[k], fu, fv);
                        // The largest value wins, which is the union of the shapes. The first one
                        // is taken as it is, so the starting -1 does not cut off deeper negatives.
                        inside = k == 0 ? s : std::max(inside, s);
                    }
                    const float cov = clamp01(inside * scale + 0.5f);
                    if (cov <= 0) break;
                    col = op.colour;
                    // Coverage becomes the alpha itself: the alpha of op.colour is not used, and
                    // what lay under a covered pixel is not mixed in.
                    col.a = cov;
                    break;
                }
                // The terms alone give the amount of the colour; mix() clamps it.
                case Kind::Mix: col = mix(col, op.colour, sum(0, op.terms, x, y, W, H)); break;
                case Kind::Multiply: col = scaled(col, sum(op.base, op.terms, x, y, W, H)); break;
                case Kind::Grey: {
                    float g = sum(op.base, op.terms, x, y, W, H);
                    // A speckleAbove over 1 switches speckles off; 0.98 changes about 2% of the
                    // pixels.
                    if (op.speckleAbove <= 1 && hash01(std::uint32_t(x), std::uint32_t(y), op.seed) > op.speckleAbove)
                        g *= op.speckleFactor;
                    // Sets alpha to 1, so the pixel turns opaque and its earlier colour is lost.
                    col = {g * op.tint.r, g * op.tint.g, g * op.tint.b, 1};
                    break;
                }
                case Kind::Grain: {
                    const float u = float(x) / float(W), v = float(y) / float(H);
                    // v stays below 1, so boards number from 0 to count - 1, from the bottom up.
                    const int board = int(v * float(op.count));
                    // Only weight, scale, period, octaves and seed of the warp are read; smooth,
                    // offset and gain have no effect here. Adding the board number to the seed
                    // bends the grain differently on each board.
                    const TextureRecipe::Term& w = op.warp;
                    const float warp =
                        w.weight * tileableNoise(u * w.scale.x, v * w.scale.y, w.period, w.octaves, w.seed + std::uint32_t(board));
                    // v × count rises by 1 per board, so `rings` is the number of light and dark
                    // cycles across a board, and a warp of 1 shifts the grain by one whole cycle.
                    const float grain = 0.5f + 0.5f * std::sin((v * float(op.count) * op.rings + warp) * 6.2831853f);
                    const TextureRecipe::Term& f = op.fine;
                    // The term's own weight is not used: weights.y sets the share of the fine
                    // noise.
                    const float fine = tileableNoise(u * f.scale.x, v * f.scale.y, f.period, f.octaves, f.seed);
                    col = mix(op.colour, op.colour2, grain * op.weights.x + fine * op.weights.y);
                    break;
                }
                case Kind::Boards: {
                    const float v = float(y) / float(H);
                    const int board = int(v * float(op.count));
                    // Brightness (0.8, 0.4) gives each board one factor between 0.8 and 1.2.
                    col = scaled(col, op.brightness.x + op.brightness.y * hash01(std::uint32_t(board), 0, op.seed));
                    const float within = std::fmod(v * float(op.count), 1.0f);
                    // The seams are fractions of a board: with (0.03, 0.97) a position of 2.98 is
                    // 0.98 into board 2 and gets shaded. The shade multiplies the board's own
                    // tone.
                    if (within < op.seams.x || within > op.seams.y) col = scaled(col, op.seamShade);
                    break;
                }
                case Kind::Stones: {
                    // Coordinates in cells. They run from 0 to count on both axes and cellNoise()
                    // wraps at count, so the stones tile.
                    const float u = float(x) / float(W) * float(op.count), v = float(y) / float(H) * float(op.count);
                    float second = 0;
                    const float d = cellNoise(u, v, op.count, op.seed, second);
                    const float edge = second - d;  // small near the stones' borders
                    const int sx = int(std::floor(u)), sy = int(std::floor(v));
                    const float tone = op.brightness.x + op.brightness.y * hash01(std::uint32_t(wrap(sx, op.count)),
                                                                                  std::uint32_t(wrap(sy, op.count)), op.seed2);
                    // On a border the two nearest points are equally far, so edge is 0 and the
                    // joint goes black; the brightness is full again once the difference reaches
                    // `gap`.
                    float g = tone * (op.shade.x + op.shade.y * (1 - d)) * smoothstep(0.0f, op.gap, edge);
                    // The floor lifts the joints from black before the grain is applied, so the
                    // joints are grained too.
                    g = std::max(g, op.floor);
                    g *= op.grain.x + op.grain.y * hash01(std::uint32_t(x), std::uint32_t(y), op.seed3);
                    col = {g * op.tint.r, g * op.tint.g, g * op.tint.b, 1};
                    break;
                }
                case Kind::Hole: {
                    const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                    // Dividing by the radius makes the hole's size, the waves' amplitudes and the
                    // halo's size fractions of that radius.
                    const float d = std::hypot(dx, dy) / radius;  // 0 centre, 1 edge
                    const float a = std::atan2(dy, dx);
                    float torn = 0;
                    // atan2 jumps from π to -π on the left side, so only waves with whole-number
                    // frequencies close without a step there.
                    for (const auto& wv : op.waves) torn += wv.amplitude * std::sin(a * wv.frequency + wv.phase);
                    const float hole = clamp01((op.width + torn - d) * scale * op.sharpness);
                    const float halo =
                        clamp01((op.haloRadius + torn * op.haloRaggedness - d) * scale * op.haloSharpness) * op.haloOpacity;
                    // The hole and its halo share the larger of the two alphas. The result
                    // replaces the pixel, so beyond the halo it turns transparent whatever was
                    // painted before.
                    Color out{op.colour.r, op.colour.g, op.colour.b, std::max(hole, halo)};
                    // Goes from the rim's colour to the hole's; both sides carry the same alpha,
                    // so only the colour changes.
                    if (hole < 1) out = mix(Color{op.colour2.r, op.colour2.g, op.colour2.b, out.a}, out, hole);
                    col = out;
                    break;
                }
                // Labels have returned above; the case only completes the switch.
                case Kind::Label: break;
            }
        }
}

}  // namespace

// Adds octaves of value noise, each at half the strength and twice the frequency of the one
// before. Dividing by the summed strengths, 0.875 for three octaves, brings the result back to
// 0..1. It needs at least one octave, or this would be 0 / 0; parseTerm() asks for 1 to 8.
float tileableNoise(float x, float y, int period, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // A seed of its own keeps an octave from repeating the lattice values of the one before.
        sum += valueNoise(x, y, period, seed + std::uint32_t(o) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2;
        y *= 2;
        // Doubles along with the coordinates, so each octave repeats over the same stretch of the
        // input and the sum still tiles.
        period *= 2;
    }
    return sum / norm;
}

// Paints the recipe at a width of w pixels; 0 takes the recipe's own width. A width outside
// 1..8192 gives an empty picture, so callers should check valid().
TextureData TextureRecipe::build(int w) const {
    if (w == 0) w = width;
    if (w < 1 || w > 8192) return {};
    Canvas c;
    c.width = w;
    // Truncated, and at least 1, since a small w can bring the product below one pixel.
    c.height = std::max(1, int(float(w) * heightPerWidth));
    c.px.assign(std::size_t(c.width) * std::size_t(c.height), Color{0, 0, 0, 0});
    // Pixels per frame unit, used for both axes: a frame 100 wide painted at 512 pixels gives
    // 5.12.
    const float scale = float(w) / frameWidth;
    for (const Op& op : ops) paint(c, *this, op, scale);
    TextureData t(c.width, c.height, {0, 0, 0, 0});
    for (std::size_t i = 0; i < c.px.size(); ++i) {
        const Color& p = c.px[i];
        // Four bytes per pixel in the same order as the canvas; both have width × height pixels,
        // so the index stays in range.
        std::uint8_t* o = &t.rgba[i * 4];
        o[0] = toByte(p.r);
        o[1] = toByte(p.g);
        o[2] = toByte(p.b);
        o[3] = toByte(p.a);
    }
    return t;
}

// ---- reading the JSON form ------------------------------------------------------------------------

namespace {

using json = nlohmann::ordered_json;

/// Reads fields of one JSON object; the first problem is kept, naming the field.
struct Fields {
    // Both the object and the error are held by reference, so they must outlive this reader.
    const json& o;
    std::string where;
    // Nested readers share this string, so an error deep inside stops the outer loops as well.
    std::string& error;

    bool failed() const { return !error.empty(); }
    // Returns false so that a check can report and return in one statement. Later failures do not
    // replace the first, which is why callers may go on reading: the text stays, for example,
    // "ops[2]: disc: 'radius' is missing".
    bool fail(const std::string& key, const std::string& what) {
        if (error.empty()) error = where + "'" + key + "' " + what;
        return false;
    }
    // Null if the key is absent. A JSON null counts as present and fails the type check that
    // follows. On a value that is not an object the library's find() gives end(), so this returns
    // null there too.
    const json* find(const char* key) const {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }
    bool number(const char* key, float& out, bool required = false) {
        const json* v = find(key);
        // An absent optional field counts as success and leaves `out` at its default; the other
        // readers do the same.
        if (!v) return required ? fail(key, "is missing") : true;
        if (!v->is_number() || !std::isfinite(v->get<double>())) return fail(key, "is not a number");
        out = v->get<float>();
        return true;
    }
    bool positive(const char* key, float& out, bool required = false) {
        if (!number(key, out, required)) return false;
        // Also tests a default left in place, so a field read this way must start above 0 or be
        // required.
        return out > 0 ? true : fail(key, "must be above 0");
    }
    bool whole(const char* key, int& out, int lo, int hi, bool required = false) {
        const json* v = find(key);
        if (!v) return required ? fail(key, "is missing") : true;
        // Compared as long long, before the narrowing to int. A number written as 4.0 is stored as
        // floating point and refused.
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi)
            return fail(key, "must be a whole number in " + std::to_string(lo) + ".." + std::to_string(hi));
        out = int(v->get<long long>());
        return true;
    }
    bool seed(const char* key, std::uint32_t& out, bool required = false) {
        int v = 0;
        if (!whole(key, v, 0, 1 << 30, required)) return false;
        // Without the key v is still 0, so it is copied only when the key is there, which keeps
        // the default.
        if (find(key)) out = std::uint32_t(v);
        return true;
    }
    bool flag(const char* key, bool& out) {
        const json* v = find(key);
        if (!v) return true;
        if (!v->is_boolean()) return fail(key, "is not true or false");
        out = v->get<bool>();
        return true;
    }
    // Reports no error itself, so that pair(), polygons() and the label positions can each word
    // their own.
    static bool pairOf(const json& v, Vec2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>()};
        return std::isfinite(out.x) && std::isfinite(out.y);
    }
    bool pair(const char* key, Vec2& out, bool required = false) {
        const json* v = find(key);
        if (!v) return required ? fail(key, "is missing") : true;
        return pairOf(*v, out) ? true : fail(key, "is not a pair of numbers");
    }
    bool colour(const char* key, Color& out, bool required = false) {
        const json* v = find(key);
        if (!v) return required ? fail(key, "is missing") : true;
        if (v->is_string()) {
            const std::string s = v->get<std::string>();
            // The digits are checked before std::stoul, which would throw on text without digits
            // and stop quietly at a bad one. "#FF8000" reaches rgb() as 0xFF8000.
            if (s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                out = rgb(unsigned(std::stoul(s.substr(1), nullptr, 16)));
                return true;
            }
        } else if (v->is_array() && (v->size() == 3 || v->size() == 4) &&
                   std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); })) {
            // Three numbers mean an opaque colour. The channels are not limited to 0..1 here.
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
            return true;
        }
        return fail(key, "is not a colour (\"#RRGGBB\" or [r, g, b, a])");
    }
    // Appends as it reads, so a failure leaves a partial list; that does no harm because parse()
    // then returns no recipe.
    bool polygons(const char* key, std::vector<std::vector<Vec2>>& out) {
        const json* v = find(key);
        if (!v) return fail(key, "is missing");
        if (!v->is_array() || v->empty()) return fail(key, "is not a list of polygons");
        for (const json& poly : *v) {
            if (!poly.is_array() || poly.size() < 3) return fail(key, "holds a polygon of fewer than 3 points");
            std::vector<Vec2> pts;
            for (const json& p : poly) {
                Vec2 q;
                if (!pairOf(p, q)) return fail(key, "holds a point that is not a pair of numbers");
                pts.push_back(q);
            }
            out.push_back(std::move(pts));
        }
        return true;
    }
};

// The key "hash" picks the kind; without it the term is noise and needs its scale, period, octaves
// and seed. The reads go on after a failure, as the first error is kept.
bool parseTerm(const json& j, TextureRecipe::Term& t, const std::string& where, std::string& error) {
    if (!j.is_object()) {
        error = where + "is not an object";
        return false;
    }
    Fields f{j, where, error};
    if (f.find("hash")) {
        t.kind = TextureRecipe::Term::Kind::Hash;
        f.seed("hash", t.seed, true);
    } else {
        t.kind = TextureRecipe::Term::Kind::Noise;
        f.pair("noise", t.scale, true);
        f.whole("period", t.period, 1, 4096, true);
        f.whole("octaves", t.octaves, 1, 8, true);
        f.seed("seed", t.seed, true);
        f.flag("atPixelCentre", t.atPixelCentre);
    }
    if (f.find("smooth")) {
        t.smooth = true;
        f.pair("smooth", t.smoothEdges);
        // Equal edges would make smoothstep() divide by zero.
        if (!f.failed() && !(t.smoothEdges.y > t.smoothEdges.x)) f.fail("smooth", "must rise ([low, high])");
    }
    f.number("weight", t.weight);
    f.number("offset", t.offset);
    f.number("gain", t.gain);
    return !f.failed();
}

bool parseTerms(Fields& f, const char* key, std::vector<TextureRecipe::Term>& out) {
    const json* v = f.find(key);
    // An absent list is fine: sum() then gives only the base.
    if (!v) return true;
    if (!v->is_array()) return f.fail(key, "is not a list");
    for (std::size_t i = 0; i < v->size(); ++i) {
        TextureRecipe::Term t;
        if (!parseTerm((*v)[i], t, f.where + key + "[" + std::to_string(i) + "]: ", f.error)) return false;
        out.push_back(t);
    }
    return true;
}

bool parseShape(const json& j, TextureRecipe::Op::Shape& s, const std::string& where, std::string& error) {
    using Kind = TextureRecipe::Op::Shape::Kind;
    // contains() has to come before j["shape"], because [] on a const object with a missing key is
    // undefined.
    if (!j.is_object() || !j.contains("shape") || !j["shape"].is_string()) {
        error = where + "has no 'shape' (\"roundedRect\", \"rect\" or \"ellipse\")";
        return false;
    }
    Fields f{j, where, error};
    const std::string kind = j["shape"].get<std::string>();
    if (kind == "roundedRect" || kind == "rect") {
        s.kind = kind == "rect" ? Kind::Rect : Kind::RoundedRect;
        f.number("centreX", s.centre.x, true);
        f.positive("halfWidth", s.radii.x, true);
        f.number("top", s.top, true);
        // A rounded rectangle needs a corner and a plain one a depth, the one value each uses to
        // give its inner distance.
        if (s.kind == Kind::RoundedRect) f.positive("corner", s.corner, true);
        else f.positive("depth", s.depth, true);
    } else if (kind == "ellipse") {
        s.kind = Kind::Ellipse;
        f.pair("centre", s.centre, true);
        f.pair("radii", s.radii, true);
        // shapeInside() divides by both radii.
        if (!f.failed() && !(s.radii.x > 0 && s.radii.y > 0)) f.fail("radii", "must be above 0");
    } else {
        return f.fail("shape", "is not \"roundedRect\", \"rect\" or \"ellipse\"");
    }
    return !f.failed();
}

bool parseOp(const json& j, TextureRecipe::Op& op, const std::string& where, std::string& error) {
    using Kind = TextureRecipe::Op::Kind;
    // A new operation needs an entry here, a case in the switch below and one in paint().
    static const std::pair<const char*, Kind> kinds[] = {
        {"fill", Kind::Fill},         {"disc", Kind::Disc},         {"ring", Kind::Ring},
        {"polygons", Kind::Polygons}, {"outline", Kind::Outline},   {"shapes", Kind::Shapes},
        {"mix", Kind::Mix},           {"multiply", Kind::Multiply}, {"grey", Kind::Grey},
        {"grain", Kind::Grain},       {"boards", Kind::Boards},     {"stones", Kind::Stones},
        {"hole", Kind::Hole},         {"label", Kind::Label},
    };
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string()) {
        error = where + "has no 'op'";
        return false;
    }
    const std::string name = j["op"].get<std::string>();
    const auto* k = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& e) { return name == e.first; });
    if (k == std::end(kinds)) {
        error = where + "'op' \"" + name + "\" is not a known operation";
        return false;
    }
    op.kind = k->second;
    // The operation's name joins the prefix, so errors read like "ops[0]: fill: 'colour' is
    // missing".
    Fields f{j, where + name + ": ", error};
    if (const json* w = f.find("where")) {
        if (w->is_string() && *w == "painted") op.where = TextureRecipe::Where::Painted;
        else if (!(w->is_string() && *w == "everywhere")) f.fail("where", "is not \"everywhere\" or \"painted\"");
    }
    // The cases read field after field without testing each result; the return at the end looks at
    // the shared error.
    switch (op.kind) {
        case Kind::Fill: f.colour("colour", op.colour, true); break;
        case Kind::Disc:
        case Kind::Ring:
            f.colour("colour", op.colour, true);
            f.pair("centre", op.centre, true);
            f.positive("radius", op.radius, true);
            if (op.kind == Kind::Ring) {
                f.positive("width", op.width, true);
                f.number("minPixels", op.minPixels);
            }
            break;
        case Kind::Polygons:
            f.colour("colour", op.colour, true);
            f.polygons("polygons", op.polygons);
            break;
        case Kind::Outline:
            f.colour("colour", op.colour, true);
            f.polygons("polygons", op.polygons);
            f.positive("width", op.width, true);
            f.pair("dash", op.dash);
            f.number("dashOffset", op.dashOffset);
            // A period of 0 stays allowed and means a solid line.
            if (!f.failed() && op.dash.x < 0) f.fail("dash", "has a negative period");
            break;
        case Kind::Shapes: {
            f.colour("colour", op.colour, true);
            const json* v = f.find("shapes");
            if (!v || !v->is_array() || v->empty()) {
                f.fail("shapes", "is not a list of shapes");
                break;
            }
            // Stops at the first bad shape, as parseShape() writes to the same error.
            for (std::size_t i = 0; i < v->size() && !f.failed(); ++i) {
                TextureRecipe::Op::Shape s;
                if (parseShape((*v)[i], s, f.where + "shapes[" + std::to_string(i) + "]: ", error)) op.shapes.push_back(s);
            }
            break;
        }
        case Kind::Mix:
            f.colour("colour", op.colour, true);
            parseTerms(f, "terms", op.terms);
            break;
        case Kind::Multiply:
            f.number("base", op.base, true);
            parseTerms(f, "terms", op.terms);
            break;
        case Kind::Grey:
            f.number("base", op.base, true);
            parseTerms(f, "terms", op.terms);
            f.colour("tint", op.tint);
            if (f.find("speckle")) {
                const json& s = j["speckle"];
                Fields g{s, f.where + "speckle: ", error};
                if (!s.is_object()) f.fail("speckle", "is not an object");
                // If speckle is not an object these reads find nothing and fail too, but the error
                // above was first and stays.
                g.seed("seed", op.seed, true);
                g.number("above", op.speckleAbove, true);
                g.number("factor", op.speckleFactor, true);
                // paint() takes a value up to 1 as the sign that speckles are on, so a given one
                // has to stay in 0..1.
                if (!f.failed() && !(op.speckleAbove >= 0 && op.speckleAbove <= 1)) g.fail("above", "must be in 0..1");
            }
            break;
        case Kind::Grain: {
            f.colour("colour", op.colour, true);
            f.colour("colour2", op.colour2, true);
            f.whole("boards", op.count, 1, 1024, true);
            f.positive("rings", op.rings, true);
            f.pair("weights", op.weights, true);
            for (const char* key : {"warp", "fine"}) {
                if (f.failed()) break;
                const json* v = f.find(key);
                if (!v) {
                    f.fail(key, "is missing");
                    break;
                }
                // The key's first letter chooses the target: 'w' for the warp, otherwise the fine
                // noise.
                parseTerm(*v, key[0] == 'w' ? op.warp : op.fine, f.where + key + ": ", error);
                // paint() passes their scale, period and octaves straight to tileableNoise(), and
                // a hash term does not read those fields.
                if (!f.failed() && (key[0] == 'w' ? op.warp : op.fine).kind != TextureRecipe::Term::Kind::Noise)
                    f.fail(key, "must be a noise");
            }
            break;
        }
        case Kind::Boards:
            f.whole("boards", op.count, 1, 1024, true);
            f.pair("brightness", op.brightness, true);
            f.seed("seed", op.seed, true);
            f.pair("seams", op.seams, true);
            f.number("seamShade", op.seamShade, true);
            break;
        case Kind::Stones: {
            f.whole("cells", op.count, 1, 4096, true);
            // Three seeds, so that the stones' layout, tone and grain can be varied apart from
            // each other.
            f.seed("seed", op.seed, true);
            f.pair("tone", op.brightness, true);
            f.seed("toneSeed", op.seed2, true);
            f.pair("shade", op.shade, true);
            // Used as the upper edge of a smoothstep from 0, so it has to be above 0.
            f.positive("gap", op.gap, true);
            f.number("floor", op.floor, true);
            f.pair("grain", op.grain, true);
            f.seed("grainSeed", op.seed3, true);
            f.colour("tint", op.tint);
            break;
        }
        case Kind::Hole: {
            f.colour("colour", op.colour, true);
            f.colour("rim", op.colour2, true);
            f.pair("centre", op.centre, true);
            // paint() divides distances by the radius.
            f.positive("radius", op.radius, true);
            // The hole's size is kept in `width`, as a fraction of the radius.
            f.positive("inner", op.width, true);
            f.positive("sharpness", op.sharpness, true);
            f.positive("halo", op.haloRadius, true);
            f.number("haloRaggedness", op.haloRaggedness, true);
            f.positive("haloSharpness", op.haloSharpness, true);
            f.number("haloOpacity", op.haloOpacity, true);
            const json* v = f.find("ragged");
            // Without waves the hole is round.
            if (v && !f.failed()) {
                if (!v->is_array()) {
                    f.fail("ragged", "is not a list of [amplitude, frequency, phase]");
                    break;
                }
                for (const json& w : *v) {
                    if (!w.is_array() || w.size() != 3 || !std::all_of(w.begin(), w.end(), [](const json& e) { return e.is_number(); })) {
                        f.fail("ragged", "is not a list of [amplitude, frequency, phase]");
                        break;
                    }
                    op.waves.push_back({w[0].get<float>(), w[1].get<float>(), w[2].get<float>()});
                }
            }
            break;
        }
        case Kind::Label: {
            f.colour("colour", op.colour, true);
            const json* t = f.find("text");
            if (!t || !t->is_string() || t->get<std::string>().empty()) {
                f.fail("text", "is not a non-empty text");
                break;
            }
            op.text = t->get<std::string>();
            // Checked here because printText() would leave an unknown character blank without a
            // word.
            for (char ch : op.text)
                if (!glyphOf(ch)) f.fail("text", std::string("has '") + ch + "', which the label font lacks (0-9, A-D)");
            f.positive("cell", op.width, true);
            f.number("minPixels", op.minPixels);
            f.positive("cellScale", op.cellScale);
            const json* at = f.find("at");
            if (!at || !at->is_array() || at->empty()) {
                f.fail("at", "is not a list of positions");
                break;
            }
            for (const json& p : *at) {
                Vec2 q;
                if (!Fields::pairOf(p, q)) {
                    f.fail("at", "holds a position that is not a pair of numbers");
                    break;
                }
                op.at.push_back(q);
            }
            break;
        }
    }
    return !f.failed();
}

}  // namespace

// Reads a whole recipe, or fails with the first problem found. Keys it does not ask for are
// ignored, so a misspelt optional field keeps its default without an error.
Result<TextureRecipe> TextureRecipe::parse(const json& j) {
    if (!j.is_object()) return Status::failure("is not an object");
    std::string error;
    TextureRecipe r;
    Fields f{j, "", error};
    f.whole("width", r.width, 1, 4096, true);
    f.positive("heightPerWidth", r.heightPerWidth);
    if (const json* frame = f.find("frame")) {
        if (!frame->is_object()) {
            f.fail("frame", "is not an object");
        } else {
            Fields g{*frame, "frame: ", error};
            // build() divides by the frame's width, so it must be above 0.
            g.positive("width", r.frameWidth);
            g.pair("origin", r.frameOrigin);
        }
    }
    f.flag("repeat", r.options.repeat);
    f.flag("mipmaps", r.options.mipmaps);
    f.flag("nearest", r.options.nearest);
    f.flag("anisotropic", r.options.anisotropic);
    const json* ops = f.find("ops");
    // After this, `ops` can be null only if an error is set; the loop below tests for the error
    // before it touches `ops`.
    if (!f.failed() && (!ops || !ops->is_array() || ops->empty())) f.fail("ops", "is not a list of operations");
    for (std::size_t i = 0; !f.failed() && i < ops->size(); ++i) {
        Op op;
        if (parseOp((*ops)[i], op, "ops[" + std::to_string(i) + "]: ", error)) r.ops.push_back(std::move(op));
    }
    if (f.failed()) return Status::failure(error);
    // Truncates as build() does: 3 × 0.3 = 0.9 gives height 0 and is refused, while 512 × 0.5
    // gives 256. It comes after the error check, so both factors are known to be good.
    if (int(float(r.width) * r.heightPerWidth) < 1 || float(r.width) * r.heightPerWidth > 4096)
        return Status::failure("'heightPerWidth' gives a height outside 1..4096");
    return r;
}

}  // namespace tarvex::render
