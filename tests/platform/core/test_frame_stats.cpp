/*
 * Feeds frame times in milliseconds to FrameStats and checks the percentiles, average, maximum and
 * summary line it derives. The tests cover how many slow frames it takes to move a percentile, and
 * what happens with no frames, refused values and very long frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/frame_stats.h"

namespace tarvex {
namespace {

TEST(FrameStatsTest, PercentilesFollowTheSlowFrames) {
    struct Case {
        const char* what;
        int fast, slow;        // frames of 10 ms, frames of 40 ms
        double p50, p99;
    };
    // Among 100 sorted frames p99 is the 99th. With 99 fast frames that one is still 10 ms; with
    // 98 it is the first slow one, 40 ms.
    const Case cases[] = {
        {"all fast", 100, 0, 10.0, 10.0},
        {"one slow frame in a hundred stays out of p99", 99, 1, 10.0, 10.0},
        {"two in a hundred reach p99", 98, 2, 10.0, 40.0},
        {"half slow", 50, 50, 10.0, 40.0},
    };
    for (const Case& c : cases) {
        FrameStats s;
        for (int i = 0; i < c.fast; ++i) s.add(10.0);
        for (int i = 0; i < c.slow; ++i) s.add(40.0);
        EXPECT_NEAR(s.percentileMs(0.5), c.p50, 1e-9) << c.what;
        EXPECT_NEAR(s.percentileMs(0.99), c.p99, 1e-9) << c.what;
        EXPECT_EQ(s.frames(), c.fast + c.slow) << c.what;
    }
}

TEST(FrameStatsTest, AverageMaximumAndTheEdges) {
    FrameStats none;
    // No frames must give zeros, not a division by zero.
    EXPECT_EQ(none.percentileMs(0.99), 0.0);
    EXPECT_EQ(none.summary(), "frames=0 avg_ms=0.0 p99_ms=0.0 max_ms=0.0");

    FrameStats s;
    s.add(16.64);
    s.add(-1);                                          // ignored
    s.add(std::numeric_limits<double>::quiet_NaN());    // ignored
    s.add(2500);                                        // beyond the bins: still the maximum
    EXPECT_EQ(s.frames(), 2);
    // The average uses exact times, while the percentile below is rounded up from 16.64 to 16.7.
    EXPECT_NEAR(s.averageMs(), (16.64 + 2500) / 2, 1e-9);
    EXPECT_NEAR(s.percentileMs(0.5), 16.7, 1e-9);       // the bin's upper edge
    EXPECT_NEAR(s.percentileMs(0.99), 2500, 1e-9);
    EXPECT_NEAR(s.percentileMs(1.0), s.maxMs(), 1e-9);
    EXPECT_EQ(s.summary(), "frames=2 avg_ms=1258.3 p99_ms=2500.0 max_ms=2500.0");

    FrameStats one;
    one.add(5.0);                                       // never reported above the slowest frame
    EXPECT_NEAR(one.percentileMs(0.99), 5.0, 1e-9);
}

}  // namespace
}  // namespace tarvex
