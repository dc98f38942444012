/*
 * Keeps the cursor, crosshair, waiting icon and pause canvas in step with the game's mode. The
 * setters record their choice in cursorIndex, useCH and hideCH and show it at once; update then
 * reads these with the game mode each frame and decides again what is visible. One instance
 * registers itself as current in awake, and the static forms forward to it. The menu buttons hand
 * their work to the main, save and settings controls.
 */
#include "shell/gui_control.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"
#include "player/inputs.h"
#include "save/save_load_gui.h"
#include "shell/main_control.h"
#include "shell/snd_control.h"
#include "text/settings_control.h"

namespace tarvex {

TARVEX_COMPONENT(GuiControl);

void GuiControl::describe(ClassInfo<GuiControl>& c) {
    c.field("dontDestroy", &GuiControl::dontDestroy).field("cursorIndex", &GuiControl::cursorIndex)
        .field("cursorMain", &GuiControl::cursorMain).field("cursorAction", &GuiControl::cursorAction)
        .field("cursorAction2", &GuiControl::cursorAction2).field("cursorWait", &GuiControl::cursorWait)
        .field("cursorMainHotSpot", &GuiControl::cursorMainHotSpot)
        .field("cursorActionHotSpot", &GuiControl::cursorActionHotSpot)
        .field("cursorAction2HotSpot", &GuiControl::cursorAction2HotSpot)
        .field("cursorWaitHotSpot", &GuiControl::cursorWaitHotSpot).field("crossHair", &GuiControl::crossHair)
        .field("useCH", &GuiControl::useCH).field("hideCH", &GuiControl::hideCH)
        .field("verbSprites", &GuiControl::verbSprites).field("verbCursors", &GuiControl::verbCursors)
        .field("verbCursorsHS", &GuiControl::verbCursorsHS).field("waitIcon", &GuiControl::waitIcon)
        .field("guiSource", &GuiControl::guiSource).field("pauseCanvas", &GuiControl::pauseCanvas)
        .field("savePauseButton", &GuiControl::savePauseButton)
        .method("setMainCursor", &GuiControl::setMainCursor).method("setActionCursor", &GuiControl::setActionCursor)
        .method("setAction2Cursor", &GuiControl::setAction2Cursor).method("setWaitCursor", &GuiControl::setWaitCursor)
        .method("hideCrossHair", &GuiControl::hideCrossHair).method("showCrossHair", &GuiControl::showCrossHair)
        .method("useCrossHair", &GuiControl::useCrossHair).method("openPauseMenu", &GuiControl::openPauseMenu)
        .method("closePauseMenu", &GuiControl::closePauseMenu)
        .method("refreshSaveButton", &GuiControl::refreshSaveButton).method("hoverSnd", &GuiControl::hoverSnd)
        .method("testCursorMain", &GuiControl::testCursorMain)
        .method("testCursorAction", &GuiControl::testCursorAction)
        .method("testCursorWait", &GuiControl::testCursorWait).method("resumeButton", &GuiControl::resumeButton)
        .method("saveButton", &GuiControl::saveButton).method("loadButton", &GuiControl::loadButton)
        .method("settingsButton", &GuiControl::settingsButton).method("restartButton", &GuiControl::restartButton)
        .method("quitButton", &GuiControl::quitButton);
}

void GuiControl::awake() {
    // A second control destroys its own object and returns before it touches the settings, the
    // cursor or the canvas, so the first one stays current with its state intact.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    if (dontDestroy) world().dontDestroyOnLoad(&gameObject());
    // the stored crosshair option, as the settings keep it
    useCH = world().settings().getInt(kCrossHairKey, SettingsControl::showCrossHair ? 1 : 0) != 0;
    // Written back so that the static option and useCH agree from the start. With nothing stored,
    // the default passed above is the static's own value, so it stays as it was.
    SettingsControl::showCrossHair = useCH;
    setMainCursor();
    if (Canvas* c = pauseCanvas.get()) c->setEnabled(false);
    // Starts hidden whatever the option says; update shows it once the game is interactable.
    setCrossHairVisible(false);
    showWaitIcon(false);
}

void GuiControl::onDestroy() {
    // The comparison matters for a duplicate destroyed by awake: its end must not clear the
    // pointer to the live control.
    if (current == this) current = nullptr;
}

// ---- cursors ------------------------------------------------------------------------------------

void GuiControl::setCursor(const std::shared_ptr<Sprite>& image, Vec2 hotSpot) {
    // Without an image the system cursor stays as it is, but the setters below still record their
    // index. An unset waiting image therefore gives index 3 once, and update does not ask for it
    // again every frame.
    if (!image) return;
    if (GraphicsSystem* g = GraphicsSystem::of(&world())) g->setCursor(image.get(), hotSpot);
}

void GuiControl::setMainCursor() {
    setCursor(cursorMain, cursorMainHotSpot);
    cursorIndex = 0;
}

void GuiControl::setActionCursor() {
    setCursor(cursorAction, cursorActionHotSpot);
    cursorIndex = 1;
}

void GuiControl::setAction2Cursor() {
    setCursor(cursorAction2, cursorAction2HotSpot);
    cursorIndex = 2;
}

void GuiControl::setWaitCursor() {
    setCursor(cursorWait, cursorWaitHotSpot);
    cursorIndex = 3;
}

// ---- crosshair ----------------------------------------------------------------------------------

void GuiControl::setCrossHairVisible(bool visible) {
    GameObject* ch = crossHair.get();
    // Acts only when the object's own active flag differs, so update can call this every frame
    // without repeated activation calls.
    if (ch && ch->activeSelf() != visible) ch->setActive(visible);
}

bool GuiControl::crossHairShown() const {
    const GameObject* ch = crossHair.get();
    // Takes the parents into account, so a crosshair that is switched on under an inactive parent
    // counts as not shown.
    return ch && ch->activeInHierarchy();
}

void GuiControl::showWaitIcon(bool visible) {
    GameObject* icon = waitIcon.get();
    if (icon && icon->activeSelf() != visible) icon->setActive(visible);
}

void GuiControl::hideCrossHair() {
    // The flag is what keeps the crosshair hidden on later frames; hiding the object alone would
    // last only until the next update.
    hideCH = true;
    setCrossHairVisible(false);
}

void GuiControl::showCrossHair() {
    hideCH = false;
    // Lifting the request does not turn the option on: with useCH false the crosshair stays
    // hidden.
    setCrossHairVisible(useCH);
}

void GuiControl::useCrossHair(bool active) {
    useCH = active;
    // An option switched on while hideCH is set takes effect only after showCrossHair. Nothing is
    // stored here; the key handling in update writes the setting itself.
    setCrossHairVisible(active && !hideCH);
}

// ---- pause menu ---------------------------------------------------------------------------------

void GuiControl::refreshSaveButton() {
    // The previous mode is read because the current one no longer tells what was going on before
    // the pause.
    const bool usable = MainControl::previousGameMode == 1;
    for (const Ref<Button>& r : savePauseButton)
        if (Button* b = r.get()) b->interactable = usable;
}

void GuiControl::openPauseMenu() {
    // Done before the canvas is enabled, so the menu never appears with save buttons left over
    // from an earlier pause.
    refreshSaveButton();
    if (Canvas* c = pauseCanvas.get()) c->setEnabled(true);
}

void GuiControl::closePauseMenu() {
    if (Canvas* c = pauseCanvas.get()) c->setEnabled(false);
}

void GuiControl::hoverSnd() { SndControl::PlaySndGui(0, 1); }

void GuiControl::resumeButton() {
    // The check keeps a press in a running game from reaching PauseGame.
    if (MainControl::GamePaused) MainControl::PauseGame();
}

void GuiControl::saveButton() {
    SndControl::PlaySndGui(0, 1);
    SaveLoadGUI::OpenGUI(1);
}

void GuiControl::loadButton() {
    SndControl::PlaySndGui(0, 1);
    SaveLoadGUI::OpenGUI(2);
}

void GuiControl::settingsButton() {
    SndControl::PlaySndGui(0, 1);
    SettingsControl::OpenMenu();
}

void GuiControl::restartButton() { MainControl::RestartGame(); }

void GuiControl::quitButton() { MainControl::QuitGame(); }

// ---- each frame ---------------------------------------------------------------------------------

void GuiControl::update() {
    const int mode = MainControl::gameMode;
    // Only crossing into or out of mode 2 changes the cursor. An action cursor (1) becomes waiting
    // (3) and then normal (0), so the earlier cursor is not restored; a waiting cursor set outside
    // mode 2 is replaced by the main one at the next update.
    if (mode == 2) {
        if (cursorIndex != 3) setWaitCursor();
    } else if (cursorIndex == 3) {
        setMainCursor();
    }
    // Set after the switch above, so the flags match this frame's cursor. A setter called later in
    // the frame shows in them only at the next update.
    CursorNormal = cursorIndex == 0;
    CursorAction = cursorIndex == 1;
    CursorAction2 = cursorIndex == 2;
    CursorWaiting = cursorIndex == 3;
    showWaitIcon(mode == 2);
    setCrossHairVisible(useCH && !hideCH && MainControl::IsInteractable);

    // the crosshair key, not while a name is being typed on the save screen
    if (input().getKeyDown(Inputs::C) && !SaveLoadGUI::IsOpen()) {
        // The new value is taken from useCH, stored, and only then applied. With useCH true the
        // static becomes false, 0 is saved and the crosshair goes; the next press saves 1. While
        // hideCH is set the option still flips, but nothing appears.
        SettingsControl::showCrossHair = !useCH;
        world().settings().setInt(kCrossHairKey, SettingsControl::showCrossHair ? 1 : 0);
        world().settings().save();
        useCrossHair(SettingsControl::showCrossHair);
    }
}

// ---- static forms -------------------------------------------------------------------------------

void GuiControl::SetMainCursor() {
    if (current) current->setMainCursor();
}
void GuiControl::SetActionCursor() {
    if (current) current->setActionCursor();
}
void GuiControl::SetAction2Cursor() {
    if (current) current->setAction2Cursor();
}
void GuiControl::SetWaitCursor() {
    if (current) current->setWaitCursor();
}
// As the index is untouched, update sees no change and leaves the custom image in place until
// another cursor is set or a wait begins.
void GuiControl::SetCustomCursor(const std::shared_ptr<Sprite>& image, Vec2 hotSpot) {
    if (current) current->setCursor(image, hotSpot);
}
void GuiControl::HideCrossHair() {
    if (current) current->hideCrossHair();
}
void GuiControl::ShowCrossHair() {
    if (current) current->showCrossHair();
}
void GuiControl::UseCrossHair(bool active) {
    if (current) current->useCrossHair(active);
}
void GuiControl::OpenPauseMenu() {
    if (current) current->openPauseMenu();
}
void GuiControl::ClosePauseMenu() {
    if (current) current->closePauseMenu();
}
bool GuiControl::IsPauseMenuOpen() {
    const Canvas* c = current ? current->pauseCanvas.get() : nullptr;
    // An enabled canvas on an inactive object counts as closed, as does having no control or no
    // canvas.
    return c && c->isActiveAndEnabled();
}

}  // namespace tarvex
