#pragma once
// A level of a scene: the scene object of one place inside a world, with its neighbour levels in
// eight directions (up, down, left, right, top-left, top-right, bottom-left, bottom-right), the
// scripted action run when a direction is taken, its fade flag, and the level's enter points.
// The enabled level is `current`; the navigation panel's buttons ask it to navigate.
#include "platform/core/class_registry.h"
#include "shell/enter_points.h"

namespace tarvex {

class TriggerActionBase;

class LevelNavigation : public Component {
public:
    static inline LevelNavigation* current = nullptr;  ///< the level that is active and enabled

    int worldIndex = -1;
    int levelIndex = -1;  ///< the level's slot in the registry's `levels`
    Ref<LevelNavigation> upTarget, downTarget, leftTarget, rightTarget;
    Ref<LevelNavigation> topLeftTarget, topRightTarget, bottomLeftTarget, bottomRightTarget;
    EnterPoints enterPoints;
    Ref<TriggerActionBase> upTrigger, downTrigger, leftTrigger, rightTrigger;
    Ref<TriggerActionBase> topLeftTrigger, topRightTrigger, bottomLeftTrigger, bottomRightTrigger;
    bool upFade = true, downFade = true, leftFade = true, rightFade = true;
    bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;  ///< fade flags

    /// Enables the panel's button of every direction that has a target or a trigger.
    void refresh();
    /// Takes direction 0..7: runs its trigger, then loads its target (if any) at its enter point.
    void navigateTo(int index);

    /// Direction 0..7's neighbour, trigger and fade flag (null / false outside that range).
    LevelNavigation* target(int direction) const;
    TriggerActionBase* trigger(int direction) const;
    bool fade(int direction) const;

    // test commands
    void debugRefresh() { refresh(); }
    void debugClear();
    void debugLoadThis();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<LevelNavigation>& c);
};

}  // namespace tarvex
