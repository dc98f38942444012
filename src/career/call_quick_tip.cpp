/*
 * Decides when the tip viewer is called up and when its card closes. Each update takes one of two
 * paths: with a card on screen it handles browsing and closing and returns, otherwise it tests the
 * occasions for a new card. Both paths count in timeCount, as the card's age in the first and the
 * wait for the next timed call in the second.
 */
#include "career/call_quick_tip.h"

#include "career/drill_script.h"
#include "career/quick_tips.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "shell/main_control.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(CallQuickTip);

void CallQuickTip::describe(ClassInfo<CallQuickTip>& c) {
    c.field("showOnEnable", &CallQuickTip::showOnEnable).field("indexOnEnable", &CallQuickTip::indexOnEnable)
        .field("showDrillStart", &CallQuickTip::showDrillStart).field("indexDrillStart", &CallQuickTip::indexDrillStart)
        .field("showAmmoEmpty", &CallQuickTip::showAmmoEmpty).field("indexAmmoEmpty", &CallQuickTip::indexAmmoEmpty)
        .field("showTimed", &CallQuickTip::showTimed).field("indexShowTimed", &CallQuickTip::indexShowTimed)
        .field("timeDisable", &CallQuickTip::timeDisable);
}

void CallQuickTip::onEnable() {
    timeCount = 0;
    wasShowing_ = false;
    if (showOnEnable) QuickTips::Show(indexOnEnable);
}

// Closes the card on screen whoever called it up, also when update switches the object off.
void CallQuickTip::onDisable() { QuickTips::Hide(); }

void CallQuickTip::update() {
    const float dt = time().deltaTime();
    const bool showing = QuickTips::CheckIsShowing();
    // a card is timed from its showing, whoever called it up: a count left from the timed calls
    // would close it early
    if (showing && !wasShowing_) timeCount = 0;
    wasShowing_ = showing;
    if (showing) {
        const Input& in = input();
        if (in.getKeyDown(KeyCode::LeftBracket)) QuickTips::ShowPrev();
        if (in.getKeyDown(KeyCode::RightBracket)) QuickTips::ShowNext();
        if (const DrillScript* d = DrillScript::current; d && !d->isRunning && !d->isShooting) QuickTips::Hide();
        if (MainControl::isLoading || MainControl::isNavigating) QuickTips::Hide();
        if (timeDisable > 0) {
            timeCount += dt;
            if (timeCount >= timeDisable) {
                timeCount = 0;
                QuickTips::Hide();
            }
        }
        // Occasions are not tested while a card shows; their flags stay set and are looked at once
        // it has gone.
        return;
    }
    if (showDrillStart) {
        if (const DrillScript* d = DrillScript::current; d && d->isRunning && d->isShooting) {
            // Clearing the flag makes this a single call; enabling the component again does not
            // set it back.
            showDrillStart = false;
            QuickTips::Show(indexDrillStart);
        }
    }
    if (showAmmoEmpty) {
        const WeaponControl* wc = WeaponControl::current;
        // A missing control or weapon does not count as an empty one.
        if (const WeaponFPS* w = wc ? wc->currentWeapon.get() : nullptr; w && w->Ammo() == 0) {
            showAmmoEmpty = false;
            QuickTips::Show(indexAmmoEmpty);
        }
    }
    // With showTimed 60 and timeDisable 10, a card stays 10 s and the next comes 60 s after it
    // closes, so about 70 s lie between showings.
    if (showTimed > 0) {
        timeCount += dt;
        if (timeCount >= showTimed) {
            timeCount = 0;
            QuickTips::Show(indexShowTimed);
        }
    }
    // Switching the object off also ends these updates, so it has to be activated from elsewhere
    // to call tips again.
    if (!QuickTips::CheckActive()) gameObject().setActive(false);
}

}  // namespace tarvex
