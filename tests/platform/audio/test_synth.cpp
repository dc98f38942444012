/*
 * Checks the synthesizer's building blocks by measuring the buffers they produce: repeatable
 * noise, filter bands, the pitch of a plucked string and mixing with wrap-around. Loudness is
 * compared as RMS, and pitch is found by correlating the sound with a delayed copy of itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/synth.h"

using namespace tarvex::synth;

namespace {
constexpr int kRate = 44100;
// The start index must lie below the buffer's size, or the division has no samples to average.
float rms(const Buffer& b, std::size_t from = 0) {
    double s = 0;
    for (std::size_t i = from; i < b.size(); ++i) s += double(b[i]) * b[i];
    return float(std::sqrt(s / double(b.size() - from)));
}
Buffer tone(float hz) { return sine(0.5f, kRate, [=](float) { return hz; }, [](float) { return 1.0f; }); }
}  // namespace

TEST(Synth, SameSeedSameSound) {
    Rng a(7), b(7), c(8);
    EXPECT_EQ(pinkNoise(1000, a), pinkNoise(1000, b));
    // A fresh generator, because the first one has already moved on while making the pink noise.
    Rng a2(7);
    EXPECT_NE(whiteNoise(1000, a2), whiteNoise(1000, c));
}

TEST(Synth, FiltersPassAndStopTheRightBands) {
    struct Case { const char* what; void (*f)(Buffer&); float pass, stop; } cases[] = {
        {"low-pass 500 Hz", [](Buffer& b) { lowPass(b, kRate, 500); }, 100, 5000},
        {"high-pass 2 kHz", [](Buffer& b) { highPass(b, kRate, 2000); }, 8000, 200},
        {"band-pass 1 kHz", [](Buffer& b) { bandPass(b, kRate, 1000, 4); }, 1000, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer pass = tone(c.pass), stop = tone(c.stop);
        c.f(pass);
        c.f(stop);
        // Skips the first 50 ms, where the filter is still responding to the sudden start of the
        // tone. A full-scale sine has an RMS of 0.707, so 0.07 is a tenth of it.
        const std::size_t settled = kRate / 20;
        EXPECT_GT(rms(pass, settled), 0.6f);
        EXPECT_LT(rms(stop, settled), 0.07f);  // at least 20 dB down
    }
}

TEST(Synth, PluckSoundsAtItsPitch) {
    Rng rng(3);
    Buffer b = pluck(0.5f, kRate, 220.0f, 0.5f, rng);
    // the strongest repetition lag is one period
    const int expected = int(std::lround(kRate / 220.0f));
    int best = 0;
    double bestCorr = -1e9;
    // One period is about 200.5 samples. The range stops short of two periods (401), which would
    // correlate almost as well.
    for (int lag = 100; lag < 400; ++lag) {
        double c = 0;
        // Starts about 45 ms in, past the attack.
        for (std::size_t i = 2000; i + std::size_t(lag) < b.size(); ++i) c += double(b[i]) * b[i + std::size_t(lag)];
        if (c > bestCorr) bestCorr = c, best = lag;
    }
    EXPECT_NEAR(best, expected, 1);
}

TEST(Synth, WrappedMixRunsOnIntoTheStart) {
    Buffer loop(100, 0.0f), src(30, 1.0f);
    // The start time is sample 80, so the 30 samples cover 80 to 99 and then 0 to 9.
    mix(loop, src, 80.0f / kRate, kRate, 0.5f, true);
    EXPECT_EQ(loop[99], 0.5f);
    EXPECT_EQ(loop[9], 0.5f);   // the part past the end
    EXPECT_EQ(loop[10], 0.0f);
    Buffer cut(100, 0.0f);
    // Without wrapping, the ten samples past the end are dropped.
    mix(cut, src, 80.0f / kRate, kRate);
    EXPECT_EQ(cut[5], 0.0f);
}
