#include "platform/window/frame_clock.h"

#include <cmath>

namespace tarvex::window {

void FrameClock::setInterval(double seconds) {
    const double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    if (s != interval_) carry_ = 0;
    interval_ = s;
}

double FrameClock::next(double measured) {
    if (!std::isfinite(measured) || measured < 0) measured = 0;
    if (interval_ <= 0) return measured;
    if (std::abs(measured - interval_) > kSnapTolerance * interval_) {
        // a real change of pace (a slow frame, a pause of the loop): the debt goes with it
        const double out = measured + carry_;
        carry_ = 0;
        if (out >= 0) return out;
        carry_ = out;
        return 0;
    }
    carry_ += measured - interval_;
    double out = interval_;
    if (carry_ >= interval_) {
        out += interval_;
        carry_ -= interval_;
    } else if (carry_ <= -interval_) {
        out -= interval_;
        carry_ += interval_;
    }
    return out;
}

}  // namespace tarvex::window
