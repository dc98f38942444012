#pragma once
// The full-screen fader: a screen-covering canvas group whose alpha runs from 0 (clear) to 1
// (black), with an optional loading panel (and its progress bar) and saving panel shown on top of
// the black screen. While the group blocks raycasts nothing under it can be clicked.
//
// Fades advance with game time (speed × deltaTime per frame), so a fade stands still while the
// time scale is 0. Every caller in the game uses speed 2: a full fade lasts half a second.
// Static operations do nothing without a live fader.
#include "platform/core/class_registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace tarvex {

class ScreenFade : public Component {
public:
    static inline ScreenFade* current = nullptr;

    bool isFading = false;              ///< a fade routine is running
    Ref<CanvasGroup> fadeCanvasGroup;   ///< covers the screen; its alpha is the fade level
    Ref<GameObject> loadingPanel;       ///< optional, shown on the black screen while a scene loads
    Ref<GameObject> savingPanel;        ///< optional, shown on the black screen while a game is saved
    bool showLoading = false;           ///< loading panel requested by the next fade-out
    bool showSaving = false;            ///< saving panel requested by the next fade-out
    Ref<Slider> progressBar;            ///< optional bar in the loading panel, shows 0..1 of its range
    Ref<Text> progressText;             ///< optional percentage label beside the bar

    /// Fades from the current level to clear at `speed` alpha units per second.
    static void FadeIn(float speed);
    /// Fades to black at `speed` alpha units per second, showing the requested panels at its start.
    static void FadeOut(float speed, bool loading, bool saving);
    /// Clear at once: alpha 0, input passes, both panels hidden.
    static void SetIn();
    /// Black at once: alpha 1, input blocked, each panel shown as requested.
    static void SetOut(bool loading, bool saving);
    /// Stops every fade routine, leaving the alpha and isFading as they are.
    static void StopFade();
    /// Runs fadeIn(2) after `delay` seconds of game time.
    static void FadeInDelay(float delay);
    /// Sets the loading progress bar, 0..1 (clamped).
    static void SetProgress(float fraction);
    /// True while a live fader is fading.
    static bool IsFading() { return current && current->isFading; }

    void fadeIn(float speed);
    void fadeOut(float speed, bool loading, bool saving);
    void fadeOut(bool loading, bool saving) { fadeOut(2, loading, saving); }
    void setIn();
    void setOut(bool loading, bool saving);
    void stopFade();
    void fadeInDelay(float delay);
    void setProgress(float fraction);
    /// The fade level now: 0 clear, 1 black (0 without a canvas group).
    float alpha() const;
    // test commands: speed 2, no panels
    void fadeOutScreen() { fadeOut(2, false, false); }
    void fadeInScreen() { fadeIn(2); }
    void setOutScreen() { setOut(false, false); }
    void setInScreen() { setIn(); }

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<ScreenFade>& c) {
        c.field("fadeCanvasGroup", &ScreenFade::fadeCanvasGroup).field("loadingPanel", &ScreenFade::loadingPanel)
            .field("savingPanel", &ScreenFade::savingPanel).field("progressBar", &ScreenFade::progressBar)
            .field("progressText", &ScreenFade::progressText);
        c.method("fadeOutScreen", &ScreenFade::fadeOutScreen).method("fadeInScreen", &ScreenFade::fadeInScreen)
            .method("setOutScreen", &ScreenFade::setOutScreen).method("setInScreen", &ScreenFade::setInScreen)
            .method("fadeIn", &ScreenFade::fadeIn).method("fadeInDelay", &ScreenFade::fadeInDelay)
            .method("stopFade", &ScreenFade::stopFade);
    }

private:
    Routine fadeOutRoutine(float speed);
    Routine fadeInRoutine(float speed);
    Routine fadeInDelayRoutine(float delay);
    void setAlpha(float a);
    void setBlocking(bool block);
    static void showPanel(const Ref<GameObject>& panel, bool show);
};

}  // namespace tarvex
