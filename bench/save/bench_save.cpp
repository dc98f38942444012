// Writing and reading a full save record (career table, and 0 or 200 saveable objects with child
// transforms, bodies and interactables) against copying the same number of bytes into and out of
// a buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/nrbf/serializer.h"
#include "save/save_file.h"

namespace {

using namespace tarvex;

SaveData fullSave(int objects) {
    SaveData d = newGameSaveData(objects);
    d.saveDateTime.emplace("2024-05-01 12:00:00");
    d.sceneFirstTime = std::vector<bool>(30, true);
    d.inventory = std::vector<int>{101, 102, 215};
    d.weaponsData->ammo = std::vector<int>(60, 30);
    d.weaponsData->ammoTotal = std::vector<int>(20, 90);
    for (std::size_t i = 0; i < d.saveObjData.size(); ++i) {
        SaveObjData& o = d.saveObjData[i];
        o.index = static_cast<int>(i);
        o.indexID = 1234567;
        o.stringLabel.emplace("Object " + std::to_string(i));
        o.position = {1.0f * static_cast<float>(i), 2, 3};
        o.transforms = RecordArray<TransformData>{{TransformData{}, TransformData{}}};
        if (i % 4 == 0) o.rigidbodies = RecordArray<RigidbodyData>{{RigidbodyData{}}};
        if (i % 8 == 0) o.gameObjSaveData = RecordArray<GameObjSaveData>{{GameObjSaveData{}}};
        if (i % 8 == 1) o.triggerActionBaseSaveData = RecordArray<TriggerActionBaseSaveData>{{TriggerActionBaseSaveData{}}};
    }
    auto& t = d.gameProgressData->worldLevelScore.values;
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = static_cast<float>(k % 6);
    return d;
}

// The sample save with `objects` saveable objects (made once per count).
const SaveData& sample(int objects) {
    static std::map<int, SaveData> made;
    auto it = made.find(objects);
    if (it == made.end()) it = made.emplace(objects, fullSave(objects)).first;
    return it->second;
}

std::size_t sampleBytes(int objects) {
    nrbf::Bytes b;
    (void)encodeSaveData(sample(objects), b);
    return b.size();
}

void BM_SaveWrite(benchmark::State& state) {
    auto objects = static_cast<int>(state.range(0));
    nrbf::Bytes out;
    for (auto _ : state) {
        Status s = encodeSaveData(sample(objects), out);
        benchmark::DoNotOptimize(out.data());
        if (!s) state.SkipWithError(s.error().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sampleBytes(objects)));
}
BENCHMARK(BM_SaveWrite)->ArgName("objects")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SaveRead(benchmark::State& state) {
    auto objects = static_cast<int>(state.range(0));
    nrbf::Bytes in;
    (void)encodeSaveData(sample(objects), in);
    SaveData out = sample(objects);
    for (auto _ : state) {
        Status s = nrbf::readInto(in.span(), out);
        benchmark::DoNotOptimize(&out);
        if (!s) state.SkipWithError(s.error().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sampleBytes(objects)));
}
BENCHMARK(BM_SaveRead)->ArgName("objects")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);


// The first half of a read: walking the stream into the graph (rows copied aside included).
void BM_SaveParse(benchmark::State& state) {
    auto objects = static_cast<int>(state.range(0));
    nrbf::Bytes in;
    (void)encodeSaveData(sample(objects), in);
    for (auto _ : state) {
        Status s = nrbf::parseStream(in.span(), nrbf::schemaSetOf<SaveData>(), nrbf::scratchGraph());
        if (!s) state.SkipWithError(s.error().c_str());
    }
}
BENCHMARK(BM_SaveParse)->ArgName("objects")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// Baselines: the same number of bytes copied into a buffer (write) and out of one (read); both
// are one copy of that many bytes, registered under two names so each ratio has its own line.
void rawCopy(benchmark::State& state) {
    auto objects = static_cast<int>(state.range(0));
    std::vector<std::uint8_t> src(sampleBytes(objects), 1), dst(sampleBytes(objects));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sampleBytes(objects)));
}
BENCHMARK(rawCopy)->Name("BM_RawWrite")->ArgName("objects")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(rawCopy)->Name("BM_RawRead")->ArgName("objects")->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
