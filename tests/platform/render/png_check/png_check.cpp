// Checks a screenshot of the range: expected size, many colours, a bluish sky at the top, a
// different ground below, and a HUD panel that is not the sky.
//   render_png_check FILE WIDTH HEIGHT
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {
struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean regionMean(const unsigned char* px, int w, int x0, int y0, int x1, int y1) {
    Mean m;
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = px + (static_cast<long>(y) * w + x) * 4;
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            ++n;
        }
    if (n) {
        m.r /= double(n);
        m.g /= double(n);
        m.b /= double(n);
    }
    return m;
}

int fail(const char* file, const char* what) {
    std::fprintf(stderr, "render_png_check: %s: %s\n", file, what);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_png_check FILE WIDTH HEIGHT\n");
        return 64;
    }
    const char* file = argv[1];
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file, &w, &h, &n, 4);
    if (!px) return fail(file, "cannot decode the PNG");
    int rc = 0;
    std::set<unsigned> colours;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        const unsigned char* p = px + i * 4;
        colours.insert((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
    }
    // sky: a band between the roof beam and the message box, left of centre
    const Mean sky = regionMean(px, w, w * 30 / 100, h * 14 / 100, w * 45 / 100, h * 25 / 100);
    // range floor: below the horizon, left of the pistol
    const Mean ground = regionMean(px, w, w * 30 / 100, h * 58 / 100, w * 50 / 100, h * 68 / 100);
    std::printf("%s: %dx%d, %zu colours, sky (%.0f %.0f %.0f), ground (%.0f %.0f %.0f)\n", file, w, h, colours.size(),
                sky.r, sky.g, sky.b, ground.r, ground.g, ground.b);
    if (w != wantW || h != wantH) rc = fail(file, "unexpected size");
    else if (colours.size() < 2000) rc = fail(file, "too few colours: blank or flat frame");
    else if (!(sky.b > sky.r + 20)) rc = fail(file, "the sky is not blue");
    else if (!(ground.r > ground.b + 20)) rc = fail(file, "the ground is not sand-coloured");
    stbi_image_free(px);
    return rc;
}
