// One frame of the indoor range at 1280×720, as the player sees it standing at the first level's
// firing point looking down the lane, at each shadow level, against clearing and presenting an
// empty frame in the same window; beside them the hand-built demo range. The software rasteriser's thread count is fixed (LP_NUM_THREADS) so that
// the ratio means the same on any machine. Without a display the program runs itself again under
// xvfb-run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"
#include "platform/graphics/quality_levels.h"
#include "platform/graphics/ui_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/window/window.h"
#include "shell/level_control.h"
#include "range_demo_scene.h"

using namespace tarvex;

namespace {

struct Context {
    std::unique_ptr<window::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::UiDraw> ui;
    std::unique_ptr<demo::RangeDemoScene> range;
    std::unique_ptr<World> world;  // the range scene, made on first use
    std::vector<window::WindowEvent> events;
};

/// A benchmark level is the game's named quality level as the range sets it (its pipeline block),
/// anti-aliasing included.
void applyQuality(render::Renderer& r, int level) {
    render::RenderQuality q;
    QualityLevels::Shipped().apply(level, q, "Range");
    r.setQuality(q);
}

constexpr float kFrame = 1.0f / 60;

Context* context() {
    static std::unique_ptr<Context> c = [] {
        auto ctx = std::make_unique<Context>();
        window::WindowConfig cfg;
        cfg.width = 1280;
        cfg.height = 720;
        cfg.resizable = false;
        auto w = window::Window::create(cfg);
        if (!w) {
            std::fprintf(stderr, "bench_render: %s\n", w.error().c_str());
            return std::unique_ptr<Context>();
        }
        ctx->window = std::move(*w);
        auto r = render::Renderer::create(*ctx->window);
        if (!r) {
            std::fprintf(stderr, "bench_render: %s\n", r.error().c_str());
            return std::unique_ptr<Context>();
        }
        ctx->renderer = std::move(*r);
        auto u = render::UiDraw::create(*ctx->window, *ctx->renderer);
        if (!u) {
            std::fprintf(stderr, "bench_render: %s\n", u.error().c_str());
            return std::unique_ptr<Context>();
        }
        ctx->ui = std::move(*u);
        ctx->range = std::make_unique<demo::RangeDemoScene>(*ctx->renderer);
        std::fprintf(stderr, "bench_render: %s\n", ctx->renderer->info().glRenderer.c_str());
        return ctx;
    }();
    return c.get();
}

void BM_PresentEmptyFrame(benchmark::State& state) {
    Context* c = context();
    if (!c) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state) {
        c->window->pollEvents(c->events);
        c->renderer->beginFrame();
        c->renderer->clear({0, 0, 0, 1});
        c->renderer->endFrame();
        c->window->swap();
    }
}
BENCHMARK(BM_PresentEmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

constexpr const char* kIndoorRangeScene = "scenes/indoor_range.json";

/// The build index of a scene named by its file, or -1.
int buildIndexOf(const World& w, const char* file) {
    for (int i = 0; i < w.sceneCount(); ++i)
        if (w.scenePath(i) == file) return i;
    return -1;
}

/// The game's world on the indoor range, its first level opened without a fade and stepped until
/// the player stands at that level's firing point with the drill's start messages shown.
World* rangeWorld(Context& c) {
    if (c.world) return c.world.get();
    auto w = std::make_unique<World>(WorldOptions{.headless = false, .seed = 1, .settingsFile = {}, .scenes = {}});
    w->input().setScreenSize({float(c.window->width()), float(c.window->height())});
    w->system<GraphicsSystem>().attach(*c.window, *c.renderer, c.ui.get());
    UiRenderer::install(*w);
    const int index = buildIndexOf(*w, kIndoorRangeScene);
    Status loaded = index < 0 ? Status::failure(std::string("no scene ") + kIndoorRangeScene) : w->loadSceneNow(index);
    if (!loaded) {
        std::fprintf(stderr, "bench_render: %s\n", loaded.error().c_str());
        return nullptr;
    }
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            c.window->pollEvents(c.events);
            w->step(kFrame);
        }
    };
    // the scene's start (controllers, first physics steps, the lobby faded in), then the first level
    // opened as its door would, and the drill's start
    run(30);
    for (int i = 0; i < 600 && LevelControl::IsNavigating(); ++i) run(1);
    LevelControl::LoadLevel(1, 1, false);
    for (int i = 0; i < 600 && LevelControl::IsNavigating(); ++i) run(1);
    run(60);
    if (!LevelControl::current || LevelControl::current->levelIndex != 1) {
        std::fprintf(stderr, "bench_render: the indoor range's first level did not open\n");
        return nullptr;
    }
    c.world = std::move(w);
    return c.world.get();
}

