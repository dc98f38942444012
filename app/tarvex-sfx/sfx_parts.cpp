/*
 * Layers shaped noise, grains and tuned partials into short contact sounds, returned as new
 * buffers at kRate for callers to place with put and close with finish. Functions given an Rng
 * advance the caller's generator, so adding or reordering draws changes the sounds that follow
 * from the same seed. For loops, periodic instead runs an effect over repeated copies so that the
 * ends join.
 */
#include <algorithm>
#include <cmath>

#include "sfx.h"

namespace tarvex::sfx {

using namespace synth;

Buffer metalClick(Rng& rng, float base, float tau, float seconds) {
    Buffer b = whiteNoise(frames(seconds, kRate), rng);
    shape(b, kRate, attackDecay(0.0001f, 0.0006f));
    highPass(b, kRate, 1800.0f);
    const float ratios[] = {1.0f, 1.47f, 2.09f, 2.56f, 3.93f};
    const float amps[] = {0.5f, 0.35f, 0.3f, 0.2f, 0.15f};
    std::vector<Mode> m;
    // Higher modes die sooner: with tau 0.02 the decays run 0.02, 0.017, 0.014, 0.011 and 0.008 s.
    for (int i = 0; i < 5; ++i)
        m.push_back({base * ratios[i] * rng.range(0.97f, 1.03f), amps[i], tau * (1.0f - 0.15f * float(i))});
    Buffer ring = modes(seconds, kRate, m, rng);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = 1.4f * b[i] + ring[i];
    return b;
}

Buffer scrape(Rng& rng, float seconds, float freqFrom, float freqTo) {
    Buffer b = whiteNoise(frames(seconds, kRate), rng);
    // roughness: the contact catches and releases many times
    Buffer rough = grains(seconds, kRate, rng, [](float) { return 900.0f; }, [](float) { return 1.0f; }, 0.0015f);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = 0.35f * b[i] + rough[i];
    filter(b, kRate, Biquad::Type::BandPass,
           [=](float t) { return freqFrom + (freqTo - freqFrom) * std::min(1.0f, t / seconds); }, 1.6f);
    shape(b, kRate, [=](float t) {
        const float x = t / seconds;
        // The square root moves the peak to a quarter of the stroke, since x = 0.25 gives
        // sin(pi/2).
        return x < 0 || x > 1 ? 0.0f : std::sin(3.14159f * std::sqrt(x));
    });
    return b;
}

Buffer thud(Rng& rng, float freq, float tau, float seconds) {
    Buffer n = whiteNoise(frames(seconds, kRate), rng);
    lowPass(n, kRate, freq * 3.0f);
    shape(n, kRate, attackDecay(0.001f, tau));
    // The pitch drops quickly onto freq: for 100 Hz it starts at 160 and is near 122 after 10 ms.
    Buffer s = sine(seconds, kRate, [=](float t) { return freq * (1.0f + 0.6f * std::exp(-t / 0.01f)); },
                    attackDecay(0.001f, tau * 1.3f));
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = 1.5f * n[i] + 0.8f * s[i];
    return n;
}

Buffer cloth(Rng& rng, float seconds) {
    Buffer b = pinkNoise(frames(seconds, kRate), rng);
    Buffer g = grains(seconds, kRate, rng, [](float) { return 400.0f; }, [](float) { return 0.6f; }, 0.004f);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = b[i] * 0.8f + g[i];
    highPass(b, kRate, 500.0f);
    lowPass(b, kRate, 3500.0f);
    // hands moving: a few swells
    const float p1 = rng.range(0.0f, 6.28f), p2 = rng.range(0.0f, 6.28f);
    shape(b, kRate, [=](float t) {
        const float x = t / seconds;
        // Stays between 0.2 and 1, so the rustle never stops mid-movement.
        const float swell = 0.6f + 0.4f * std::sin(6.28f * 3.0f * x + p1) * std::sin(6.28f * 1.3f * x + p2);
        return std::sin(3.14159f * x) * swell;
    });
    return b;
}

Buffer bell(float freq, float tau, float seconds, float brightness) {
    // The modulation fades four times faster than the loudness, leaving a purer ring after a
    // bright strike.
    Buffer b = fm(seconds, kRate, freq, 3.5f, [=](float t) { return brightness * 2.5f * std::exp(-t / (tau * 0.25f)); },
                  attackDecay(0.002f, tau));
    Buffer h = sine(seconds, kRate, [=](float) { return freq * 2.0f; }, attackDecay(0.001f, tau * 0.4f));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.25f * h[i];
    fadeEnds(b, kRate, 0.0f, std::min(0.1f, seconds * 0.3f));  // no click where it is cut
    return b;
}

// The middle of three copies is kept because it already carries the tails of the copy before it.
// onePeriod needs at least n samples, and process must keep the length. Its curves see t from one
// to two periods there, so their periods must divide the loop.
Buffer periodic(std::size_t n, const Buffer& onePeriod, const std::function<void(Buffer&)>& process) {
    Buffer tiled(3 * n);
    for (std::size_t i = 0; i < tiled.size(); ++i) tiled[i] = onePeriod[i % n];
    process(tiled);
    return Buffer(tiled.begin() + long(n), tiled.begin() + long(2 * n));
}

void put(Buffer& dst, const Buffer& src, float at, float gain, int rate) { mix(dst, src, at, rate, gain); }

// The offset goes first, or it would count towards the peak; trimming comes last so its threshold
// applies to the final level.
void finish(Buffer& b, float peakLevel, int rate) {
    removeDc(b, rate);
    normalise(b, peakLevel);
    trimTail(b, rate, 0.0004f);
}

}  // namespace tarvex::sfx
