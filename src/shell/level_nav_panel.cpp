/*
 * Turns the navigation buttons on and off and passes presses to the current level. A level change
 * clears the panel and later calls refresh, which leaves the work to the level's own refresh.
 * isVisible says that navigation is on offer, while hide says that update has switched the buttons
 * off for the time the game is out of mode 1.
 */
#include "shell/level_nav_panel.h"

#include "shell/level_control.h"
#include "shell/level_navigation.h"
#include "shell/main_control.h"

namespace tarvex {

TARVEX_COMPONENT(LevelNavPanel);

void LevelNavPanel::describe(ClassInfo<LevelNavPanel>& c) {
    c.field("clearInstance", &LevelNavPanel::clearInstance)
        .field("isVisible", &LevelNavPanel::isVisible)
        .field("navButtons", &LevelNavPanel::navButtons);
    c.method("clear", &LevelNavPanel::clear)
        .method("refresh", &LevelNavPanel::refresh)
        .method("buttonPress", &LevelNavPanel::buttonPress)
        .method("debugRefresh", &LevelNavPanel::debugRefresh);
}

void LevelNavPanel::awake() {
    // The first panel stays current; a later one does not replace it.
    if (!current) current = this;
    clear(false);
}

void LevelNavPanel::onDisable() {
    if (clearInstance && current == this) current = nullptr;
}

void LevelNavPanel::onDestroy() {
    if (current == this) current = nullptr;
}

namespace {
void setButtonState(Button* b, bool active) {
    b->interactable = active;
    // Falls back on a graphic of the button's own object. With raycastTarget off, that graphic no
    // longer catches the pointer.
    Graphic* g = b->targetGraphic ? b->targetGraphic.get() : b->getComponent<Graphic>();
    if (g) g->raycastTarget = active;
}
}  // namespace

void LevelNavPanel::clear(bool hideOnly) {
    for (const Ref<Button>& b : navButtons)
        if (b) setButtonState(b.get(), false);
    // With hideOnly, isVisible stays true, which lets update restore the buttons later.
    if (!hideOnly) isVisible = false;
}

void LevelNavPanel::refresh() {
    if (!LevelNavigation::current) return;
    LevelNavigation::current->refresh();
    isVisible = true;
}

void LevelNavPanel::setButton(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(navButtons.size()) || !navButtons[static_cast<size_t>(index)]) return;
    setButtonState(navButtons[static_cast<size_t>(index)].get(), active);
}

void LevelNavPanel::buttonPress(int buttonIndex) {
    if (buttonIndex > static_cast<int>(navButtons.size()) - 1) return;
    if (LevelControl::current && LevelNavigation::current) LevelNavigation::current->navigateTo(buttonIndex);
}

void LevelNavPanel::update() {
    if (!isVisible) {
        // Forgets an old suspension, so the next refresh starts afresh.
        hide = false;
        return;
    }
    const bool playing = MainControl::GameMode() == 1;
    // Acts only when the mode changes, not on every frame spent in it.
    if (!playing && !hide) {
        hide = true;
        clear(true);
    } else if (playing && hide) {
        hide = false;
        refresh();
    }
}

}  // namespace tarvex
