/*
 * Turns a direction number from 0 to 7 into a level change. The number selects a neighbour level,
 * a trigger and a fade flag from three tables that share one order. The enabled level registers
 * itself in `current`; refresh() switches on the panel buttons that lead somewhere, and
 * navigateTo() runs the trigger and hands the neighbour to LevelControl, which carries out the
 * change.
 */
#include "shell/level_navigation.h"

#include "platform/core/log.h"
#include "scripting/trigger_action_base.h"
#include "shell/level_control.h"
#include "shell/level_nav_panel.h"

namespace tarvex {

TARVEX_COMPONENT(LevelNavigation);

void LevelNavigation::describe(ClassInfo<LevelNavigation>& c) {
    c.field("worldIndex", &LevelNavigation::worldIndex)
        .field("levelIndex", &LevelNavigation::levelIndex)
        .field("upTarget", &LevelNavigation::upTarget)
        .field("downTarget", &LevelNavigation::downTarget)
        .field("leftTarget", &LevelNavigation::leftTarget)
        .field("rightTarget", &LevelNavigation::rightTarget)
        .field("topLeftTarget", &LevelNavigation::topLeftTarget)
        .field("topRightTarget", &LevelNavigation::topRightTarget)
        .field("bottomLeftTarget", &LevelNavigation::bottomLeftTarget)
        .field("bottomRightTarget", &LevelNavigation::bottomRightTarget)
        .field("enterPoints", &LevelNavigation::enterPoints)
        .field("upTrigger", &LevelNavigation::upTrigger)
        .field("downTrigger", &LevelNavigation::downTrigger)
        .field("leftTrigger", &LevelNavigation::leftTrigger)
        .field("rightTrigger", &LevelNavigation::rightTrigger)
        .field("topLeftTrigger", &LevelNavigation::topLeftTrigger)
        .field("topRightTrigger", &LevelNavigation::topRightTrigger)
        .field("bottomLeftTrigger", &LevelNavigation::bottomLeftTrigger)
        .field("bottomRightTrigger", &LevelNavigation::bottomRightTrigger)
        .field("upFade", &LevelNavigation::upFade)
        .field("downFade", &LevelNavigation::downFade)
        .field("leftFade", &LevelNavigation::leftFade)
        .field("rightFade", &LevelNavigation::rightFade)
        .field("topLeft", &LevelNavigation::topLeft)
        .field("topRight", &LevelNavigation::topRight)
        .field("bottomLeft", &LevelNavigation::bottomLeft)
        .field("bottomRight", &LevelNavigation::bottomRight);
    c.method("refresh", &LevelNavigation::refresh)
        .method("navigateTo", &LevelNavigation::navigateTo)
        .method("debugRefresh", &LevelNavigation::debugRefresh)
        .method("debugClear", &LevelNavigation::debugClear)
        .method("debugLoadThis", &LevelNavigation::debugLoadThis);
}

// The level enabled last takes over `current` without telling the one before it, which is why
// onDisable() and onDestroy() compare before they clear anything.
void LevelNavigation::onEnable() { current = this; }

void LevelNavigation::onDisable() {
    // If level B is enabled before level A is disabled, `current` is already B. Leaving here keeps
    // A from wiping B's registration and buttons.
    if (current != this) return;
    current = nullptr;
    if (LevelNavPanel::current) LevelNavPanel::current->clear(false);
}

void LevelNavigation::onDestroy() {
    if (current == this) current = nullptr;
}

LevelNavigation* LevelNavigation::target(int direction) const {
    // The position in the table is the direction number and must agree with trigger(), fade() and
    // the panel's buttons. Direction 4, for example, means topLeftTarget, topLeftTrigger and
    // topLeft.
    const Ref<LevelNavigation>* t[] = {&upTarget,      &downTarget,     &leftTarget,       &rightTarget,
                                       &topLeftTarget, &topRightTarget, &bottomLeftTarget, &bottomRightTarget};
    // The range test runs before the table is read, so -1 or 8 gives null, the same answer as a
    // direction without a neighbour.
    return direction >= 0 && direction < 8 ? t[direction]->get() : nullptr;
}

TriggerActionBase* LevelNavigation::trigger(int direction) const {
    const Ref<TriggerActionBase>* t[] = {&upTrigger,      &downTrigger,     &leftTrigger,       &rightTrigger,
                                         &topLeftTrigger, &topRightTrigger, &bottomLeftTrigger, &bottomRightTrigger};
    return direction >= 0 && direction < 8 ? t[direction]->get() : nullptr;
}

bool LevelNavigation::fade(int direction) const {
    // The four diagonal flags carry no "Fade" in their names: topLeft is the fade flag of
    // direction 4, not a level.
    const bool f[] = {upFade, downFade, leftFade, rightFade, topLeft, topRight, bottomLeft, bottomRight};
    return direction >= 0 && direction < 8 && f[direction];
}

// Buttons are only switched on here: the panel was cleared when the level change began.
void LevelNavigation::refresh() {
    LevelNavPanel* panel = LevelNavPanel::current;
    if (!panel) return;
    for (int i = 0; i < 8; ++i)
        if (target(i)) panel->setButton(i, true);
    for (int i = 0; i < 8; ++i)
        if (trigger(i)) panel->setButton(i, true);
}

void LevelNavigation::navigateTo(int index) {
    if (index < 0 || index > 7) {
        Log::info("Button does not exist!");
        return;
    }
    // The trigger runs before the target is read, so a target that the trigger changes during
    // run() already counts for this navigation.
    if (TriggerActionBase* t = trigger(index)) t->run();
    LevelNavigation* next = target(index);
    const bool fadeScreen = fade(index);
    // The enter point is recorded before the test for a neighbour, so a direction that carries
    // only a trigger still updates currentEnterPoint.
    if (enterPoints.useEnterPoint) enterPoints.currentEnterPoint = *enterPoints.enterTarget(index);
    if (!next) return;  // a direction may carry only a trigger
    if (enterPoints.useEnterPoint)
        LevelControl::LoadLevel(next, enterPoints.currentEnterPoint.get(), fadeScreen);
    else
        LevelControl::LoadLevel(next, fadeScreen);
}

void LevelNavigation::debugClear() {
    if (LevelNavPanel::current) LevelNavPanel::current->clear(false);
}

void LevelNavigation::debugLoadThis() { LevelControl::LoadLevel(this, true); }

}  // namespace tarvex
