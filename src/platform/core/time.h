#pragma once
// Game time kept in integer ticks, so that frame-exact cadences hold: at 60 frames per second n
// frames add up to exactly n/60 s, and `since(t) >= 60.0 / rpm` is true on the same frame every run.
#include <cstdint>

namespace tarvex {

class Time {
public:
    /// Ticks per second: divisible by 24, 25, 30, 50, 60, 100, 120, 144, 240 and 1000.
    static constexpr std::int64_t kTicksPerSecond = 36'288'000;
    static constexpr std::int64_t toTicks(double seconds) {
        double t = seconds * static_cast<double>(kTicksPerSecond);
        return static_cast<std::int64_t>(t < 0 ? t - 0.5 : t + 0.5);
    }
    static constexpr double toSeconds(std::int64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
    }

    /// Game time in seconds (inside a physics step: the time of that step).
    double time() const { return toSeconds(inFixedStep_ ? fixedTicks_ : ticks_); }
    /// Game time of the current frame (or physics step) in ticks.
    std::int64_t ticks() const { return inFixedStep_ ? fixedTicks_ : ticks_; }
    /// Exact game time elapsed since an earlier value of `time()`. Compare elapsed game time with
    /// this, not with `time() - t`, so that frame-exact comparisons hold.
    double since(double t) const { return toSeconds(ticks() - toTicks(t)); }
    /// Frame time in seconds, scaled (inside a physics step: the fixed step).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(toSeconds(deltaTicks_)); }
    float fixedDeltaTime() const { return static_cast<float>(toSeconds(fixedStepTicks_)); }
    void setFixedDeltaTime(float s) { fixedStepTicks_ = toTicks(s) > 0 ? toTicks(s) : 1; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double unscaledTime() const { return toSeconds(unscaledTicks_); }
    float unscaledDeltaTime() const { return static_cast<float>(toSeconds(unscaledDeltaTicks_)); }
    double timeSinceLevelLoad() const { return toSeconds(ticks_ - levelLoadTicks_); }
    long long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    /// Target frame rate of the window loop; -1 means unlimited.
    int targetFrameRate = -1;
    /// A frame never advances scaled time by more than this (seconds), so a stall does not
    /// explode into many physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// At most this many physics steps per frame.
    int maxStepsPerFrame = 8;

private:
    friend class World;
    std::int64_t ticks_ = 0, deltaTicks_ = 0, fixedTicks_ = 0, accumulator_ = 0;
    std::int64_t fixedStepTicks_ = toTicks(0.02);
    std::int64_t unscaledTicks_ = 0, unscaledDeltaTicks_ = 0, levelLoadTicks_ = 0;
    float timeScale_ = 1;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace tarvex
