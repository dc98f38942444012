#pragma once
// The GUI control: the persistent owner of the interface's audio source, on which interface
// sounds play (never paused, so they stay audible in the pause menu).
//
// Built so far: `current`, `dontDestroy`, `guiSource` and the singleton creation, and the pause-menu
// and crosshair entry points (which do nothing yet). Still to come with the rest of the GUI control:
// the cursor statics and images with their hot spots, `cursorIndex`, the crosshair (`crossHair`,
// `useCH`, `hideCH`), the verb icons and cursors, `waitIcon`, `pauseCanvas`, `savePauseButton`, the
// per-frame cursor, wait icon and crosshair rules, and the cursor, crosshair and pause-menu operations.
#include "platform/audio/audio_source.h"
#include "platform/core/class_registry.h"

namespace tarvex {

class GuiControl : public Component {
public:
    static inline GuiControl* current = nullptr;

    bool dontDestroy = true;     ///< survive scene loads
    Ref<AudioSource> guiSource;  ///< plays the interface sounds

    static void OpenPauseMenu();
    static void ClosePauseMenu();
    static void HideCrossHair();
    static void ShowCrossHair();

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<GuiControl>& c) {
        c.field("dontDestroy", &GuiControl::dontDestroy).field("guiSource", &GuiControl::guiSource);
    }
};

}  // namespace tarvex
