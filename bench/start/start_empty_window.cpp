// Opens a window the way the game does (same size, same OpenGL context) and presents one frame:
// the baseline the game's first frame is measured against (scripts/bench.sh runs both side by
// side). Prints "start_ms=T", the milliseconds from main to that present.
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/window/window.h"

using namespace tarvex;

int main() {
    const auto started = std::chrono::steady_clock::now();
    auto w = window::Window::create({"Tarvex Range", 1280, 720, true, false, true, false});
    if (!w) {
        std::fprintf(stderr, "start_empty_window: cannot open a window: %s\n", w.error().c_str());
        return 1;
    }
    std::vector<window::WindowEvent> events;
    (*w)->pollEvents(events);
    (*w)->swap();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::printf("start_ms=%.1f\n", ms);
    return 0;
}
