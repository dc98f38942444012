#pragma once
// What the lane counter shows on the weapon HUD: points, the final panel, the target view and the
// drill countdown. The HUD implements this and publishes itself in `TargetHud::current` while it
// lives; without one every HUD step of the counter is skipped.
namespace tarvex {

class TargetHud {
public:
    /// The live HUD, or null.
    static inline TargetHud* current = nullptr;

    virtual ~TargetHud() = default;
    /// Points text: `points` with no decimals, "%" after it when `percentage`.
    virtual void pointsTarget(float points, bool percentage) = 0;
    /// Final score panel on or off.
    virtual void showFinal(bool show) = 0;
    /// The target view panel is wanted (`activate`).
    virtual void showTargetView(bool activate) = 0;
    /// Sets the countdown to `seconds`; starts it when `startTimer`, with the start sound when `playSnd`.
    virtual void setTimer(float seconds, bool startTimer, bool playSnd) = 0;
    /// Shows or hides the timer text.
    virtual void showTimer(bool activate) = 0;
    /// Stops the countdown, with the end sound when `playSnd`.
    virtual void pauseTimer(bool playSnd) = 0;
    /// The countdown is running.
    virtual bool hudTimerRunning() const = 0;
    /// Seconds left on the countdown.
    virtual float hudTimeLeft() const = 0;
};

}  // namespace tarvex
