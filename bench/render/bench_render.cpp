// One frame of the outdoor range at 1280×720 against clearing and presenting an empty frame,
// in the same window. Without a display the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/window/window.h"
#include "range_demo_scene.h"

using namespace tarvex;

namespace {

struct Context {
    std::unique_ptr<window::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::UiDraw> ui;
    std::unique_ptr<demo::RangeDemoScene> range;
    std::vector<window::WindowEvent> events;
};

Context* context() {
    static std::unique_ptr<Context> c = [] {
        auto ctx = std::make_unique<Context>();
        window::WindowConfig cfg;
        cfg.width = 1280;
        cfg.height = 720;
        cfg.resizable = false;
        auto w = window::Window::create(cfg);
        if (!w) {
            std::fprintf(stderr, "bench_render: %s\n", w.error.c_str());
            return std::unique_ptr<Context>();
        }
        ctx->window = std::move(w.window);
        auto r = render::Renderer::create(*ctx->window);
        if (!r) {
            std::fprintf(stderr, "bench_render: %s\n", r.error.c_str());
            return std::unique_ptr<Context>();
        }
        ctx->renderer = std::move(r.renderer);
        auto u = render::UiDraw::create(*ctx->window, *ctx->renderer);
        if (!u) {
            std::fprintf(stderr, "bench_render: %s\n", u.error.c_str());
            return std::unique_ptr<Context>();
        }
        ctx->ui = std::move(u.ui);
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

void BM_RenderRangeFrame(benchmark::State& state) {
    Context* c = context();
    if (!c) {
        state.SkipWithError("no window");
        return;
    }
    c->renderer->setShadowQuality(int(state.range(0)));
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
    c->renderer->setShadowQuality(1);
}
// shadow quality 1 is the desktop default; 4 has shadows off
BENCHMARK(BM_RenderRangeFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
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
    return 0;
}
