/*
 * Carries out level changes as a routine spread over many frames. The static LoadLevel forms
 * resolve the request and store it in the registry and the scene loader, then start levelChange,
 * which reads the indexes and skipFade back from the registry. isNavigating guards that shared
 * state from the request until the routine ends. Other code gets here through current, the
 * LevelCalls pointers or the scene loader's hooks.
 */
#include "shell/level_control.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "save/save_game_control.h"
#include "scripting/pending_calls.h"
#include "shell/level_navigation.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"

namespace tarvex {

TARVEX_COMPONENT(LevelControl);

namespace {
constexpr float kFadeSpeed = 2;

void loadByIndex(int world, int level, int enter, bool fadeScreen) {
    LevelControl::LoadLevel(world, level, enter, fadeScreen);
}

// Lets callers that know only game objects ask for a level; an object without a LevelNavigation is
// logged and nothing changes.
void loadByObject(GameObject* level, GameObject* enterPoint, bool fadeScreen) {
    LevelNavigation* nav = level ? level->getComponent<LevelNavigation>() : nullptr;
    if (!nav) {
        Log::warn("LevelControl: '" + (level ? level->name : std::string()) + "' is not a level");
        return;
    }
    LevelControl::LoadLevel(nav, enterPoint, fadeScreen);
}

/// Without a save controller no saved game can be loading; a game load moves nobody unless it
/// was asked into another scene.
bool placesPlayer() {
    if (!SaveGameControl::current || !SaveGameControl::isLoading) return true;
    // While a game is loading, an absent function counts as -1 and the player stays put; a
    // function returning 4 lets the player be placed.
    return LevelControl::saveOverrideScene && LevelControl::saveOverrideScene() != -1;
}

// Null for an index outside the list as well as for an empty reference: with four entries, 3 reads
// the last one, while 4 and -1 give null. The cast to size_t comes after the range check, so a
// negative index never turns into a huge one.
template <class T>
T* slot(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}
}  // namespace

void LevelControl::describe(ClassInfo<LevelControl>& c) {
    c.field("worldIndex", &LevelControl::worldIndex)
        .field("levelIndex", &LevelControl::levelIndex)
        .field("enterIndex", &LevelControl::enterIndex)
        .field("navigationDelay", &LevelControl::navigationDelay)
        .field("worlds", &LevelControl::worlds)
        .field("levels", &LevelControl::levels)
        .field("enterPoints", &LevelControl::enterPoints);
    c.method("resetLevels", &LevelControl::resetLevels)
        .method("resetWorlds", &LevelControl::resetWorlds)
        .method("resetAll", &LevelControl::resetAll)
        .method("getLevels", &LevelControl::getLevels)
        .method("debugLoadLevel", &LevelControl::debugLoadLevel);
}

// ---- life cycle ---------------------------------------------------------------------------------

void LevelControl::awake() {
    // the scene loader starts and stops whichever registry is open
    SceneControl::hooks.clearLevels = [] { Clear(); };
    // Neither hook captures this object; the static functions look up current when called, so the
    // hooks still work after this registry is gone.
    SceneControl::hooks.initializeLevels = [](bool fadeScreen) { Initialize(fadeScreen); };
    // A list that is already filled is kept, and its levels are not renumbered.
    if (levels.empty()) getLevels();
}

void LevelControl::onEnable() {
    // Must come before the routine starts, as startUp goes on only if this registry is still
    // current.
    becomeCurrent();
    startRoutine(startUp());
}

void LevelControl::onDisable() {
    // If another registry has become current in the meantime, its pointer and LevelCalls entries
    // must survive this one's end.
    if (current == this) forget();
}

void LevelControl::onDestroy() {
    if (current == this) forget();
}

void LevelControl::becomeCurrent() {
    current = this;
    LevelCalls::loadLevelIndex = &loadByIndex;
    LevelCalls::loadLevelTarget = &loadByObject;
}

void LevelControl::forget() {
    current = nullptr;
    LevelCalls::loadLevelIndex = nullptr;
    LevelCalls::loadLevelTarget = nullptr;
}

// A scene opened without the scene loader starts its own first level.
Routine LevelControl::startUp() {
    // Three frames leave time for a scene loader to appear or another registry to take over; in
    // either case this one does not start a level.
    for (int i = 0; i < 3; ++i) co_await nextFrame();
    if (!SceneControl::current && current == this) Initialize(true);
}

// ---- static entry points ------------------------------------------------------------------------

void LevelControl::LoadLevel(int world, int level, int enter, bool fadeScreen) {
    LevelControl* r = current;
    if (!r || r->isNavigating) return;
    // Set here as well as in the routine, so the guard holds from the moment the request is
    // accepted.
    r->isNavigating = true;
    if (LevelNavPanel::current) LevelNavPanel::current->clear(false);
    SceneControl* loader = SceneControl::current;
    // The loader gets the same values so that they outlive this scene. With world 1 and enter 0, a
    // call with (-1, 3, -1) changes only the level, to 3.
    if (world >= 0) {
        r->worldIndex = world;
        if (loader) loader->worldIndex = world;
    }
    if (level >= 0) {
        r->levelIndex = level;
        if (loader) loader->levelIndex = level;
    }
    if (enter >= 0) {
        r->enterIndex = enter;
        if (loader) loader->enterIndex = enter;
    }
    // Only ever switched on here; levelChange switches it off when it finishes.
    if (!fadeScreen) r->skipFade = true;
    r->startRoutine(r->levelChange());
}

void LevelControl::LoadLevel(LevelNavigation* target, bool fadeScreen) {
    LevelControl* r = current;
    if (!target || !r) return;
    // A negative stored index is turned positive for good, for example -3 to 3, before it is
    // looked up.
    if (target->levelIndex < 0) target->levelIndex = -target->levelIndex;
    // The stored index counts only if that slot holds this very level; otherwise the list is
    // searched.
    if (slot(r->levels, target->levelIndex) == target) {
        LoadLevel(target->worldIndex, target->levelIndex, -1, fadeScreen);
        return;
    }
    for (size_t i = 0; i < r->levels.size(); ++i)
        if (r->levels[i].get() == target) {
            // The repaired index lets the next request for this level skip the search.
            target->levelIndex = static_cast<int>(i);
            LoadLevel(target->worldIndex, target->levelIndex, -1, true);  // found by search: with fades
            return;
        }
    Log::error("Error: Level not found in LevelControl Array! Run Update from LevelControl to fix it.");
}

void LevelControl::LoadLevel(LevelNavigation* target, GameObject* enterPoint, bool fadeScreen) {
    if (!target || !current) return;
    // Only the point is filled in. The player, useEnterPoint and lookAt come from the record of
    // the level being entered, on which levelChange calls run.
    if (enterPoint) {
        currentEnterPoint.emplace();
        currentEnterPoint->currentEnterPoint = Ref<GameObject>(enterPoint);
    }
    LoadLevel(target, fadeScreen);
}

void LevelControl::Initialize(bool fadeScreen, int) {
    SceneControl* loader = SceneControl::current;
    if (LevelControl* r = current) {
        if (loader) {
            // The loader's value wins unless it is negative. Loader -1 with registry 1 gives 1 in
            // both; loader 3 with registry 1 gives 3 in both; a loader value of 0 also wins.
            auto reconcile = [](int& mine, int& theirs) {
                if (theirs < 0)
                    theirs = mine;
                else
                    mine = theirs;
            };
            reconcile(r->worldIndex, loader->worldIndex);
            reconcile(r->levelIndex, loader->levelIndex);
            reconcile(r->enterIndex, loader->enterIndex);
        }
        // Clears the scene at once; levelChange would deactivate everything only after its
        // fade-out.
        r->resetAll();
        LoadLevel(r->worldIndex, r->levelIndex, r->enterIndex, fadeScreen);
        return;
    }
    if (!loader) return;
    // With no registry to number levels, -1 makes the next one fall back on its own indexes.
    loader->worldIndex = loader->levelIndex = loader->enterIndex = -1;
    // a start on a black screen is faded in here, as no registry will
    if (fadeScreen) ScreenFade::FadeIn(kFadeSpeed);
}

void LevelControl::Clear() {
    if (LevelControl* r = current) {
        // Stopped first, so a change under way cannot go on activating levels after the registry
        // is forgotten.
        r->stopAllRoutines();
        r->forget();
    }
    if (LevelNavPanel::current) LevelNavPanel::current->clear(false);
}

// ---- instance operations ------------------------------------------------------------------------

void LevelControl::resetLevels(int index) {
    for (size_t i = 0; i < levels.size(); ++i)
        if (static_cast<int>(i) != index && levels[i]) world().setObjectActive(levels[i]->gameObject(), false);
}

void LevelControl::resetWorlds(int index) {
    for (size_t i = 0; i < worlds.size(); ++i)
        if (static_cast<int>(i) != index && worlds[i]) world().setObjectActive(*worlds[i], false);
}

void LevelControl::resetAllExcept(int world, int level) {
    resetWorlds(world);
    resetLevels(level);
}

void LevelControl::loadLevelIndex(int world, int level) {
    if (world >= 0)
        if (GameObject* w = slot(worlds, world)) this->world().setObjectActive(*w, true);
    if (level >= 0)
        if (LevelNavigation* l = slot(levels, level)) this->world().setObjectActive(l->gameObject(), true);
}

// Activates the target directly instead of through its slot, so it works even when the level is
// not listed or its index is stale.
void LevelControl::loadLevelTarget(LevelNavigation* target) {
    if (!target) return;
    loadLevelIndex(target->worldIndex, -1);
    world().setObjectActive(target->gameObject(), true);
}

void LevelControl::getLevels() {
    std::vector<LevelNavigation*> found = gameObject().getComponentsInChildren<LevelNavigation>(true);
    // One slot more than was found: three levels give four slots, numbered 1 to 3. levelChange
    // places the player only for a level of 1 or more, in line with this numbering.
    levels.assign(found.size() + 1, Ref<LevelNavigation>());
    for (size_t i = 0; i < found.size(); ++i) {
        levels[i + 1] = Ref<LevelNavigation>(found[i]);
        found[i]->levelIndex = static_cast<int>(i + 1);
    }
    Log::info("Levels array updated!");
}

// ---- the level change ---------------------------------------------------------------------------

Routine LevelControl::levelChange() {
    isNavigating = true;
    co_await nextFrame();
    if (!skipFade && ScreenFade::current) {
        ScreenFade::FadeOut(kFadeSpeed, false, false);
        // Waits a frame before asking whether a fade is running, so that the fade just requested
        // has time to begin.
        co_await nextFrame();
        while (ScreenFade::IsFading()) co_await nextFrame();
    }
    // Comes after the fade-out so that the emptied scene is not seen.
    resetAll();
    co_await nextFrame();
    loadLevelIndex(worldIndex, levelIndex);
    // Gives the newly activated objects a few frames before the player is put among them.
    for (int i = 0; i < 3; ++i) co_await nextFrame();

    if (placesPlayer() && levelIndex >= 1)
        if (LevelNavigation* level = slot(levels, levelIndex)) {
            // A valid enterIndex takes precedence over the point chosen by navigation. With three
            // enter points, 1 and 2 are used, while 0 or 3 falls through to currentEnterPoint.
            if (enterIndex >= 1 && enterIndex < static_cast<int>(enterPoints.size()))
                level->enterPoints.run(enterPoints[static_cast<size_t>(enterIndex)].get());
            else if (currentEnterPoint)
                level->enterPoints.run(currentEnterPoint->currentEnterPoint.get());
        }
    // Both choices serve one change and are dropped even if the player was not placed; otherwise
    // the next change would reuse them.
    enterIndex = 0;
    currentEnterPoint.reset();

    if (navigationDelay > 0) co_await wait(navigationDelay);
    if (!skipFade && ScreenFade::current) {
        ScreenFade::FadeIn(kFadeSpeed);
        co_await nextFrame();
        while (ScreenFade::IsFading()) co_await nextFrame();
    }
    // LoadLevel cleared the panel at the start, so the buttons come back only now, with the new
    // level in view.
    if (LevelNavPanel::current) LevelNavPanel::current->refresh();
    isNavigating = false;
    // Cleared last because both fades above depend on it.
    skipFade = false;
}

}  // namespace tarvex
