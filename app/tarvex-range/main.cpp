// tarvex-range: the game in a window. Opens scene 0 of the scene list (or --scene) and runs the
// frame loop until the window is closed or the game quits.
//
//   tarvex-range [--scene FILE|INDEX] [--width W --height H] [--fullscreen] [--touch]
//                [--input SCRIPT] [--frames N] [--dt SECONDS] [--screenshot FILE] [--loading-screenshot FILE]
//                [--seed S] [--record FILE] [--stats]
// --frames, --dt, --input and the screenshots are for checks: a fixed frame time instead of the
// clock, a scripted player, and a picture of the last frame (and of the loading screen). --record
// FILE writes the play-through (seed, frame steps and input) as an input script when the game ends;
// --input FILE replays it. --stats (and --frames) print the frame times at the end: average, 99th
// percentile and maximum, and the start: milliseconds from the program's start to the scene's first
// frame on screen (start_ms) and to the loading screen's (first_present_ms), shown while the
// textures and the scene are made. F3 shows or hides the same figures on screen: the last frame's
// time, its draw calls and the rounds alive.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/frame_stats.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/world.h"
#include "platform/files/files.h"
#include "platform/graphics/graphics_system.h"
#include "platform/graphics/ui_renderer.h"
#include "platform/graphics/window_input.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/services/services.h"
#include "platform/window/frame_clock.h"
#include "platform/window/window.h"
#include "ballistics/bullet.h"
#include "targets/shot_history.h"
#include "text/loading_screen.h"
#include "text/settings_control.h"
#include "text/string_data_base.h"

using namespace tarvex;

