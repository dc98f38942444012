#pragma once
// The level registry of a scene. A scene is divided into worlds (large areas) and levels (places
// inside them, each a LevelNavigation); only the current world and the current level are active.
// A level change, behind an optional fade: everything deactivated, the requested world and level
// activated, the player put at an enter point, the navigation panel refreshed. The registry keeps
// the world, level and enter index the scene loader and the save controller remember across scene
// loads. Static operations do nothing without a live registry; an absent registry never navigates.
#include <optional>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"
#include "shell/enter_points.h"
#include "shell/level_nav_panel.h"

namespace tarvex {

class LevelNavigation;

class LevelControl : public Component {
public:
    static inline LevelControl* current = nullptr;  ///< null while a scene change is under way
    /// An enter point chosen by a navigation, taken by the next level change.
    static inline std::optional<EnterPoints> currentEnterPoint;
    /// The scene the save controller loads a saved game into (-1: the saved one); filled by the
    /// save controller, absent reads -1.
    static inline int (*saveOverrideScene)() = nullptr;

    bool isNavigating = false;  ///< a level change is in progress; further requests are dropped
    int worldIndex = 1;
    int levelIndex = 1;
    int enterIndex = 0;                        ///< enter point of the next level change; 0 none
    float navigationDelay = 0;                 ///< seconds of game time between placing the player and the fade-in
    std::vector<Ref<GameObject>> worlds;       ///< index 0 is a usable world
    std::vector<Ref<LevelNavigation>> levels;  ///< slot 0 empty, levels 1..n (getLevels)
    std::vector<Ref<GameObject>> enterPoints;  ///< addressed by enterIndex; 0 means none
    bool skipFade = false;                     ///< the change in progress runs without fades

    /// Changes to `world`, `level` and enter point `enter`; a negative value keeps the current one.
    static void LoadLevel(int world, int level, int enter, bool fadeScreen);
    static void LoadLevel(int level, bool fadeScreen) { LoadLevel(-1, level, -1, fadeScreen); }
    static void LoadLevel(int level, int enter, bool fadeScreen) { LoadLevel(-1, level, enter, fadeScreen); }
    /// Goes to the level of `target`, found by search (and then always with fades) when its
    /// stored index is stale; logs when it is not listed.
    static void LoadLevel(LevelNavigation* target, bool fadeScreen);
    /// The same, entering at `enterPoint` (may be null).
    static void LoadLevel(LevelNavigation* target, GameObject* enterPoint, bool fadeScreen);
    /// Starts the registry of a freshly opened scene with the scene loader's world, level and
    /// enter index (its negative ones take the registry's). The second argument is not used.
    static void Initialize(bool fadeScreen, int enterIndex = 0);
    /// Stops the registry's routines, forgets it and clears the navigation panel.
    static void Clear();
    static bool IsNavigating() { return current && current->isNavigating; }

    /// Deactivates every level object but the one in slot `levelIndex` (every one for -1).
    void resetLevels(int levelIndex);
    void resetWorlds(int worldIndex);
    void resetAllExcept(int world, int level);
    void resetAll() { resetAllExcept(-1, -1); }
    /// Activates a world and a level; an index out of range or an empty slot activates none.
    void loadLevelIndex(int world, int level);
    void loadLevelTarget(LevelNavigation* target);
    /// Rebuilds `levels` from the LevelNavigation components below this object, inactive ones
    /// included, in hierarchy order; slot 0 stays empty and each level learns its slot.
    void getLevels();
    void debugLoadLevel() { LoadLevel(worldIndex, levelIndex, -1, true); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<LevelControl>& c);

private:
    Routine startUp();
    Routine levelChange();
    void becomeCurrent();
    void forget();
};

}  // namespace tarvex
