#include "platform/core/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvex {

void FrameStats::add(double ms) {
    if (!(ms >= 0) || !std::isfinite(ms)) return;
    // bin i holds the times in (i·0.1, (i+1)·0.1] ms, so an exact edge is not rounded up
    double bin = std::ceil(ms / kBinMs) - 1;
    int i = bin < 0 ? 0 : bin >= kBins ? kBins : static_cast<int>(bin);
    ++bins_[static_cast<std::size_t>(i)];
    ++frames_;
    totalMs_ += ms;
    maxMs_ = std::max(maxMs_, ms);
}

double FrameStats::percentileMs(double fraction) const {
    if (frames_ == 0) return 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // the smallest time that at least this many frames did not exceed
    auto need = static_cast<long long>(std::ceil(fraction * static_cast<double>(frames_)));
    need = std::max(need, 1LL);
    long long seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += bins_[static_cast<std::size_t>(i)];
        if (seen >= need) return std::min(kBinMs * (i + 1), maxMs_);
    }
    return maxMs_;
}

std::string FrameStats::summary() const {
    char line[128];
    std::snprintf(line, sizeof line, "frames=%lld avg_ms=%.1f p99_ms=%.1f max_ms=%.1f", frames_, averageMs(),
                  percentileMs(0.99), maxMs_);
    return line;
}

}  // namespace tarvex