void BM_RenderRangeFrame(benchmark::State& state) {
    Context* c = context();
    World* world = c ? rangeWorld(*c) : nullptr;
    if (!world) {
        state.SkipWithError("no window or no range scene");
        return;
    }
    applyQuality(*c->renderer, int(state.range(0)));
    for (int i = 0; i < 3; ++i) world->step(kFrame);  // settle the new level (shadow map, targets)
    for (auto _ : state) {
        c->window->pollEvents(c->events);
        world->step(kFrame);
    }
    // TARVEX_BENCH_SHOT=DIR keeps a picture of each level's frame, to compare the look
    if (const char* dir = std::getenv("TARVEX_BENCH_SHOT"); dir && *dir) {
        c->renderer->requestCapture(1);
        world->step(kFrame);
        const std::string path = std::string(dir) + "/range_level" + std::to_string(state.range(0)) + ".png";
        if (const render::TextureData* shot = c->renderer->capturedImage()) render::writePng(*shot, path);
    }
    state.counters["draw_calls"] = c->renderer->stats().drawCalls;
    state.counters["shadow_casters"] = c->renderer->stats().shadowCasters;
    state.counters["triangles"] = c->renderer->stats().triangles;
    applyQuality(*c->renderer, 1);
}
// levels 0 (best) to 4 (shadows off); 1 is the desktop default
BENCHMARK(BM_RenderRangeFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RenderDemoFrame(benchmark::State& state) {
    Context* c = context();
    if (!c) {
        state.SkipWithError("no window");
        return;
    }
    applyQuality(*c->renderer, int(state.range(0)));
    const float w = float(c->window->width()), h = float(c->window->height());
    for (auto _ : state) {
        c->window->pollEvents(c->events);
        c->range->update(1.0f / 60);
        c->renderer->beginFrame();
        c->range->render(*c->renderer);
        c->ui->beginFrame();
        c->range->drawHud(*c->ui, w, h);
        c->ui->endFrame();
        c->renderer->endFrame();
        c->window->swap();
    }
    state.counters["draw_calls"] = c->renderer->stats().drawCalls;
    state.counters["triangles"] = c->renderer->stats().triangles;
    applyQuality(*c->renderer, 1);
}
BENCHMARK(BM_RenderDemoFrame)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Mesa's software rasteriser: the same thread count on every machine (before any GL context)
    ::setenv("LP_NUM_THREADS", "2", 1);
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("TARVEX_BENCH_UNDER_XVFB")) {
        ::setenv("TARVEX_BENCH_UNDER_XVFB", "1", 1);
        std::vector<char*> args;
        std::string screen = "-screen 0 1280x720x24";
        const char* head[] = {"xvfb-run", "-a", "-s", screen.c_str()};
        for (const char* a : head) args.push_back(const_cast<char*>(a));
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("xvfb-run", args.data());
        std::fprintf(stderr, "bench_render: no display and xvfb-run cannot be started\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // the world goes before the window and renderer it draws with, and before static teardown
    if (Context* c = context()) c->world.reset();
    return 0;
}
