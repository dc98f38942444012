// The window's frame clock: frame times that jitter around the refresh interval are stepped as
// that interval, so a 600 rpm rifle fires exactly every sixth frame at 60 Hz; the difference is
// carried, so game time stays within one frame of the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/window/frame_clock.h"
#include "weapon_world.h"

using namespace tarvex;
using tarvex::test::WeaponWorld;
using tarvex::window::FrameClock;

namespace {

constexpr double kInterval = 1.0 / 60;

/// Frame times uniformly jittered by ±`spread` (relative) around 1/60 s, seeded.
struct JitteredClock {
    std::mt19937 rng{7};
    std::uniform_real_distribution<double> u;
    explicit JitteredClock(double spread) : u(-spread, spread) {}
    double next() { return kInterval * (1 + u(rng)); }
};

/// Shots from a held 600 rpm trigger over 600 frames stepped by `step(measured)`.
template <class Step>
int shotsInTenSeconds(Step step, double& measuredTotal, double& gameTime) {
    WeaponWorld t;
    t.make(nullptr);  // full automatic, 600 rpm, unlimited rounds
    t.script("f1 down Mouse0");
    JitteredClock clock(0.015);
    measuredTotal = 0;
    for (int i = 0; i < 600; ++i) {
        const double m = clock.next();
        measuredTotal += m;
        t.world.step(static_cast<float>(step(m)));
    }
    gameTime = t.world.time().time();
    return t.shots();
}

}  // namespace

TEST(FrameClock, JitteredFramesFireAt600RpmExactly) {
    FrameClock fc;
    fc.setInterval(FrameClock::intervalOf(60));
    double measured = 0, game = 0;
    EXPECT_EQ(shotsInTenSeconds([&](double m) { return fc.next(m); }, measured, game), 100);
    EXPECT_LT(std::abs(game - measured), kInterval) << "game time drifted from the clock";

    // the same clock taken raw loses shots to the frames that come in a hair short
    double rawMeasured = 0, rawGame = 0;
    EXPECT_LT(shotsInTenSeconds([](double m) { return m; }, rawMeasured, rawGame), 100);
}

TEST(FrameClock, SnapsOnlyNearTheIntervalAndPaysTheCarry) {
    struct Case {
        const char* name;
        double measured;  ///< relative to the interval
        double stepped;   ///< expected, relative to the interval
        double carried;   ///< expected carry afterwards, relative
    };
    const Case cases[] = {
        {"on the interval", 1.0, 1.0, 0.0},
        {"1.5 % short", 0.985, 1.0, -0.015},
        {"just under 2 % long", 1.0199, 1.0, 0.0199},
        {"3 % long: a real change of pace", 1.03, 1.03, 0.0},
        {"a dropped frame", 2.0, 2.0, 0.0},
        {"half a frame", 0.5, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameClock fc;
        fc.setInterval(kInterval);
        EXPECT_NEAR(fc.next(c.measured * kInterval), c.stepped * kInterval, 1e-12);
        EXPECT_NEAR(fc.carried(), c.carried * kInterval, 1e-12);
    }

    // a carry that reaches a whole interval is paid in one frame; one that does not snap takes it all
    FrameClock fc;
    fc.setInterval(kInterval);
    double stepped = 0, measured = 0;
    for (int i = 0; i < 60; ++i) {
        measured += 1.019 * kInterval;
        stepped += fc.next(1.019 * kInterval);
    }
    EXPECT_LT(std::abs(measured - stepped - fc.carried()), 1e-9);
    EXPECT_LT(std::abs(fc.carried()), kInterval);
    EXPECT_GT(stepped, 60.9 * kInterval);  // one whole interval was paid out
    const double slow = fc.next(3 * kInterval);
    EXPECT_NEAR(slow, 3 * kInterval + (measured - stepped), 1e-9);
    EXPECT_EQ(fc.carried(), 0.0);

    // no interval (unknown refresh, no target rate): frame times pass as they are
    FrameClock off;
    off.setInterval(FrameClock::intervalOf(0));
    EXPECT_EQ(off.next(0.0166), 0.0166);
    EXPECT_EQ(off.next(-1.0), 0.0);
    EXPECT_EQ(off.next(std::nan("")), 0.0);
}
