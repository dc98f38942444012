// Opens a window, draws the outdoor range for a number of frames, optionally writes a screenshot.
//   render-demo --frames N --screenshot out.png [--width W --height H --scale K]
//               [--shadow-quality 0..4] [--aa 0..3] [--hidden]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/window/window.h"
#include "range_demo_scene.h"

using namespace tarvex;

namespace {
// Returns 64 so that main can return the call directly. The same status ends a run with a bad
// value, while 2 means that window, renderer or UI could not be made and 1 that the screenshot
// failed.
int usage() {
    std::fprintf(stderr,
                 "usage: render-demo [--frames N] [--screenshot out.png] [--width W] [--height H] [--scale K]\n"
                 "                   [--shadow-quality 0..4] [--aa 0..3] [--hidden]\n");
    return 64;
}

// The number has to reach the end of the text and lie within lo to hi, both included. "12x" is
// refused because strtol stops at the x. On refusal out keeps its old value, so the caller's
// default is not disturbed.
bool intArg(const char* text, int lo, int hi, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    out = int(v);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    int frames = 120, width = 1280, height = 720, scale = 1, shadowQuality = 1, aa = 1;
    bool hidden = false;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches none of the branches below and ends
        // in usage(), so argv is not read past its end.
        const bool hasValue = i + 1 < argc;
        bool ok = true;
        if (a == "--frames" && hasValue) ok = intArg(argv[++i], 1, 1000000, frames);
        else if (a == "--width" && hasValue) ok = intArg(argv[++i], 64, 8192, width);
        else if (a == "--height" && hasValue) ok = intArg(argv[++i], 64, 8192, height);
        else if (a == "--scale" && hasValue) ok = intArg(argv[++i], 1, 8, scale);
        else if (a == "--shadow-quality" && hasValue) ok = intArg(argv[++i], 0, 4, shadowQuality);
        else if (a == "--aa" && hasValue) ok = intArg(argv[++i], 0, 3, aa);
        else if (a == "--screenshot" && hasValue) screenshot = argv[++i];
        else if (a == "--hidden") hidden = true;
        else return usage();
        // The index already points at the value here, but a still holds the option's name for the
        // message.
        if (!ok) {
            std::fprintf(stderr, "render-demo: bad value for %s\n", a.c_str());
            return 64;
        }
    }

    window::WindowConfig config;
    config.title = "Tarvex Range — render demo";
    config.width = width;
    config.height = height;
    config.resizable = true;
    config.hidden = hidden;
    // The order is fixed: the renderer is made on the window, and the UI drawing on both. Being
    // locals, they are destroyed in reverse, each before what it was made from.
    auto win = window::Window::create(config);
    if (!win) {
        std::fprintf(stderr, "render-demo: %s\n", win.error().c_str());
        return 2;
    }
    auto rend = render::Renderer::create(**win);
    if (!rend) {
        std::fprintf(stderr, "render-demo: %s\n", rend.error().c_str());
        return 2;
    }
    auto ui = render::UiDraw::create(**win, **rend);
    if (!ui) {
        std::fprintf(stderr, "render-demo: %s\n", ui.error().c_str());
        return 2;
    }
    render::Renderer& renderer = **rend;
    renderer.setShadowQuality(shadowQuality);
    renderer.setAntiAliasing(aa);
    {
        // The scene hands its meshes and render texture back to the renderer in its destructor.
        // The enclosing block ends its life while the renderer still exists.
        demo::RangeDemoScene range(renderer);
        std::vector<window::WindowEvent> events;
        double worst = 0, total = 0;
        int drawn = 0;
        double last = (*win)->seconds();
        for (int f = 0; f < frames; ++f) {
            (*win)->pollEvents(events);
            if ((*win)->quitRequested()) break;
            // Only the last planned frame is captured, for instance f = 119 of 120. Closing the
            // window earlier leaves no capture, which is reported after the loop.
            const bool capture = !screenshot.empty() && f == frames - 1;
            if (capture) renderer.requestCapture(scale);
            // A fixed step rather than the measured time, so frame N shows the particles at the
            // same age on a fast or a slow machine.
            range.update(1.0f / 60);
            renderer.beginFrame();
            range.render(renderer);
            (*ui)->beginFrame();
            range.drawHud(**ui, float((*win)->width()), float((*win)->height()));
            (*ui)->endFrame();
            renderer.endFrame();
            (*win)->swap();
            // Taken after the swap, so an interval runs from one swap to the next and covers event
            // polling, drawing and any wait in the swap. The first one starts just before the
            // loop.
            const double now = (*win)->seconds();
            worst = std::max(worst, now - last);
            total += now - last;
            last = now;
            ++drawn;
        }
        const auto& st = renderer.stats();
        // The times are in seconds and printed in milliseconds: 120 frames in 2 s give
        // avg_ms=16.67. drawn is 0 when the window is closed before the first frame, and the test
        // avoids dividing by it.
        std::printf("frames=%d avg_ms=%.2f max_ms=%.2f draw_calls=%d triangles=%d\n", drawn,
                    drawn ? total / drawn * 1000 : 0.0, worst * 1000, st.drawCalls, st.triangles);
        if (!screenshot.empty()) {
            const render::TextureData* image = renderer.capturedImage();
            // With no image nothing is written and success only fills the variable. The check on
            // image below still makes the run fail, and picks the message that fits.
            const Status written = image ? render::writePng(*image, screenshot) : Status::success();
            if (!image || !written) {
                std::fprintf(stderr, "render-demo: %s\n", image ? written.error().c_str() : "no frame was captured");
                return 1;
            }
            std::printf("screenshot=%s size=%dx%d\n", screenshot.c_str(), image->width, image->height);
        }
    }
    return 0;
}
