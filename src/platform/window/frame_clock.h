#pragma once
// The window loop's frame time. A measured frame time within 2 % of the frame interval (the
// display's refresh interval, or that of the target frame rate) is taken as exactly that interval,
// so cadences counted in frames (a fire rate) do not drift with the clock's jitter; the difference
// is carried and paid out, so game time keeps pace with the clock.
namespace tarvex::window {

class FrameClock {
public:
    /// Relative distance from the interval within which a frame time snaps to it.
    static constexpr double kSnapTolerance = 0.02;

    /// Seconds per frame to snap to; 0 (or less) turns snapping off.
    void setInterval(double seconds);
    double interval() const { return interval_; }
    /// The interval of `hz` frames per second (0 for a rate of 0 or less).
    static double intervalOf(int hz) { return hz > 0 ? 1.0 / hz : 0.0; }

    /// The frame time to step the game with after a frame measured at `measured` seconds.
    /// Snapped frames add their difference to the carry; once the carry reaches a whole interval
    /// that interval is added to (or taken from) the frame. A frame that does not snap takes the
    /// whole carry with it.
    double next(double measured);
    /// Seconds the game's time lags the clock by (negative when ahead); below one interval.
    double carried() const { return carry_; }

private:
    double interval_ = 0;
    double carry_ = 0;
};

}  // namespace tarvex::window
