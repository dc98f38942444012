#pragma once
// Frame time statistics of a run: count, average, maximum and percentiles, in constant memory and
// without allocating per frame (times are kept in 0.1 ms bins up to one second).
#include <array>
#include <cstdint>
#include <string>

namespace tarvex {

class FrameStats {
public:
    /// Adds one frame of `ms` milliseconds (negative or not finite: ignored).
    void add(double ms);

    long long frames() const { return frames_; }
    double averageMs() const { return frames_ ? totalMs_ / static_cast<double>(frames_) : 0.0; }
    double maxMs() const { return maxMs_; }
    /// The time that `fraction` (0..1) of the frames took at most, to the bin's upper edge (0.1 ms);
    /// frames of a second or longer count as the longest frame. 0 without frames.
    double percentileMs(double fraction) const;

    /// "frames=N avg_ms=A p99_ms=P max_ms=M", one decimal each.
    std::string summary() const;

private:
    static constexpr double kBinMs = 0.1;
    static constexpr int kBins = 10000;  // 0..1000 ms; longer frames go to the last bin
    std::array<std::uint32_t, kBins + 1> bins_{};
    long long frames_ = 0;
    double totalMs_ = 0, maxMs_ = 0;
};

}  // namespace tarvex
