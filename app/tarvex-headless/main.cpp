// tarvex-headless: runs a scene without window or audio device and prints the engine log and every
// player-visible message with its frame number, then a report of the run as one JSON object.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/headless_report.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace tarvex;

namespace {

int usage(const char* why) {
    if (why) std::fprintf(stderr, "tarvex-headless: %s\n", why);
    std::fprintf(stderr,
                 "usage: tarvex-headless --scene FILE|INDEX --frames N [--dt 0.016667] [--seed S] [--input SCRIPT]\n"
                 "                       [--record FILE]\n");
    return 2;
}

bool parseNumber(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == 0 && end != s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene, input, record;
    double frames = -1, dt = 1.0 / 60.0, seed = 1;
    bool seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--scene") scene = v;
        else if (a == "--input") input = v;
        else if (a == "--record") record = v;
        else if (a == "--frames") {
            if (!parseNumber(v, frames) || frames < 0) return usage("--frames needs a whole number >= 0");
        } else if (a == "--dt") {
            if (!parseNumber(v, dt) || dt <= 0 || dt > 1) return usage("--dt needs seconds between 0 and 1");
        } else if (a == "--seed") {
            if (!parseNumber(v, seed) || seed < 0) return usage("--seed needs a whole number >= 0");
            seedGiven = true;
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    if (scene.empty() || frames < 0) return usage("--scene and --frames are required");

    setenv("TARVEX_HEADLESS", "1", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    Log::setEcho(false);
    Log::setSink([](Log::Level level, std::string_view line) {
        const char* l = level == Log::Level::Error ? "error" : level == Log::Level::Warning ? "warning" : "log";
        long long f = World::current() ? World::current()->time().frameCount() : 0;
        std::printf("[frame %lld] %s: %.*s\n", f, l, static_cast<int>(line.size()), line.data());
    });

    std::optional<InputScript> script;
    if (!input.empty()) {
        auto loaded = InputScript::load(input);
        if (!loaded) {
            std::fprintf(stderr, "tarvex-headless: %s\n", loaded.error().c_str());
            return 1;
        }
        script = std::move(loaded.value());
    }
    std::uint64_t worldSeed = static_cast<std::uint64_t>(seed);
    // a recording plays under the seed it was recorded with, and under no other
    if (script && script->seed()) {
        if (seedGiven && worldSeed != *script->seed())
            return usage(("the recording was made with seed " + std::to_string(*script->seed()) + ", not " +
                          std::to_string(worldSeed)).c_str());
        worldSeed = *script->seed();
    }
    World world(WorldOptions{.headless = true, .seed = worldSeed});
    world.addPlayerMessageListener([](long long frame, const std::string& text, const std::string& who) {
        if (who.empty()) std::printf("[frame %lld] message: %s\n", frame, text.c_str());
        else std::printf("[frame %lld] message (%s): %s\n", frame, who.c_str(), text.c_str());
    });
    if (script) world.setInputScript(std::move(*script));
    bool isIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
    Status loaded = isIndex ? world.loadSceneNow(std::atoi(scene.c_str())) : world.loadSceneNow(scene);
    if (!loaded) {
        std::fprintf(stderr, "tarvex-headless: %s\n", loaded.error.c_str());
        return 1;
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!record.empty()) {
        recorder = std::make_unique<InputRecorder>(worldSeed);
        world.setInputRecorder(recorder.get());
    }
    world.runFrames(static_cast<int>(frames), static_cast<float>(dt));
    if (recorder) {
        world.setInputRecorder(nullptr);
        if (auto saved = recorder->save(record); !saved) {
            std::fprintf(stderr, "tarvex-headless: the recording was not saved: %s\n", saved.error.c_str());
            return 1;
        }
    }
    std::printf("%s\n", HeadlessReport::build(world).c_str());
    std::fflush(stdout);
    return 0;
}
