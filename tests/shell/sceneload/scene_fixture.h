#pragma once
// A headless world with a small build list of scene files written to a temporary folder: two
// sound scenes that each carry the scene loader template and a main control, a bad file and a
// missing one. Background loads read files on another thread; a step waits for that read, never on the clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace tarvex::test {

inline std::string controllers() {
    return R"({"template": "shell/scene_control"}, {"name": "Main", "components": [{"type": "MainControl"}]})";
}

/// One frame as a player would see it.
struct Frame {
    bool loading = false;      ///< SceneControl::isLoading
    bool mirrored = false;     ///< MainControl::isLoading
    float alpha = 0;           ///< fade level
    bool loadingPanel = false;
    bool savingPanel = false;
    int scene = -1;            ///< the open scene's build index
    float progress = 0;        ///< the loading bar's value
};

struct SceneWorld : TestWorld {
    TempFolder files{"sceneload"};
    std::vector<std::string> scenes;
    std::unique_ptr<World> world;
    std::vector<Frame> frames;

    /// Scenes 0 and 1 hold the controllers plus "prop0" / "prop1"; 2 is a bad file; 3 is missing.
    explicit SceneWorld(std::string scene0Extra = "", std::string scene1Extra = "") {
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        scenes.push_back(files.write("menu.json", R"({"name": "Menu", "objects": [)" + controllers() +
                                                      R"(, {"name": "prop0"})" + scene0Extra + "]}"));
        scenes.push_back(files.write("range.json", R"({"name": "Range", "objects": [)" + controllers() +
                                                       R"(, {"name": "prop1"})" + scene1Extra + "]}"));
        scenes.push_back(files.write("bad.json", R"({"name": "Bad", "objects": [ {"name": "a", "colour": 3} ]})"));
        scenes.push_back((files.path / "missing.json").string());
        world = std::make_unique<World>(WorldOptions{.scenes = scenes});
        drive(*world);
        collectMessages(true);
    }
    ~SceneWorld() override {
        world.reset();
        MainControl::ResetStatics();
        SceneControl::hooks = {};
    }
    World& w() { return *world; }

    /// Loads scene 0 now and waits for the start-up fade-in to end.
    void start() {
        w().loadSceneNow(0);
        step();  // the first run blacks the screen, the fade-in begins a frame later
        step();
        runUntilIdle();
        frames.clear();
    }

    Frame sample() const {
        Frame f;
        f.loading = SceneControl::IsLoading();
        f.mirrored = MainControl::isLoading;
        if (ScreenFade* sf = ScreenFade::current) {
            f.alpha = sf->alpha();
            f.loadingPanel = sf->loadingPanel && sf->loadingPanel->activeSelf();
            f.savingPanel = sf->savingPanel && sf->savingPanel->activeSelf();
            f.progress = sf->progressBar ? sf->progressBar->value : 0;
        }
        f.scene = world->activeScene();
        return f;
    }
    /// Every frame is recorded; a running load has its file read first (TestWorld::step).
    void afterStep() override { frames.push_back(sample()); }
    /// Steps until nothing loads or fades (at most `limit` frames); false when it never settles.
    bool runUntilIdle(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (!SceneControl::IsLoading() && !ScreenFade::IsFading()) return true;
        }
        return false;
    }
    float maxAlpha() const {
        float m = 0;
        for (const Frame& f : frames) m = std::max(m, f.alpha);
        return m;
    }
    bool any(const std::function<bool(const Frame&)>& p) const {
        for (const Frame& f : frames)
            if (p(f)) return true;
        return false;
    }
    /// Index of the first recorded frame on which `p` holds, or -1.
    int first(const std::function<bool(const Frame&)>& p) const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (p(frames[i])) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace tarvex::test
