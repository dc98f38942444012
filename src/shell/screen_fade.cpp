#include "shell/screen_fade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(ScreenFade);

// ---- life cycle ---------------------------------------------------------------------------------

void ScreenFade::awake() {
    if (!current) current = this;
}

void ScreenFade::onDestroy() {
    if (current == this) current = nullptr;
}

// ---- static entry points ------------------------------------------------------------------------

void ScreenFade::FadeIn(float speed) {
    if (current) current->fadeIn(speed);
}

void ScreenFade::FadeOut(float speed, bool loading, bool saving) {
    if (current) current->fadeOut(speed, loading, saving);
}

void ScreenFade::SetIn() {
    if (current) current->setIn();
}

void ScreenFade::SetOut(bool loading, bool saving) {
    if (current) current->setOut(loading, saving);
}

void ScreenFade::StopFade() {
    if (current) current->stopFade();
}

void ScreenFade::FadeInDelay(float delay) {
    if (current) current->fadeInDelay(delay);
}

void ScreenFade::SetProgress(float fraction) {
    if (current) current->setProgress(fraction);
}

// ---- instance operations ------------------------------------------------------------------------

float ScreenFade::alpha() const { return fadeCanvasGroup ? fadeCanvasGroup->alpha : 0.0f; }

void ScreenFade::setAlpha(float a) {
    if (fadeCanvasGroup) fadeCanvasGroup->alpha = std::clamp(a, 0.0f, 1.0f);
}

void ScreenFade::setBlocking(bool block) {
    if (fadeCanvasGroup) fadeCanvasGroup->blocksRaycasts = block;
}

void ScreenFade::showPanel(const Ref<GameObject>& panel, bool show) {
    if (panel) panel->setActive(show);
}

void ScreenFade::setOut(bool loading, bool saving) {
    stopAllRoutines();
    setAlpha(1);
    setBlocking(true);
    showPanel(loadingPanel, loading);
    showPanel(savingPanel, saving);
    if (loading) setProgress(0);
    isFading = false;
}

void ScreenFade::setIn() {
    stopAllRoutines();
    setAlpha(0);
    setBlocking(false);
    showPanel(loadingPanel, false);
    showPanel(savingPanel, false);
    isFading = false;
}

void ScreenFade::fadeOut(float speed, bool loading, bool saving) {
    stopAllRoutines();
    showLoading = loading;
    showSaving = saving;
    startRoutine(fadeOutRoutine(speed));
}

void ScreenFade::fadeIn(float speed) {
    stopAllRoutines();
    startRoutine(fadeInRoutine(speed));
}

void ScreenFade::stopFade() { stopAllRoutines(); }

void ScreenFade::fadeInDelay(float delay) { startRoutine(fadeInDelayRoutine(delay)); }

void ScreenFade::setProgress(float fraction) {
    float f = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
    if (progressBar) progressBar->setNormalizedValue(f);
    if (progressText) progressText->text = std::to_string(static_cast<int>(std::lround(f * 100))) + "%";
}

// ---- routines -----------------------------------------------------------------------------------

namespace {
// Alpha change for one frame; a speed that is not a positive number jumps the whole way, so a
// bad value from data never leaves a fade running for ever.
float fadeStep(float speed, float dt) { return speed > 0 && std::isfinite(speed) ? speed * dt : 1.0f; }
}  // namespace

// Without a canvas group there is nothing to fade: each routine ends at once, so nobody waiting
// on isFading is kept waiting.
Routine ScreenFade::fadeOutRoutine(float speed) {
    isFading = true;
    setBlocking(true);
    if (loadingPanel && showLoading) {
        setProgress(0);
        showPanel(loadingPanel, true);
        showLoading = false;
    }
    if (savingPanel && showSaving) {
        showPanel(savingPanel, true);
        showSaving = false;
    }
    while (fadeCanvasGroup && alpha() < 1) {
        setAlpha(alpha() + fadeStep(speed, deltaTime()));
        co_await nextFrame();
    }
    isFading = false;
}

Routine ScreenFade::fadeInRoutine(float speed) {
    isFading = true;
    // the screen fades in on a scene that is there: a loading panel still showing reads complete
    if (loadingPanel && loadingPanel->activeSelf()) setProgress(1);
    while (fadeCanvasGroup && alpha() > 0) {
        setAlpha(alpha() - fadeStep(speed, deltaTime()));
        co_await nextFrame();
    }
    showPanel(loadingPanel, false);
    showPanel(savingPanel, false);
    isFading = false;
    setBlocking(false);
}

Routine ScreenFade::fadeInDelayRoutine(float delay) {
    co_await wait(delay);
    fadeIn(2);
}

}  // namespace tarvex
