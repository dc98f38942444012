// tarvex-headless: runs a scene without window or audio device and prints the engine log and every
// player-visible message with its frame number, then a report of the run as one JSON object.
// With --author OBJECT:COMMAND (repeatable) it runs authoring commands on the loaded scene before
// the frames and writes the values they computed back into the scene file.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/headless_report.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/scene_authoring.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "text/settings_control.h"

using namespace tarvex;

namespace {

/// The object at `path`, active or not: an authoring command may address an object of a lane that
/// stays switched off until its level opens.
GameObject* findForAuthoring(const World& world, const std::string& path) {
    // The world's own lookup goes first; the walk below is for objects it does not return.
    if (GameObject* g = world.find(path)) return g;
    const size_t slash = path.find('/');
    // "Lane/Plate" gives the root name "Lane" and leaves "Plate" to be looked up below it. Without
    // a slash npos makes substr return the whole path.
    const std::string root = path.substr(0, slash);
    for (const auto& o : world.objects()) {
        // Only objects without a parent can start a path. If several roots share the name and the
        // rest of the path is not found under the first, the search goes on with the next.
        if (o->transform().parent() || o->name != root) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform().find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Returns 2 so that main can return the call directly. A null why prints only the usage text.
int usage(const char* why) {
    if (why) std::fprintf(stderr, "tarvex-headless: %s\n", why);
    std::fprintf(stderr,
                 "usage: tarvex-headless --scene FILE|INDEX --frames N [--dt 0.016667] [--seed S] [--input SCRIPT] [--touch]\n"
                 "                       [--record FILE] [--author OBJECT/PATH:COMMAND ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene, input, record;
    std::vector<std::string> authoring;
    // Negative means not given, which is refused after parsing. Zero is allowed: the scene is
    // loaded, authoring commands run and the report is printed without a single frame.
    long long frames = -1;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    // Tells a typed --seed 1 from the default of 1, which matters when a recording brings its own
    // seed.
    bool seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--touch") {
            // the on-screen touch controls, as on a phone; the mouse's left button is a finger
            SettingsControl::simulateAndroidRequested = true;
            continue;
        }
        if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--scene") scene = v;
        else if (a == "--input") input = v;
        else if (a == "--author") authoring.emplace_back(v);
        else if (a == "--record") record = v;
        else if (a == "--frames") {
            auto n = parseWholeNumber(v, 0, INT_MAX);
            if (!n) return usage("--frames needs a whole number from 0 to 2147483647");
            frames = *n;
        } else if (a == "--dt") {
            // at least a microsecond: smaller steps vanish in the float game clock
            auto n = parseFiniteNumber(v, 1e-6, 1);
            if (!n) return usage("--dt needs seconds from 0.000001 to 1");
            dt = *n;
        } else if (a == "--seed") {
            auto n = parseUnsignedNumber(v);
            if (!n) return usage("--seed needs a whole number from 0 to 18446744073709551615");
            seed = *n;
            seedGiven = true;
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    if (scene.empty() || frames < 0) return usage("--scene and --frames are required");
    // Digits alone mean a scene index. The check above has ruled out an empty text, which would
    // count as digits too. A file really named 12 can be given as ./12.
    bool isIndex = scene.find_first_not_of("0123456789") == std::string::npos;
    auto sceneIndex = isIndex ? parseWholeNumber(scene, 0, INT_MAX) : std::nullopt;
    if (isIndex && !sceneIndex) return usage("--scene index is out of range");

    // The last argument 0 keeps a value the caller has already set. Both variables are in place
    // before the World is made, so code that reads them while it starts up finds them.
    setenv("TARVEX_HEADLESS", "1", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    Log::setEcho(false);
    // Installed before the World exists, so the sink asks for the current one on each line and
    // prints frame 0 while there is none. The precision in the format is needed because a
    // string_view need not end in a zero byte.
    Log::setSink([](Log::Level level, std::string_view line) {
        const char* l = level == Log::Level::Error ? "error" : level == Log::Level::Warning ? "warning" : "log";
        long long f = World::current() ? World::current()->time().frameCount() : 0;
        std::printf("[frame %lld] %s: %.*s\n", f, l, static_cast<int>(line.size()), line.data());
    });

    // Loaded before the World because the script may decide the seed the World is built with.
    std::optional<InputScript> script;
    if (!input.empty()) {
        auto loaded = InputScript::load(input);
        if (!loaded) {
            std::fprintf(stderr, "tarvex-headless: %s\n", loaded.error().c_str());
            return 1;
        }
        script = std::move(loaded.value());
    }
    std::uint64_t worldSeed = seed;
    // a recording plays under the seed it was recorded with, and under no other
    if (script && script->seed()) {
        // Only a typed seed can conflict. With a recording made under 7, --seed 5 is refused,
        // while leaving --seed out lets 7 replace the default.
        if (seedGiven && worldSeed != *script->seed())
            return usage(("the recording was made with seed " + std::to_string(*script->seed()) + ", not " +
                          std::to_string(worldSeed)).c_str());
        worldSeed = *script->seed();
    }
    World world(WorldOptions{.headless = true, .seed = worldSeed});
    // Registered before the scene is loaded, so messages sent during loading are printed as well.
    world.addPlayerMessageListener([](long long frame, const std::string& text, const std::string& who) {
        if (who.empty()) std::printf("[frame %lld] message: %s\n", frame, text.c_str());
        else std::printf("[frame %lld] message (%s): %s\n", frame, who.c_str(), text.c_str());
    });
    // Moves the script's content into the world. Its seed has to be read before this point, as it
    // is above.
    if (script) world.setInputScript(std::move(*script));
    Status loaded = isIndex ? world.loadSceneNow(static_cast<int>(*sceneIndex)) : world.loadSceneNow(scene);
    if (!loaded) {
        std::fprintf(stderr, "tarvex-headless: %s\n", loaded.error().c_str());
        return 1;
    }
    // Authoring writes to a file, so an index has to be turned into its path first. The index was
    // range-checked above, so atoi cannot overflow here.
    const std::string sceneFile = isIndex ? world.scenePath(std::atoi(scene.c_str())) : scene;
    for (const std::string& job : authoring) {
        // Splits at the last colon, so object names may contain colons but the command may not:
        // "Lane:1/Plate:Align" gives "Lane:1/Plate" and "Align". An empty half on either side is
        // refused.
        const size_t colon = job.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == job.size()) return usage("--author needs OBJECT/PATH:COMMAND");
        const std::string path = job.substr(0, colon), command = job.substr(colon + 1);
        GameObject* target = findForAuthoring(world, path);
        Component* owner = nullptr;
        // A missing object yields an empty list, so owner stays null and both failures share one
        // message. If several components have the command, the last one is used.
        for (Component* c : target ? target->components() : std::vector<Component*>{})
            if (c->classInfo() && c->classInfo()->findMethod(command)) owner = c;
        if (!owner) {
            std::fprintf(stderr, "tarvex-headless: no object '%s' with the command '%s'\n", path.c_str(), command.c_str());
            return 1;
        }
        std::vector<std::string> written;
        // The jobs run in the order given. When one fails the run ends there, and what earlier
        // jobs wrote to the scene file is not rolled back.
        Status s = SceneAuthoring::author(sceneFile, *owner, command, &written);
        if (!s) {
            std::fprintf(stderr, "tarvex-headless: %s: %s\n", job.c_str(), s.error().c_str());
            return 1;
        }
        std::string list;
        for (const std::string& f : written) list += (list.empty() ? "" : ", ") + f;
        std::printf("authored %s: %s\n", job.c_str(), list.empty() ? "nothing changed" : list.c_str());
    }
    // Attached after loading and authoring, so it is in place only for the frames. It gets
    // worldSeed rather than seed: when a replay is recorded again, the new file carries the seed
    // that was really used.
    std::unique_ptr<InputRecorder> recorder;
    if (!record.empty()) {
        recorder = std::make_unique<InputRecorder>(worldSeed);
        world.setInputRecorder(recorder.get());
    }
    // Both casts are covered by the option checks: frames is at most INT_MAX, and dt lies between
    // a microsecond and one second.
    world.runFrames(static_cast<int>(frames), static_cast<float>(dt));
    if (recorder) {
        // The world was given a plain pointer. The recorder is declared after the world and so
        // destroyed before it, which is why it is detached here.
        world.setInputRecorder(nullptr);
        if (auto saved = recorder->save(record); !saved) {
            std::fprintf(stderr, "tarvex-headless: the recording was not saved: %s\n", saved.error().c_str());
            return 1;
        }
    }
    // Printed last, after the log and message lines. A recording that cannot be saved ends the run
    // before this, so there is no report in that case.
    std::printf("%s\n", HeadlessReport::build(world).c_str());
    std::fflush(stdout);
    return 0;
}
