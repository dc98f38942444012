// Frame dispatch: the engine's update of N components against a plain loop of virtual calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/world.h"

using namespace tarvex;

namespace {

class Ticker : public Component {
public:
    void update() override { value = value * 1.0001f + 1.0f; }
    float value = 0;
};


void BM_EngineUpdate(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) w.createObject("t")->addComponent<Ticker>();
    w.step(0.001f);  // start everything
    // frames shorter than a physics step, so only the update dispatch is measured
    w.time().setTimeScale(0);
    for (auto _ : state) w.step(0.0f);
    state.SetItemsProcessed(state.iterations() * n);
}

// The same component objects, called through their virtual update in a plain loop.
void BM_PlainVirtualLoop(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    std::vector<Component*> objs;
    for (int i = 0; i < n; ++i) objs.push_back(w.createObject("t")->addComponent<Ticker>());
    benchmark::DoNotOptimize(objs.data());
    for (auto _ : state) {
        for (Component* o : objs) o->update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_EngineUpdate)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainVirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
