/*
 * Paints textures pixel by pixel: targets, ground and material surfaces, a bullet hole and a soft
 * particle sprite. The make functions create a TextureData, work out a pixel's colour from
 * distances, hashes or noise, and store it with set, which clamps to 0..1 and rounds to bytes.
 * Many shapes get smooth edges by turning a distance in pixels into a coverage. The hashes depend
 * only on integer coordinates and a seed, so they keep no state and need no order of calls. Rows
 * count upwards from the bottom, which the printed text and the silhouettes rely on.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/render/texture_data.h"

namespace tarvex::render {

// Negative sizes become 0 and give an empty picture. The buffer must have its full size before the
// fill, because set writes straight into it.
TextureData::TextureData(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) set(x, y, fill);
}

namespace {
// Clamping comes first so that the conversion stays in range; adding 0.5 rounds to the nearest
// step, so 0.5 becomes 128 and 1 stays 255.
std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Needs a and b to differ, as their difference is the divisor. The curve is flat at both ends, so
// blends built on it show no crease.
float smoothstep(float a, float b, float x) {
    const float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // The products are meant to wrap; unsigned arithmetic defines that, while signed integers
    // would not.
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// Keeps 24 bits, which a float holds exactly; the result covers 0 to 1 with both ends included.
float hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) { return float(hash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF); }

// % keeps the sign of its left side, so -1 % 16 is -1; adding the period and reducing again gives
// 15. The period must be positive.
int wrap(int v, int period) { return ((v % period) + period) % period; }

float valueNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return hash01(std::uint32_t(wrap(i, period)), std::uint32_t(wrap(j, period)), seed); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

/// Distance to the nearest of one random point per cell (tiles with `period` cells).
float cellNoise(float x, float y, int period, std::uint32_t seed, float* secondOut = nullptr) {
    const int cx = int(std::floor(x)), cy = int(std::floor(y));
    // Start value above any distance found below: a point in the 3 × 3 cells around the sample is
    // less than 3 away.
    float best = 9, second = 9;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The hash uses the wrapped cell but the point is placed in the unwrapped one. With a
            // period of 16, cell 16 gets the same offsets as cell 0 yet lies at 16, which makes
            // the pattern join at the border.
            const auto hx = std::uint32_t(wrap(gx, period)), hy = std::uint32_t(wrap(gy, period));
            const float px = float(gx) + hash01(hx, hy, seed), py = float(gy) + hash01(hx, hy, seed + 7);
            const float d = std::hypot(px - x, py - y);
            if (d < best) {
                // The old nearest becomes the second nearest, so it has to be saved before `best`
                // is overwritten.
                second = best;
                best = d;
            } else if (d < second) {
                second = d;
            }
        }
    if (secondOut) *secondOut = second;
    return best;
}

// 5x7 glyphs, rows top first, bit 4 = leftmost column.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
};

/// Prints `text` centred on (cx, cy) (pixels, y up) with glyph cells of `cell` pixels.
void printText(TextureData& t, std::string_view text, float cx, float cy, float cell, Color c) {
    // A character takes 6 cells, 5 for the glyph and 1 for the gap, and the gap after the last one
    // is taken off: one character is 5 cells wide, two are 11.
    const float w = float(text.size()) * 6 * cell - cell, h = 7 * cell;
    const float left = cx - w * 0.5f, top = cy + h * 0.5f;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const Glyph* g = nullptr;
        for (const Glyph& gl : kGlyphs)
            if (gl.c == text[k]) g = &gl;
        // A character without a glyph draws nothing but still takes its space, because the
        // position comes from k.
        if (!g) continue;
        const float gx = left + float(k) * 6 * cell;
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 5; ++col) {
                if (!(g->rows[std::size_t(r)] & (0x10 >> col))) continue;
                const float x0 = gx + float(col) * cell, y1 = top - float(r) * cell;
                // The pixel range is rounded outwards and may include pixels the cell does not
                // touch; their coverage is 0 and they are dropped below. A cell from x = 2.25 to
                // 3.75 covers 0.75 of pixel 2 and 0.75 of pixel 3, which keeps text smooth at
                // fractional cell sizes.
                for (int y = int(std::floor(y1 - cell)); y <= int(std::ceil(y1)); ++y)
                    for (int x = int(std::floor(x0)); x <= int(std::ceil(x0 + cell)); ++x) {
                        if (x < 0 || y < 0 || x >= t.width || y >= t.height) continue;
                        // coverage of the pixel square by the cell (box filter)
                        const float ox = std::max(0.0f, std::min(float(x + 1), x0 + cell) - std::max(float(x), x0));
                        const float oy = std::max(0.0f, std::min(float(y + 1), y1) - std::max(float(y), y1 - cell));
                        if (ox * oy > 0) t.blend(x, y, c, ox * oy);
                    }
            }
    }
}

/// Inside test for a convex or concave polygon (even-odd rule).
bool insidePolygon(const Vec2* p, int n, float x, float y) {
    bool in = false;
    // Each edge runs from the previous vertex j to i, beginning with the closing edge. The first
    // test passes only when the ends lie on different sides of y, so the division never meets a
    // horizontal edge, and a vertex exactly at y is not counted twice.
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
    return in;
}

float segmentDistance(Vec2 a, Vec2 b, float x, float y) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // t is the nearest point along the segment, clamped to its ends. The floor on the squared
    // length covers a segment of zero length, which then counts as the point a.
    const float t = clamp01(((x - a.x) * dx + (y - a.y) * dy) / std::max(dx * dx + dy * dy, 1e-12f));
    return std::hypot(a.x + dx * t - x, a.y + dy * t - y);
}

// Distance to the outline, positive both inside and outside; use insidePolygon to tell the sides
// apart.
float polygonEdgeDistance(const Vec2* p, int n, float x, float y) {
    float d = 1e9f;
    for (int i = 0, j = n - 1; i < n; j = i++) d = std::min(d, segmentDistance(p[j], p[i], x, y));
    return d;
}

// Unlike lerp, this clamps t, so callers can pass sums that leave 0..1.
Color mix(Color a, Color b, float t) { return lerp(a, b, clamp01(t)); }
// Alpha is kept. Channels may go above 1 here; set clamps them when the pixel is stored.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void TextureData::set(int x, int y, Color c) {
    // Pixels outside are ignored, so drawing code may run over the border.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color TextureData::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
}

// Colour moves towards c by its alpha times the coverage, and alpha only grows: 0.5 under a
// half-covering opaque colour becomes 0.75. The result is rounded to bytes on each call, so many
// faint layers lose precision. Outside the picture, get returns zeros and set drops the write.
void TextureData::blend(int x, int y, Color c, float coverage) {
    const Color d = get(x, y);
    const float a = clamp01(c.a * coverage);
    set(x, y, {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, d.a + (1 - d.a) * a});
}

// Maps the source window (x0, y0)-(x1, y1), in source pixels, onto a w × h picture with bilinear
// filtering. The window may reach past the source, and swapped limits mirror the picture.
TextureData resampled(const TextureData& src, float x0, float y0, float x1, float y1, int w, int h, Color outside) {
    TextureData out(w, h, outside);
    if (!src.valid() || !out.valid()) return out;
    const float sx = (x1 - x0) / float(w), sy = (y1 - y0) / float(h);
    // a texel outside the picture reads as `outside`, so the picture's edge blends into it
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= src.width || y >= src.height ? outside : src.get(x, y); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Adding 0.5 takes the centre of the output pixel, and subtracting 0.5 goes back to
            // texel centres. Shrinking 4 pixels to 2 gives sx = 2 and u = 0.5 for x = 0, an even
            // mix of texels 0 and 1; at equal size u is x and pixels are copied unchanged.
            const float u = x0 + (float(x) + 0.5f) * sx - 0.5f, v = y0 + (float(y) + 0.5f) * sy - 0.5f;
            const int iu = int(std::floor(u)), iv = int(std::floor(v));
            const float fu = u - float(iu), fv = v - float(iv);
            out.set(x, y, lerp(lerp(at(iu, iv), at(iu + 1, iv), fu), lerp(at(iu, iv + 1), at(iu + 1, iv + 1), fu), fv));
        }
    return out;
}

TextureData makeBullseyeTexture(int size) {
    // The printed zones are the scoring zones of the paper target (targets/paper_bullseye), as
    // radii over the face's side: Bullseye 0.023 m, Yellow 0.046 m, Black 0.092 m and Outer 0.23 m
    // on a 0.5 m face. Card outside the outer line scores nothing.
    const float c = float(size) * 0.5f;
    const float rBull = float(size) * 0.046f, rYellow = float(size) * 0.092f;
    const float rBlack = float(size) * 0.184f, rOuter = float(size) * 0.46f;
    // Line width in pixels: 2 at size 600, and never below 1 so that small pictures keep their
    // lines.
    const float line = std::max(1.0f, float(size) / 300.0f);
    const Color card = rgb(0xD8CCAE), paper = rgb(0xF6F4EC), ink = rgb(0x141414);
    const Color yellow = rgb(0xF2C12E), red = rgb(0xC4262E);
    TextureData t(size, size, card);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
            const float fibre = tileableNoise(float(x) / float(size) * 32, float(y) / float(size) * 32, 32, 2, 11);
            // zone fills, inside out, each edge anti-aliased over a pixel
            auto inside = [&](float r) { return clamp01(r - d + 0.5f); };
            // The largest disc is painted first and smaller ones cover it, so these four lines
            // must keep their order. The coverage is 0.5 where d equals r, 1 half a pixel further
            // in and 0 half a pixel further out.
            Color col = mix(card, paper, inside(rOuter));
            col = mix(col, ink, inside(rBlack));
            col = mix(col, yellow, inside(rYellow));
            col = mix(col, red, inside(rBull));
            // printed edge lines: the outer line in ink, the bull's and yellow's in ink too
            for (float r : {rOuter, rYellow, rBull}) col = mix(col, ink, clamp01(line * 0.5f - std::abs(d - r) + 0.5f));
            t.set(x, y, scaled(col, 0.97f + 0.04f * fibre));
        }
    // the points of each ring on the four axes: 3 on the yellow, 2 on the black, 1 on the outer
    struct Label { const char* text; float r, width; Color colour; };
    const Label labels[] = {{"3", (rBull + rYellow) * 0.5f, rYellow - rBull, ink},
                            {"2", (rYellow + rBlack) * 0.5f, rBlack - rYellow, paper},
                            {"1", (rBlack + rOuter) * 0.5f, rOuter - rBlack, ink}};
    for (const Label& l : labels) {
        // A glyph is 7 cells high, so width / 14 fills half the band. At size 500 the yellow band
        // is 23 wide and the cell is 1.64; the outer band, 138 wide, is held to the general limit
        // of 3.33.
        const float cell = std::max(1.0f, std::min(l.width / 14.0f, float(size) / 150.0f));
        printText(t, l.text, c - l.r, c, cell, l.colour);
        printText(t, l.text, c + l.r, c, cell, l.colour);
        printText(t, l.text, c, c + l.r, cell, l.colour);
        printText(t, l.text, c, c - l.r, cell, l.colour);
    }
    return t;
}

TextureData makeIpscTexture(int width) {
    // Keeps the 46 to 69 proportion of the outline, so a single scale serves both axes.
    const int height = width * 3 / 2;
    TextureData t(width, height, {0, 0, 0, 0});
    // outline in centimetres: 46 wide, 69 high, x from -23 to 23, y from 0 up
    const Vec2 body[] = {{-15, 0}, {15, 0}, {23, 8}, {23, 42}, {13, 51}, {-13, 51}, {-23, 42}, {-23, 8}};
    // The neck overlaps the body, which ends at 51, and the head, which begins at 53, so the three
    // shapes join without a gap.
    const Vec2 neck[] = {{-5, 50}, {5, 50}, {5, 54}, {-5, 54}};
    const Vec2 head[] = {{-5.5f, 53}, {5.5f, 53}, {7.5f, 55}, {7.5f, 66}, {5.5f, 68}, {-5.5f, 68}, {-7.5f, 66}, {-7.5f, 55}};
    const Vec2 cZone[] = {{-8, 14}, {8, 14}, {12, 18}, {12, 42}, {8, 46}, {-8, 46}, {-12, 42}, {-12, 18}};
    const Vec2 aZone[] = {{-7, 24}, {7, 24}, {7, 43}, {-7, 43}};
    const Vec2 aHead[] = {{-4, 60}, {4, 60}, {4, 65}, {-4, 65}};
    const float scale = float(width) / 46.0f;
    const Color card = rgb(0xC9A66B), lineCol = rgb(0x6E5030);
    // Measured to each side of the zone outline, so a printed line is about 0.7 cm wide.
    const float lineW = 0.35f;  // cm
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixel centre to centimetres, with x = 0 on the middle line and y = 0 at the bottom
            // edge.
            const float px = (float(x) + 0.5f) / scale - 23, py = (float(y) + 0.5f) / scale;
            const bool in = insidePolygon(body, 8, px, py) || insidePolygon(neck, 4, px, py) || insidePolygon(head, 8, px, py);
            if (!in) continue;
            const float n = tileableNoise(float(x) / float(width) * 16, float(y) / float(height) * 24, 16, 3, 5);
            Color col = scaled(card, 0.9f + 0.15f * n);
            float d = std::min({polygonEdgeDistance(cZone, 8, px, py), polygonEdgeDistance(aZone, 4, px, py),
                                polygonEdgeDistance(aHead, 4, px, py)});
            // perforation-style dashes
            const bool dash = std::fmod(px + py + 100.0f, 2.0f) < 1.4f;
            // Along a straight horizontal or vertical edge the dash is 1.4 cm drawn and 0.6 cm
            // open. The 100 added before fmod keeps its argument positive on the left half, where
            // px goes down to -23.
            if (dash) col = mix(col, lineCol, clamp01((lineW - d) * scale + 0.5f));
            col.a = 1;
            t.set(x, y, col);
        }
    const float cell = std::max(1.0f, scale * 0.45f);
    // Adding 23 turns centred centimetres back into a distance from the left edge: the C at 9.5 is
    // printed 32.5 cm from it.
    printText(t, "A", (0 + 23) * scale, 40 * scale, cell, lineCol);
    printText(t, "A", (0 + 23) * scale, 62.5f * scale, cell * 0.7f, lineCol);
    printText(t, "C", (9.5f + 23) * scale, 44 * scale, cell, lineCol);
    printText(t, "D", (18 + 23) * scale, 40 * scale, cell, lineCol);
    printText(t, "B", (5.5f + 23) * scale, 56 * scale, cell * 0.6f, lineCol);
    return t;
}

TextureData makeNatoTexture(int size) {
    TextureData t(size, size, {0, 0, 0, 0});
    const float s = float(size);
    const Color green = rgb(0x4B5A2A);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / s, v = (float(y) + 0.5f) / s;
            // torso: rounded shoulders from v 0 to 0.56
            const float shoulderR = 0.18f;
            // torso, neck and head are positive inside the shape and negative outside, in
            // fractions of the picture's side; -1 means clearly outside.
            float torso = -1;
            if (v <= 0.56f) {
                // dx and dy are 0 in the core of the torso and grow only near the sides and the
                // top, so hypot rounds just the two upper corners. At u = 0.5, v = 0.56 dy is 0.18
                // and torso is 0, the top edge.
                const float dx = std::max(0.0f, std::abs(u - 0.5f) - (0.47f - shoulderR));
                const float dy = std::max(0.0f, v - (0.56f - shoulderR));
                torso = shoulderR - std::hypot(dx, dy);
                if (u < 0.03f || u > 0.97f) torso = -1;
            }
            // neck and head
            const float neck = (std::abs(u - 0.5f) < 0.08f && v < 0.64f) ? 0.01f : -1;
            const float hx = (u - 0.5f) / 0.15f, hy = (v - 0.76f) / 0.19f;
            // An ellipse 0.15 wide and 0.19 high to each side of its centre; the factor 0.15 turns
            // the ratio back into a distance, exact sideways and approximate elsewhere.
            const float head = (1 - std::hypot(hx, hy)) * 0.15f;
            // The largest of the three values is the union of the shapes; scaled to pixels, it
            // gives half coverage on the outline.
            const float inside = std::max({torso, neck, head});
            const float cov = clamp01(inside * s + 0.5f);
            if (cov <= 0) continue;
            const float n = tileableNoise(u * 16, v * 16, 16, 3, 9);
            Color col = scaled(green, 0.9f + 0.2f * n);
            // Only alpha carries the soft edge; the colour stays full green there.
            col.a = cov;
            t.set(x, y, col);
        }
    return t;
}

TextureData makeWoodTexture(int size) {
    TextureData t(size, size);
    const Color light = rgb(0xB08350), dark = rgb(0x6F4A26);
    const int planks = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / float(size), v = float(y) / float(size);
            const int plank = int(v * planks);
            // The plank number goes into the seed, so the grain breaks off at a joint instead of
            // running through it.
            const float warp = tileableNoise(u * 4, v * 16, 4, 4, 21 + std::uint32_t(plank)) * 6;
            const float grain = 0.5f + 0.5f * std::sin((v * float(planks) * 9 + warp) * 6.2831853f);
            const float fine = tileableNoise(u * 64, v * 8, 64, 2, 3);
            Color col = mix(light, dark, grain * 0.55f + fine * 0.25f);
            // One brightness per plank, between 0.85 and 1.15.
            col = scaled(col, 0.85f + 0.3f * hash01(std::uint32_t(plank), 0, 77));
            const float inPlank = std::fmod(v * planks, 1.0f);
            // Dark joint made from the first 2 % of a plank and the last 1.5 % of the one below
            // it. At size 512 a plank is 128 pixels, so the joint is about 4 pixels high.
            if (inPlank < 0.02f || inPlank > 0.985f) col = scaled(col, 0.45f);
            t.set(x, y, col);
        }
    return t;
}

TextureData makeBrushedSteelTexture(int size) {
    TextureData t(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / float(size), v = float(y) / float(size);
            // Coordinates run 64 times faster along v than along u, which draws the noise out into
            // long horizontal streaks.
            const float streak = tileableNoise(u * 2, v * 128, 2, 3, 41);
            const float blot = tileableNoise(u * 6, v * 6, 6, 3, 43);
            const float g = 0.55f + 0.25f * streak + 0.1f * blot;
            t.set(x, y, {g * 0.95f, g * 0.97f, g, 1});
        }
    return t;
}

TextureData makeSandTexture(int size) {
    TextureData t(size, size);
    const Color a = rgb(0xC9B07E), b = rgb(0xA88C5A);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / float(size), v = float(y) / float(size);
            const float n = tileableNoise(u * 8, v * 8, 8, 5, 51);
            const float grain = hash01(std::uint32_t(x), std::uint32_t(y), 53);
            // With n and grain both at 1 the weight is 1.05; mix clamps it.
            Color col = mix(a, b, n * 0.8f + grain * 0.25f);
            t.set(x, y, col);
        }
    return t;
}

TextureData makeGrassTexture(int size) {
    TextureData t(size, size);
    const Color a = rgb(0x4E7A2E), b = rgb(0x33561C), dry = rgb(0x8C8A45);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / float(size), v = float(y) / float(size);
            const float patch = tileableNoise(u * 4, v * 4, 4, 4, 61);
            // Four times as many steps across as up makes the spots four times taller than wide,
            // like blades.
            const float blades = tileableNoise(u * 96, v * 24, 96, 2, 63);
            Color col = mix(a, b, blades);
            // Dry colour fades in with the patch noise: at 0.675, halfway between the limits,
            // smoothstep gives 0.5 and the dry share is 0.3. It never passes 0.6, so some green
            // remains.
            col = mix(col, dry, smoothstep(0.55f, 0.8f, patch) * 0.6f);
            col = scaled(col, 0.85f + 0.3f * hash01(std::uint32_t(x), std::uint32_t(y), 65));
            t.set(x, y, col);
        }
    return t;
}

TextureData makeGravelTexture(int size) {
    TextureData t(size, size);
    const int cells = 16;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / float(size) * cells, v = float(y) / float(size) * cells;
            float second = 0;
            const float d = cellNoise(u, v, cells, 71, &second);
            // On a border the two nearest points are equally far away, so the difference is 0
            // there.
            const float edge = second - d;  // small near stone borders
            const int cx = int(std::floor(u)), cy = int(std::floor(v));
            const float tone = 0.45f + 0.3f * hash01(std::uint32_t(wrap(cx, cells)), std::uint32_t(wrap(cy, cells)), 73);
            float g = tone * (0.75f + 0.25f * (1 - d)) * smoothstep(0.0f, 0.12f, edge);
            // Without this floor the gaps between stones would be black, since smoothstep is 0 on
            // a border. The pixel grain below can still take it down to 0.162.
            g = std::max(g, 0.18f);
            g *= 0.9f + 0.2f * hash01(std::uint32_t(x), std::uint32_t(y), 75);
            t.set(x, y, {g * 1.02f, g, g * 0.95f, 1});
        }
    return t;
}

TextureData makeConcreteTexture(int size) {
    TextureData t(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / float(size), v = float(y) / float(size);
            const float n = tileableNoise(u * 8, v * 8, 8, 5, 81);
            float g = 0.6f + 0.18f * (n - 0.5f) * 2;
            // About 1.5 % of pixels, picked one by one, so pores are a pixel wide at any picture
            // size.
            if (hash01(std::uint32_t(x), std::uint32_t(y), 83) > 0.985f) g *= 0.6f;  // pores
            t.set(x, y, {g, g * 0.99f, g * 0.96f, 1});
        }
    return t;
}

TextureData makeBulletHoleTexture(int size) {
    TextureData t(size, size, {0, 0, 0, 0});
    const float c = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float d = std::hypot(dx, dy) / c;  // 0 centre, 1 edge
            const float a = std::atan2(dy, dx);
            // Moves the edge in and out with the angle by at most 0.1. The factors 7 and 13 must
            // be whole numbers, or the outline would jump where atan2 wraps from π to -π.
            const float torn = 0.06f * std::sin(a * 7 + 1.3f) + 0.04f * std::sin(a * 13);
            // The edge fades over two pixels at any size. With the wobble the hole's radius stays
            // between 0.22 and 0.42 of the half side.
            const float hole = clamp01((0.32f + torn - d) * float(size) * 0.25f);
            // A fainter, softer ring, at most 0.55 opaque. It reaches out to 0.75 at most, so the
            // picture's border stays transparent.
            const float ring = clamp01((0.55f + torn * 2 - d) * float(size) * 0.1f) * 0.55f;
            Color col{0.04f, 0.03f, 0.03f, std::max(hole, ring)};
            // Outside the hole the ring takes the lighter grey, and the colour darkens as the
            // hole's coverage rises. Alpha is the same in both colours, so the mix leaves it
            // alone.
            if (hole < 1) col = mix(Color{0.25f, 0.22f, 0.2f, col.a}, col, hole);
            t.set(x, y, col);
        }
    return t;
}

TextureData makeSoftParticleTexture(int size) {
    // White even where fully transparent, so filtering at the edge does not pull in a dark colour.
    TextureData t(size, size, {1, 1, 1, 0});
    const float c = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) / c;
            const float a = clamp01(1 - d);
            // Alpha falls smoothly from 1 at the centre to 0 at the inscribed circle: a quarter of
            // the way out it is 0.84, halfway 0.5. The corners lie beyond the circle and clamp to
            // 0.
            t.set(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    return t;
}

}  // namespace tarvex::render
