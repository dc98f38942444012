#pragma once
// The GUI control: the persistent owner of the mouse cursor images, the crosshair, the waiting
// icon, the pause menu with its save buttons, and the interface's audio source, on which interface
// sounds play (never paused, so they stay audible in the pause menu).
//
// Each frame it switches to the waiting cursor and shows the waiting icon while the game waits
// (mode 2), mirrors the cursor in the static flags, shows the crosshair only when the option is on,
// nothing asked to hide it and the game is interactable, and toggles the option on the crosshair key.
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/class_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/sprite.h"

namespace tarvex {

class GuiControl : public Component {
public:
    static inline GuiControl* current = nullptr;
    /// Exactly one is true: the cursor shown now (mirrors `cursorIndex` each frame).
    static inline bool CursorNormal = true, CursorAction = false, CursorAction2 = false, CursorWaiting = false;
    /// The settings key of the crosshair option.
    static constexpr const char* kCrossHairKey = "showCrossHair";

    bool dontDestroy = true;  ///< survive scene loads
    int cursorIndex = 0;      ///< 0 normal, 1 action, 2 second action, 3 waiting
    std::shared_ptr<Sprite> cursorMain, cursorAction, cursorAction2, cursorWait;
    Vec2 cursorMainHotSpot, cursorActionHotSpot, cursorAction2HotSpot, cursorWaitHotSpot;  ///< pixels, top left
    Ref<GameObject> crossHair;
    bool useCH = true;    ///< the crosshair option is on
    bool hideCH = false;  ///< something asked to hide the crosshair
    /// Verb icons and cursors with their hot spots, read by interactable objects.
    std::vector<std::shared_ptr<Sprite>> verbSprites, verbCursors;
    std::vector<Vec2> verbCursorsHS;
    Ref<GameObject> waitIcon;
    Ref<AudioSource> guiSource;  ///< plays the interface sounds
    Ref<Canvas> pauseCanvas;
    std::vector<Ref<Button>> savePauseButton;  ///< usable only when the pause began in free play

    // Static forms: nothing without a live control.
    static void SetMainCursor();
    static void SetActionCursor();
    static void SetAction2Cursor();
    static void SetWaitCursor();
    /// Changes the cursor image only (the index stays).
    static void SetCustomCursor(const std::shared_ptr<Sprite>& image, Vec2 hotSpot);
    static void HideCrossHair();
    static void ShowCrossHair();
    static void UseCrossHair(bool active);
    static void OpenPauseMenu();
    static void ClosePauseMenu();
    /// The pause menu is shown.
    static bool IsPauseMenuOpen();

    void setMainCursor();
    void setActionCursor();
    void setAction2Cursor();
    void setWaitCursor();
    /// Sets the system cursor to the image (when there is one) with its hot spot.
    void setCursor(const std::shared_ptr<Sprite>& image, Vec2 hotSpot);
    void hideCrossHair();
    void showCrossHair();
    void useCrossHair(bool active);
    void openPauseMenu();
    void closePauseMenu();
    /// The save buttons are usable exactly when the mode before the pause was free play.
    void refreshSaveButton();
    void hoverSnd();
    void testCursorMain() { setMainCursor(); }
    void testCursorAction() { setActionCursor(); }
    void testCursorWait() { setWaitCursor(); }

    // Pause menu buttons.
    void resumeButton();
    void saveButton();
    void loadButton();
    void settingsButton();
    void restartButton();
    void quitButton();

    /// The crosshair is shown now.
    bool crossHairShown() const;

    void awake() override;
    void onDestroy() override;
    void update() override;

    static void describe(ClassInfo<GuiControl>& c);

private:
    void setCrossHairVisible(bool visible);
    void showWaitIcon(bool visible);
};

}  // namespace tarvex
