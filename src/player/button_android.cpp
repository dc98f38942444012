/*
 * Turns presses and clicks on a button into one flag of the shared touch input and tints the
 * button image to match. Depending on the mode, the pointer handlers flip the flag directly or
 * start a routine: pulse() makes one timed on and off, burst() repeats it, and holding() resends
 * the flag each frame. Changes of isTriggering reach the shared state through send(). The first
 * press adds to the shared finger count, and either onPointerUp() or onDisable() gives it back,
 * with heldFinger_ keeping that to one release.
 */
#include "player/button_android.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "player/input_android_gui.h"
#include "shell/main_control.h"

namespace tarvex {

TARVEX_COMPONENT(ButtonAndroid);

void ButtonAndroid::describe(ClassInfo<ButtonAndroid>& c) {
    c.field("inputAndroidGUI", &ButtonAndroid::inputAndroidGUI).field("disabled", &ButtonAndroid::disabled)
        .field("isTriggering", &ButtonAndroid::isTriggering).field("inputKeyButton", &ButtonAndroid::inputKeyButton)
        .field("trigDown", &ButtonAndroid::trigDown).field("holdMode", &ButtonAndroid::holdMode)
        .field("holdUpdate", &ButtonAndroid::holdUpdate).field("trigClick", &ButtonAndroid::trigClick)
        .field("toogleMode", &ButtonAndroid::toogleMode).field("burstMode", &ButtonAndroid::burstMode)
        .field("durationSeconds", &ButtonAndroid::durationSeconds)
        .field("durationFrames", &ButtonAndroid::durationFrames).field("normalColor", &ButtonAndroid::normalColor)
        .field("trigColor", &ButtonAndroid::trigColor).field("buttonImg", &ButtonAndroid::buttonImg)
        .field("labelButton", &ButtonAndroid::labelButton).field("playerPrefsID", &ButtonAndroid::playerPrefsID)
        .field("defaultPos", &ButtonAndroid::defaultPos).field("forceWaitOneFrame", &ButtonAndroid::forceWaitOneFrame)
        .field("isWaiting", &ButtonAndroid::isWaiting)
        .method("editMode", &ButtonAndroid::editMode).method("loadPos", &ButtonAndroid::loadPos)
        .method("savePos", &ButtonAndroid::savePos);
}

// Presses and clicks need game mode 1; releases do not ask, so a held button can still let go.
bool ButtonAndroid::playing() const { return MainControl::GameMode() == 1; }

void ButtonAndroid::send() {
    InputAndroid::sendInput(inputKeyButton, isTriggering);
    if (Image* img = buttonImg.get()) img->color = isTriggering ? trigColor : normalColor;
}

void ButtonAndroid::switchTo(bool on) {
    isTriggering = on;
    send();
}

// ---- life cycle -----------------------------------------------------------------------------------

void ButtonAndroid::awake() {
    if (!buttonImg) buttonImg = getComponent<Image>();
    // Taken before loadPos() moves the button to its stored place, so loadPos(true) can return to
    // the designed one.
    if (RectLayout* l = getComponent<RectLayout>()) defaultPos = l->anchoredPosition;
    loadPos(false);
    if (disabled) gameObject().setActive(false);
}

void ButtonAndroid::onEnable() {
    if (disabled) {
        gameObject().setActive(false);
        return;
    }
    isTriggering = false;
    // For a burst button onDisable() leaves isWaiting and burstOn_ as they were, so an interrupted
    // burst or pulse is started again here.
    if (burstMode && (isWaiting || burstOn_)) {
        if (burstOn_) pulseId_ = startRoutine(burst());
        else startPulse();
    }
    send();
}

void ButtonAndroid::onDisable() {
    // hidden while held: the finger is given back and a held flag goes off now, not when the button
    // is shown again (else a fire button held as a drill ends fires on its own when play returns)
    if (held()) {
        // Cleared along with the release, so a later onPointerUp() of the same finger fails its
        // held() test and does not lower the count twice.
        heldFinger_ = kNoFinger;
        InputAndroid::releaseFinger();
    }
    if (isTriggering) switchTo(false);
    if (!burstMode) isWaiting = requestOn_ = false;
}

// ---- pointer --------------------------------------------------------------------------------------

void ButtonAndroid::onPointerDown(const PointerEvent& e) {
    if (!playing()) return;
    // Counted once per button: if finger 3 presses and then finger 5, the total rises by one,
    // finger 5 becomes the holder, and only its lift gives the count back.
    if (!held()) ++InputAndroid::total;
    heldFinger_ = e.pointerId;
    if (!trigDown) return;
    if (toogleMode || holdMode) {
        if (burstMode) {
            burstOn_ = !burstOn_;
            if (burstOn_) pulseId_ = startRoutine(burst());
            else stopPulse();
            return;
        }
        // Toggle and hold share this flip; for hold, onPointerUp() switches the flag off again.
        isTriggering = !isTriggering;
        send();
        if (holdMode && holdUpdate && isTriggering) holdId_ = startRoutine(holding());
        return;
    }
    // In burst mode a press is ignored while a pulse is pending; otherwise it restarts the wait.
    if (!isTriggering && (!isWaiting || !burstMode)) {
        requestOn_ = true;
        startPulse();
    }
}

void ButtonAndroid::onPointerUp(const PointerEvent& e) {
    if (!held() || e.pointerId != heldFinger_) return;
    // counted in any mode, so a finger lifted during a pause leaves the count right
    heldFinger_ = kNoFinger;
    InputAndroid::releaseFinger();
    if (holdMode) {
        if (burstMode) {
            burstOn_ = false;
            stopPulse();
        } else if (isTriggering) {
            switchTo(false);
        }
    }
}

void ButtonAndroid::onPointerClick(const PointerEvent&) {
    if (!playing() || !trigClick) return;
    if (toogleMode) {
        if (burstMode) {
            burstOn_ = !burstOn_;
            if (burstOn_) pulseId_ = startRoutine(burst());
            else stopPulse();
            return;
        }
        switchTo(!isTriggering);
        return;
    }
    if (!isTriggering) {
        // An idle burst button goes on at once and the pulse only times its end. In the other
        // cases requestOn_ makes pulse() switch it on at the end of the frame.
        if (!burstMode || isWaiting) {
            requestOn_ = true;
        } else {
            isTriggering = true;
            send();
        }
        startPulse();
    }
    if (holdMode && isTriggering) switchTo(false);
}

// ---- pulses ---------------------------------------------------------------------------------------

void ButtonAndroid::startPulse() {
    // One pulse at a time: the old routine is stopped before its id is overwritten.
    if (pulseId_) stopRoutine(pulseId_);
    pulseId_ = startRoutine(pulse());
}

void ButtonAndroid::stopPulse() {
    if (pulseId_) stopRoutine(pulseId_);
    pulseId_ = {};
    // A stopped pulse never reaches its own last lines, so its state is reset here.
    isWaiting = false;
    requestOn_ = false;
    if (isTriggering) switchTo(false);
}

Routine ButtonAndroid::pulse() {
    isWaiting = true;
    co_await endOfFrame();
    if (requestOn_) {
        requestOn_ = false;
        switchTo(true);
    }
    // The two durations add up, plus closing frames: 2 frames and 0 seconds wait three frames in
    // total, while 0 frames and 0.5 seconds wait half a second and two frames.
    if (durationFrames > 0)
        for (int i = 0; i < durationFrames; ++i) co_await nextFrame();
    if (durationSeconds > 0) {
        co_await wait(durationSeconds);
        co_await nextFrame();
        co_await nextFrame();
    } else {
        co_await nextFrame();
    }
    isWaiting = false;
    switchTo(false);
    // Leaves a frame with the flag off, so the pulses of a burst stay separate.
    co_await nextFrame();
}

Routine ButtonAndroid::burst() {
    while (burstOn_) {
        requestOn_ = true;
        co_await pulse();
    }
}

Routine ButtonAndroid::holding() {
    while (isTriggering && held()) {
        Log::info(std::string("holding - ") + (isTriggering ? "True" : "False"));
        send();
        co_await nextFrame();
    }
}

// ---- layout ---------------------------------------------------------------------------------------

void ButtonAndroid::editMode(bool on) {
    if (GameObject* l = labelButton.get()) l->setActive(on);
    if (on) {
        if (Image* img = buttonImg.get()) img->color = normalColor;
    } else {
        savePos();
    }
}

void ButtonAndroid::loadPos(bool toDefault) {
    if (playerPrefsID.empty()) return;
    RectLayout* l = getComponent<RectLayout>();
    if (!l) return;
    if (toDefault) {
        l->anchoredPosition = defaultPos;
        return;
    }
    const SettingsStore& s = world().settings();
    const std::string kx = playerPrefsID + "x", ky = playerPrefsID + "y";
    // Both halves must be stored; with only one, the button keeps its current place.
    if (!s.hasKey(kx) || !s.hasKey(ky)) return;
    const Vec2 p{s.getFloat(kx), s.getFloat(ky)};
    // a stored value that is not a finite number counts as absent
    if (std::isfinite(p.x) && std::isfinite(p.y)) l->anchoredPosition = p;
}

void ButtonAndroid::savePos() {
    if (playerPrefsID.empty()) return;
    RectLayout* l = getComponent<RectLayout>();
    if (!l) return;
    SettingsStore& s = world().settings();
    s.setFloat(playerPrefsID + "x", l->anchoredPosition.x);
    s.setFloat(playerPrefsID + "y", l->anchoredPosition.y);
}

}  // namespace tarvex
