/*
 * Shows and hides a set of touch sticks and buttons on the shared InputAndroidGUI canvas. While
 * enabled and wanted on this platform, the visibility() routine runs once a frame and compares
 * isOn with the game mode and with whether play takes input. It changes the canvas only through
 * enableGui(), which keeps isOn in step with what was last requested. The routine is started in
 * onEnable() and must be stopped in onDisable().
 */
#include "player/enable_android_gui.h"

#include "platform/core/game_object.h"
#include "player/input_android.h"
#include "player/input_android_gui.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "shell/level_control.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(EnableAndroidGUI);

void EnableAndroidGUI::describe(ClassInfo<EnableAndroidGUI>& c) {
    c.field("isOn", &EnableAndroidGUI::isOn).field("enableAndroid", &EnableAndroidGUI::enableAndroid)
        .field("enableAlways", &EnableAndroidGUI::enableAlways).field("autoDisable", &EnableAndroidGUI::autoDisable)
        .field("axisGUI", &EnableAndroidGUI::axisGUI).field("buttonsGUI", &EnableAndroidGUI::buttonsGUI)
        .field("onlyGameMode", &EnableAndroidGUI::onlyGameMode).method("enableGui", &EnableAndroidGUI::enableGui);
}

bool EnableAndroidGUI::wanted() const {
    InputAndroidGUI* gui = InputAndroidGUI::instance;
    return enableAlways || (enableAndroid && SettingsControl::android) || (gui && gui->debugEnableAll);
}

bool EnableAndroidGUI::modeMatches() const { return onlyGameMode == -1 || MainControl::GameMode() == onlyGameMode; }

void EnableAndroidGUI::enableGui(bool active) {
    InputAndroidGUI* gui = InputAndroidGUI::instance;
    if (!gui) return;
    if (active) gui->activateIndex(axisGUI, buttonsGUI);
    else gui->disableAll();
    isOn = active;
}

void EnableAndroidGUI::onEnable() {
    InputAndroidGUI* gui = InputAndroidGUI::instance;
    if (!gui || (axisGUI.empty() && buttonsGUI.empty())) return;
    // wanted() decides here whether the routine starts at all, so a setting that turns true later
    // has no effect until the next enable.
    if (wanted()) routine_ = startRoutine(visibility());
    else gui->disableAll();
}

void EnableAndroidGUI::onDisable() {
    if (routine_) stopRoutine(routine_);
    routine_ = {};
    // With autoDisable off, isOn stays true and the controls stay up, so the next enable does not
    // activate them again.
    if (!autoDisable) return;
    isOn = false;
    if (InputAndroidGUI* gui = InputAndroidGUI::instance) gui->disableAll();
}

void EnableAndroidGUI::showMoveWhileFree(InputAndroidGUI& gui) {
    // stick slot 1 (the movement stick) shows while the player may move (not in a booth's drill), in
    // the layout the dual-stick option picks
    GameObject* stick = gui.axisGUI[1].get();
    if (!stick) return;
    bool show = !PlayerFPS::selectedPlayer->lockPlayer;
    if (InputAndroid* s = stick->getComponentInChildren<InputAndroid>(true))
        if ((s->onlyDualStickMode && !Inputs::dualStickMode) || (s->onlyNotDualStickMode && Inputs::dualStickMode))
            show = false;
    if (stick->activeSelf() != show) stick->setActive(show);
}

Routine EnableAndroidGUI::visibility() {
    for (;;) {
        InputAndroidGUI* gui = InputAndroidGUI::instance;
        if (!gui) co_return;
        const bool mode = modeMatches();
        if (!mode || isOn) {
            // disableAll() acts on the whole canvas, so it is called only while this component's
            // own controls are up.
            if ((!mode || !MainControl::IsInteractable) && isOn) enableGui(false);
        } else if (wanted()) {
            while (SceneControl::IsLoading() || (LevelControl::current && LevelControl::current->isNavigating))
                co_await nextFrame();
            for (int i = 0; i < 4; ++i) co_await nextFrame();
            // shown only while play takes input, so a save or a message does not make it flicker
            if (modeMatches() && MainControl::IsInteractable && !isOn) enableGui(true);
        }
        // The canvas may have gone during a wait, so the pointer is fetched afresh.
        gui = InputAndroidGUI::instance;
        if (gui && isOn && PlayerFPS::selectedPlayer && gui->axisGUI.size() > 1) showMoveWhileFree(*gui);
        co_await nextFrame();
    }
}

}  // namespace tarvex
