/*
 * Moves the player from one scene to another behind the screen fader, through the single loader
 * held in `current`. The static calls forward to that instance; its loadScene() records the
 * request in the index, fade and loading fields and starts sceneLoadRoutine(), which carries it
 * out over many frames. isLoading is the gate: raised with the request, lowered when the routine
 * ends or clear() cuts it short. op_ is held just while the background load runs. The level
 * registry and the save system are reached through `hooks`, where an empty entry reads as absent.
 */
#include "shell/scene_control.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "shell/screen_fade.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"

namespace tarvex {

TARVEX_COMPONENT(SceneControl);

namespace {
constexpr float kFadeSpeed = 2;  // alpha units per second: a full fade in half a second
constexpr const char* kLoadFailedMsg =
    "The scene could not be loaded./Não foi possível carregar a cena./Не удалось загрузить сцену.";
}  // namespace

void SceneControl::describe(ClassInfo<SceneControl>& c) {
    c.field("isActive", &SceneControl::isActive).field("sceneIndex", &SceneControl::sceneIndex)
        .field("worldIndex", &SceneControl::worldIndex).field("levelIndex", &SceneControl::levelIndex)
        .field("enterIndex", &SceneControl::enterIndex).field("startFadeIn", &SceneControl::startFadeIn)
        .field("startShowLoading", &SceneControl::startShowLoading).field("loadDelay", &SceneControl::loadDelay)
        .field("loadFade", &SceneControl::loadFade).field("showLoading", &SceneControl::showLoading);
    // The cast picks the one-argument overload; the bare member name would be ambiguous.
    c.method("loadScene", static_cast<void (SceneControl::*)(int)>(&SceneControl::loadScene))
        .method("debugLoadScene", &SceneControl::debugLoadScene)
        .method("debugLoadScene2", &SceneControl::debugLoadScene2)
        .method("debugLoadScene3", &SceneControl::debugLoadScene3)
        .method("debugLoadAdditiveScene", &SceneControl::debugLoadAdditiveScene)
        .method("fadeOutScreen", &SceneControl::fadeOutScreen).method("fadeInScreen", &SceneControl::fadeInScreen)
        .method("setOutScreen", &SceneControl::setOutScreen).method("setInScreen", &SceneControl::setInScreen);
}

// ---- life cycle ---------------------------------------------------------------------------------

void SceneControl::awake() {
    if (!isActive) return;
    // A loader that arrives with a newly opened scene finds the surviving one in `current` and
    // removes its own game object, so the running loader keeps its indices and its load.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    world().dontDestroyOnLoad(&gameObject());
    current = this;
}

void SceneControl::start() {
    // An inactive or duplicate loader never became `current`, so it does not get a first run.
    if (current == this) startRoutine(firstRun());
}

void SceneControl::onDestroy() {
    // A duplicate removed by awake() must not clear the survivor's `current`.
    if (current != this) return;
    if (op_) op_->allowSceneActivation = false;
    current = nullptr;
}

// ---- static entry points ------------------------------------------------------------------------

void SceneControl::LoadScene(int scene, int world, int level, int enter, ScreenFadeMode fadeScreen,
                             LoadingMode loadingText) {
    if (current) current->loadScene(scene, world, level, enter, fadeScreen, loadingText);
}

void SceneControl::ReloadCurrent(ScreenFadeMode fadeScreen, LoadingMode loadingText) {
    // LoadScene() tests `current` as well, but the arguments here already read through it.
    if (current)
        LoadScene(current->sceneIndex, current->worldIndex, current->levelIndex, current->enterIndex, fadeScreen,
                  loadingText);
}

void SceneControl::Clear() {
    if (current) current->clear();
}

// Only with a live loader: without one nothing would ever fade the screen back in.
void SceneControl::SetOutScreen() {
    if (current && current->isActive) ScreenFade::SetOut(false, false);
}

// ---- instance operations ------------------------------------------------------------------------

void SceneControl::loadScene(int scene, int world, int level, int enter, ScreenFadeMode fadeScreen,
                             LoadingMode loadingText) {
    if (!isActive || isLoading || current != this) return;
    // Raised before the hook and the routine start, so a request made from inside clearLevels is
    // already dropped.
    isLoading = true;
    if (hooks.clearLevels) hooks.clearLevels();
    // The failure path of sceneLoadRoutine() puts world and level back from these, so they must be
    // taken before the fields are overwritten.
    lastSceneIndex = sceneIndex;
    lastWorldIndex = worldIndex;
    lastLevelIndex = levelIndex;
    // -1 keeps sceneIndex. Other values outside the build list become 0: with 5 scenes, 4 stays 4,
    // while 5 and -2 both open scene 0.
    if (scene != -1) {
        if (scene < 0 || scene >= this->world().sceneCount()) scene = 0;
        sceneIndex = scene;
    }
    worldIndex = world;
    levelIndex = level;
    enterIndex = enter;
    loading = loadingText == LoadingMode::Default ? (showLoading ? LoadingMode::ShowLoading : LoadingMode::HideLoading)
                                                  : loadingText;
    fade = fadeScreen == ScreenFadeMode::Default ? (loadFade ? ScreenFadeMode::Fade : ScreenFadeMode::NoFade)
                                                 : fadeScreen;
    startRoutine(sceneLoadRoutine(sceneIndex));
}

void SceneControl::clear() {
    // The stopped routine never reaches its own last line, so isLoading has to be lowered by hand.
    stopAllRoutines();
    isLoading = false;
    // a background load already under way must not become the scene after all
    if (op_) op_->allowSceneActivation = false;
    op_.reset();
    if (hooks.clearLevels) hooks.clearLevels();
}

float SceneControl::loadProgress() const {
    if (!op_) return 1;
    // With activation held, raw progress of 0.9 counts as fully loaded, so the value is rescaled:
    // 0.45 gives 0.5 and 0.9 gives 1.
    return op_->isDone() ? 1.0f : std::min(1.0f, op_->progress() / 0.9f);
}

void SceneControl::debugLoadAdditiveScene() {
    const std::string& path = world().scenePath(sceneIndex);
    if (path.empty()) {
        Log::error("SceneControl: no scene with build index " + std::to_string(sceneIndex) + " to add");
        return;
    }
    if (Status s = world().addSceneObjects(path); !s) Log::error("SceneControl: " + s.error());
}

void SceneControl::fadeOutScreen() { ScreenFade::FadeOut(kFadeSpeed, false, false); }
void SceneControl::fadeInScreen() { ScreenFade::FadeIn(kFadeSpeed); }
void SceneControl::setOutScreen() { ScreenFade::SetOut(false, false); }
void SceneControl::setInScreen() { ScreenFade::SetIn(); }

bool SceneControl::saveLive() const { return hooks.saveControllerLive && hooks.saveControllerLive(); }

void SceneControl::initializeLevels(bool fadeScreen) {
    if (hooks.initializeLevels) {
        hooks.initializeLevels(fadeScreen);
        return;
    }
    // no level registry: the location is forgotten, and a start on a black screen is faded in
    // here, as nobody else will
    worldIndex = levelIndex = enterIndex = -1;
    if (fadeScreen) ScreenFade::FadeIn(kFadeSpeed);
}

namespace {
/// Marks a scene as entered in the save data; true when it had been entered before.
bool markVisited(int scene, bool saveLive) {
    if (!saveLive || !SceneControl::hooks.sceneFirstTime) return false;
    std::vector<bool>* first = SceneControl::hooks.sceneFirstTime();
    if (!first || scene < 0 || static_cast<size_t>(scene) >= first->size()) return false;
    // The flag means "not entered yet", hence the inversion: on the first visit it is true, so
    // this yields false and the flag is lowered; the next visit yields true.
    bool before = !(*first)[static_cast<size_t>(scene)];
    (*first)[static_cast<size_t>(scene)] = false;
    return before;
}
// Calling an empty std::function would throw; an absent hook answers false instead.
bool ask(const std::function<bool()>& f) { return f && f(); }
}  // namespace

// ---- routines -----------------------------------------------------------------------------------

Routine SceneControl::firstRun() {
    if (!isActive) co_return;
    // Goes black before the first wait, so the opening frame does not show the scene unfaded.
    if (startFadeIn) ScreenFade::SetOut(startShowLoading, false);
    co_await nextFrame();
    // A negative index adopts the scene that is already open without loading anything; any other
    // index goes through a full load.
    if (sceneIndex < 0) {
        sceneIndex = world().activeScene();
        markVisited(sceneIndex, saveLive());
        initializeLevels(startFadeIn);
    } else {
        LoadScene(sceneIndex, worldIndex, levelIndex, enterIndex, startFadeIn ? ScreenFadeMode::Fade : ScreenFadeMode::NoFade,
                  startShowLoading ? LoadingMode::ShowLoading : LoadingMode::HideLoading);
    }
}

Routine SceneControl::sceneLoadRoutine(int scene) {
    isLoading = true;
    co_await nextFrame();

    if (fade == ScreenFadeMode::Fade && ScreenFade::current) {
        if (ScreenFade::current->isFading) ScreenFade::StopFade();
        ScreenFade::FadeOut(kFadeSpeed, loading == LoadingMode::ShowLoading, false);
        // Gives the fade routine a frame to raise isFading; polled too early, the loop could end
        // before the screen is black.
        co_await nextFrame();
        while (ScreenFade::IsFading()) co_await nextFrame();
    }

    const bool gameLoad = saveLive() && ask(hooks.loadingGame);
    const bool persistence = saveLive() && ask(hooks.scenePersistence);
    bool timeFrozen = false;
    if (saveLive() && !gameLoad && persistence) {
        // Kept so that both the success and the failure path can set game time running again.
        lastTimeScale = world().time().timeScale();
        world().time().setTimeScale(0);
        timeFrozen = true;
        if (hooks.saveSceneData) hooks.saveSceneData();
        co_await nextFrame();
        co_await nextFrame();
    }

    op_ = world().loadSceneAsync(scene);
    op_->allowSceneActivation = false;
    while (!op_->isDone()) {
        ScreenFade::SetProgress(loadProgress());
        if (op_->progress() >= 0.9f) {
            // SetProgress() has just been given 1, and this frame lets the full bar be seen before
            // the scene switches. A failed load must report isDone() too, as the loop has no other
            // exit.
            co_await nextFrame();
            op_->allowSceneActivation = true;
            co_await nextFrame();
        } else {
            co_await nextFrame();
        }
    }
    // Copied out first, because releasing op_ may free the operation that owns the text.
    const std::string error = op_->error();
    op_.reset();

    if (!error.empty()) {
        // the scene that was open is still there: show it again and say so
        if (timeFrozen) world().time().setTimeScale(lastTimeScale == 0 ? 1 : lastTimeScale);
        Log::error("SceneControl: scene " + std::to_string(scene) + " could not be loaded: " + error);
        // loadScene() already stored the requested index, so the world is asked which scene is
        // really open.
        sceneIndex = world().activeScene();
        worldIndex = lastWorldIndex;
        levelIndex = lastLevelIndex;
        enterIndex = -1;
        if (ScreenFade::current) {
            ScreenFade::FadeIn(kFadeSpeed);
            co_await nextFrame();
            while (ScreenFade::IsFading()) co_await nextFrame();
        }
        isLoading = false;
        std::string msg = StringDataBase::GetStringSplit(kLoadFailedMsg);
        if (ConsoleMsg::current) ConsoleMsg::ShowMsg(msg, 0, 4);
        else world().reportPlayerMessage(msg, "SceneControl");
        co_return;
    }

    // Asked again instead of reusing gameLoad and persistence, since the answers now concern the
    // newly opened scene.
    if (saveLive() && (ask(hooks.scenePersistence) || ask(hooks.loadingGame))) {
        if (ask(hooks.loadingGame)) {
            if (hooks.loadSceneData) hooks.loadSceneData();
            co_await nextFrame();
            co_await nextFrame();
        } else {
            std::vector<bool>* first = hooks.sceneFirstTime ? hooks.sceneFirstTime() : nullptr;
            // A lowered flag means the scene was entered before, so it has earlier state to
            // restore; a first visit keeps its objects as the scene file made them.
            if (first && scene >= 0 && static_cast<size_t>(scene) < first->size() && !(*first)[static_cast<size_t>(scene)]) {
                if (hooks.loadSceneData) hooks.loadSceneData();
                co_await nextFrame();
                co_await nextFrame();
            } else {
                co_await nextFrame();
            }
        }
        // Must come before the loadDelay wait, which counts game time and would not end at scale
        // 0. A stored 0.5 returns as 0.5, a stored 0 becomes 1.
        world().time().setTimeScale(lastTimeScale == 0 ? 1 : lastTimeScale);
    }
    // Has to follow the restore above: marked earlier, a first visit would pass for a return.
    markVisited(scene, saveLive());

    if (loadDelay > 0) co_await wait(loadDelay);
    // False because the fade-in below belongs to this routine.
    initializeLevels(false);
    for (int i = 0; i < 4; ++i) co_await nextFrame();

    // also after a load without fade: on a clear screen this ends at once
    if (ScreenFade::current) {
        ScreenFade::FadeIn(kFadeSpeed);
        co_await nextFrame();
        while (ScreenFade::IsFading()) co_await nextFrame();
    }
    // Lowered after the fade-in, so requests made while the screen is still clearing are dropped.
    isLoading = false;
}

}  // namespace tarvex