namespace {

struct Options {
    std::string scene, input, screenshot, record, loadingScreenshot;
    int width = 1280, height = 720;
    bool fullscreen = false, stats = false;
    long long frames = -1;
    double dt = 0;
    unsigned long long seed = 0;
};

int usage(const std::string& why) {
    std::fprintf(stderr, "tarvex-range: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: tarvex-range [--scene FILE|INDEX] [--width W --height H] [--fullscreen] [--touch] [--input SCRIPT]\n"
                 "                    [--frames N] [--dt SECONDS] [--screenshot FILE] [--loading-screenshot FILE] [--seed S]\n"
                 "                    [--record FILE] [--stats]\n");
    return 2;
}

// Each numeric option parsed whole and in range, or nothing is set.
template <class T, class N>
bool take(std::optional<N> n, T& out) {
    if (!n) return false;
    out = static_cast<T>(*n);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    // where the start goes, phase by phase: one line in the engine log at the first frame
    std::string startPhases;
    auto lastMark = started;
    auto mark = [&](const char* phase) {
        const auto now = std::chrono::steady_clock::now();
        char part[64];
        std::snprintf(part, sizeof part, "%s%s %.0f", startPhases.empty() ? "" : ", ", phase,
                      std::chrono::duration<double, std::milli>(now - lastMark).count());
        startPhases += part;
        lastMark = now;
    };
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--fullscreen") {
            o.fullscreen = true;
            continue;
        }
        if (a == "--stats") {
            o.stats = true;
            continue;
        }
        if (a == "--touch") {
            // the on-screen touch controls, as on a phone; the free mouse is a finger
            SettingsControl::simulateAndroidRequested = true;
            continue;
        }
        if (i + 1 >= argc) return usage("missing value after " + a);
        const char* v = argv[++i];
        if (a == "--scene") o.scene = v;
        else if (a == "--input") o.input = v;
        else if (a == "--screenshot") o.screenshot = v;
        else if (a == "--record") o.record = v;
        else if (a == "--loading-screenshot") o.loadingScreenshot = v;
        else if (a == "--width" && take(parseWholeNumber(v, 320, 16384), o.width)) {}
        else if (a == "--height" && take(parseWholeNumber(v, 240, 16384), o.height)) {}
        else if (a == "--frames" && take(parseWholeNumber(v, 0, INT_MAX), o.frames)) {}
        else if (a == "--dt" && take(parseFiniteNumber(v, 1e-6, 1), o.dt)) {}
        else if (a == "--seed" && take(parseUnsignedNumber(v), o.seed)) {}
        else return usage("bad option " + a + " " + v);
    }
    bool sceneIsIndex = !o.scene.empty() && o.scene.find_first_not_of("0123456789") == std::string::npos;
    auto sceneIndex = sceneIsIndex ? parseWholeNumber(o.scene, 0, INT_MAX) : std::nullopt;
    if (sceneIsIndex && !sceneIndex) return usage("--scene index is out of range");

    auto win = window::Window::create({"Tarvex Range", o.width, o.height, true, o.fullscreen, true, false});
    if (!win) {
        std::fprintf(stderr, "tarvex-range: cannot open a window: %s\n", win.error().c_str());
        return 1;
    }
    window::Window& window = **win;
    mark("window");
    // the fonts are baked and the textures painted on worker threads while the renderer is made
    // and the scene built (begun before the window, they would slow the driver's loading)
    render::UiDraw::bakeFontsAhead();
    GraphicsSystem::paintTexturesAhead();
    auto rend = render::Renderer::create(window);
    if (!rend) {
        std::fprintf(stderr, "tarvex-range: cannot start the renderer: %s\n", rend.error().c_str());
        return 1;
    }
    render::Renderer& renderer = **rend;
    mark("renderer");
    auto ui = render::UiDraw::create(window, renderer);
    if (!ui) {
        std::fprintf(stderr, "tarvex-range: cannot start the interface drawing: %s\n", ui.error().c_str());
        return 1;
    }
    mark("interface");
    Log::openFile(files::dataDir() / "tarvex.log");
    // what a write cut short by a crash or a kill left beside the saves (the settings store clears its own)
    if (int stale = files::removeStaleTemporariesIn(files::dataDir()))
        Log::info("removed " + std::to_string(stale) + " unfinished temporary file(s) from " + files::dataDir().string());
    // web pages open in the system browser only in the game's own window
    services::installWebOpener(std::make_unique<services::DesktopWebOpener>());
    ShotHistory::file = files::dataDir() / "shot_cards.jsonl";

    std::optional<InputScript> script;
    if (!o.input.empty()) {
        auto loaded = InputScript::load(o.input);
        if (!loaded) {
            std::fprintf(stderr, "tarvex-range: %s\n", loaded.error().c_str());
            return 1;
        }
        script = std::move(loaded.value());
    }
    // a recording plays under the seed it was recorded with, and under no other
    if (script && script->seed()) {
        if (o.seed && o.seed != *script->seed())
            return usage("the recording was made with seed " + std::to_string(*script->seed()) + ", not " +
                         std::to_string(o.seed));
        o.seed = *script->seed();
    }
    std::uint64_t seed = o.seed ? o.seed : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    World world(WorldOptions{.headless = false, .seed = seed, .settingsFile = (files::configDir() / "settings.json").string()});
    // the loading screen, in the player's language, while the textures are uploaded and the scene is built
    StringDataBase::buildTable();
    LoadingScreen loading(window, renderer, **ui, LoadingScreen::caption(StringDataBase::Table(), world.settings()));
    if (!o.loadingScreenshot.empty()) loading.keepPicture(o.loadingScreenshot);
    loading.show(0.1f);
    const double firstPresentMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    mark("world and loading screen");
    world.input().setScreenSize({static_cast<float>(window.width()), static_cast<float>(window.height())});
    world.system<GraphicsSystem>().attach(window, renderer, (*ui).get());
    UiRenderer::install(world);

    // F3: frame time, draw calls and live rounds in the top left corner
    bool showFrameFigures = false;
    double lastFrameMs = 0;
    world.system<GraphicsSystem>().addOverlay(1000, [&](render::UiDraw& draw) {
        if (!showFrameFigures) return;
        char line[128];
        std::snprintf(line, sizeof line, "%.1f ms   %d draw calls   %d rounds", lastFrameMs,
                      renderer.stats().drawCalls, Bullet::alive);
        render::TextStyle style;
        style.size = 16;
        style.outline = {0, 0, 0, 1};
        draw.text(line, {8, 8, 600, 24}, style);
    });

    std::vector<window::WindowEvent> events;
    if (script) world.setInputScript(std::move(*script));
    // a recording replays its own input: the live window's keys and mouse would only disturb it
    const bool replaying = world.inputScriptHasFrameSteps();
    std::unique_ptr<InputRecorder> recorder;
    if (!o.record.empty()) {
        recorder = std::make_unique<InputRecorder>(seed);
        world.setInputRecorder(recorder.get());
    }
    world.setInputFeeder([&](Input& input) {
        if (!replaying) applyWindowEvents(input, events, window.height());
    });
    Status loaded = o.scene.empty() ? world.loadSceneNow(0)
                    : sceneIsIndex  ? world.loadSceneNow(static_cast<int>(*sceneIndex))
                                    : world.loadSceneNow(o.scene);
    if (!loaded) {
        std::fprintf(stderr, "tarvex-range: %s\n", loaded.error().c_str());
        return 1;
    }
    mark("scene");
    loading.show(0.6f);
    // the textures, painted meanwhile on worker threads, are uploaded
    world.system<GraphicsSystem>().makeAssets();
    mark("assets");
    loading.show(0.9f);
    Log::info("loading screen shown " + std::to_string(loading.shown()) + " times before the scene's first frame");

    window::FrameClock clock;
    double last = window.seconds();
    bool locked = false, visible = true;
    FrameStats stats;
    double startMs = 0;
    for (long long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        events.clear();
        window.pollEvents(events);
        if (window.quitRequested()) world.quit();
        if (world.quitRequested()) break;
        if (!o.screenshot.empty() && o.frames >= 0 && frame == o.frames - 1)
            world.system<GraphicsSystem>().screenshot(o.screenshot, 1);
        double now = window.seconds();
        // the frame interval the loop keeps: the target frame rate's, else the display's
        const int target = world.time().targetFrameRate;
        clock.setInterval(window::FrameClock::intervalOf(target > 0 ? target : window.refreshRate()));
        double dt = o.dt > 0 ? o.dt : clock.next(std::min(0.1, now - last));
        last = now;
        world.step(static_cast<float>(dt));
        if (frame == 0) {
            startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            mark("first frame");
            Log::info("start in ms: " + startPhases);
        }
        lastFrameMs = (window.seconds() - now) * 1000.0;
        stats.add(lastFrameMs);
        if (world.input().getKeyDown(KeyCode::F3)) showFrameFigures = !showFrameFigures;
        // the game asks for cursor lock and visibility through the input model
        if (world.input().cursorLocked() != locked) window.setCursorLocked(locked = world.input().cursorLocked());
        if (world.input().cursorVisible() != visible) window.setCursorVisible(visible = world.input().cursorVisible());
        if (target > 0 && o.dt <= 0) {
            double spare = 1.0 / target - (window.seconds() - now);
            if (spare > 0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
        }
    }
    if (recorder) {
        world.setInputRecorder(nullptr);
        if (auto saved = recorder->save(o.record); !saved) {
            std::fprintf(stderr, "tarvex-range: the recording was not saved: %s\n", saved.error().c_str());
            return 1;
        }
    }
    if (o.frames >= 0 || o.stats)
        std::printf("%s start_ms=%.1f first_present_ms=%.1f\n", stats.summary().c_str(), startMs, firstPresentMs);
    return 0;
}
