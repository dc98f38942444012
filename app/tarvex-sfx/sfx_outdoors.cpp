// The range itself: footsteps on gravel and grass, and the outdoor ambience loop.
#include <cmath>

#include "sfx.h"

namespace tarvex::sfx {

using namespace synth;

namespace {

// One step: the heel lands, then the sole rolls to the toe; gravel crunches in small stones,
// grass swishes and crackles softly.
Buffer footstep(std::uint64_t seed, bool gravel) {
    Rng rng(seed);
    Buffer b = silence(0.45f, kRate);
    const float toeAt = rng.range(0.07f, 0.11f);
    const float heel = rng.range(0.8f, 1.0f), toe = rng.range(0.45f, 0.7f);
    for (int part = 0; part < 2; ++part) {
        const float at = part == 0 ? 0.0f : toeAt;
        const float level = part == 0 ? heel : toe;
        put(b, thud(rng, rng.range(90.0f, 130.0f), 0.02f, 0.15f), at, (gravel ? 0.5f : 0.6f) * level);
        if (gravel) {
            const float tau = rng.range(0.025f, 0.045f);
            Buffer crunch = grains(0.2f, kRate, rng, [=](float t) { return 5000.0f * std::exp(-t / tau); },
                                   [=](float t) { return std::exp(-t / (tau * 1.5f)); }, 0.0012f);
            bandPass(crunch, kRate, rng.range(2200.0f, 3200.0f), 0.6f);
            put(b, crunch, at + 0.002f, 0.9f * level);
            Buffer stones = grains(0.25f, kRate, rng, [](float t) { return 250.0f * std::exp(-t / 0.08f); },
                                   [](float) { return 0.5f; }, 0.002f);
            bandPass(stones, kRate, 1800.0f, 1.0f);
            put(b, stones, at + 0.01f, 0.4f * level);
        } else {
            Buffer swish = whiteNoise(frames(0.2f, kRate), rng);
            shape(swish, kRate, [](float t) { return std::min(1.0f, t / 0.012f) * std::exp(-t / 0.045f); });
            highPass(swish, kRate, 1800.0f);
            lowPass(swish, kRate, 7000.0f);
            put(b, swish, at, 0.35f * level);
            Buffer crackle = grains(0.15f, kRate, rng, [](float t) { return 900.0f * std::exp(-t / 0.04f); },
                                    [](float) { return 0.4f; }, 0.0015f);
            bandPass(crackle, kRate, 3500.0f, 0.8f);
            put(b, crackle, at + 0.005f, 0.35f * level);
        }
    }
    lowPass(b, kRate, gravel ? 9000.0f : 7000.0f);
    finish(b, 0.7f);
    return b;
}

Buffer birdCall(Rng& rng, int rate, int kind) {
    Buffer b(frames(1.2f, rate), 0.0f);
    auto chirp = [&](float at, float seconds, float f0, float f1, float level) {
        Buffer c = sine(seconds, rate, [=](float t) { return f0 + (f1 - f0) * (t / seconds); },
                        [=](float t) { return std::sin(3.14159f * t / seconds); });
        mix(b, c, at, rate, level);
    };
    switch (kind) {
        case 0: {  // a quick run of rising chirps
            const int count = 3 + rng.below(4);
            for (int i = 0; i < count; ++i)
                chirp(0.09f * float(i), 0.045f, rng.range(3200, 3600), rng.range(4600, 5200), 1.0f - 0.1f * float(i));
            break;
        }
        case 1:  // a two-note whistle, high then lower
            chirp(0.0f, 0.16f, 2350, 2450, 1.0f);
            chirp(0.22f, 0.22f, 1950, 1800, 0.9f);
            break;
        default: {  // a short trill
            const float f = rng.range(3600.0f, 4600.0f);
            Buffer t = sine(0.45f, rate, [=](float x) { return f * (1.0f - 0.08f * x); },
                            [](float x) { return std::sin(3.14159f * x / 0.45f) * (0.5f + 0.5f * std::sin(6.28f * 24.0f * x)); });
            mix(b, t, 0.0f, rate, 0.8f);
        }
    }
    return b;
}

Buffer ambience() {
    const int rate = kLoopRate;
    const float seconds = 20.0f;
    const std::size_t n = frames(seconds, rate);
    Rng rng(601);
    // gusts: slow swells whose periods divide the loop, so they repeat with it
    auto gust = [=](float t) {
        const float x = t / seconds * 6.2831853f;
        return 0.55f + 0.25f * std::sin(x * 2 + 0.5f) + 0.15f * std::sin(x * 5 + 1.7f) + 0.08f * std::sin(x * 11 + 0.3f);
    };
    const Buffer noise = brownNoise(n, rng);
    Buffer wind = periodic(n, noise, [&](Buffer& t) {
        filter(t, rate, Biquad::Type::LowPass, [&](float s) { return 250.0f + 500.0f * gust(s); }, 1.2f);
        shape(t, rate, [&](float s) { return gust(s); });
    });
    const Buffer hissNoise = whiteNoise(n, rng);
    Buffer leaves = periodic(n, hissNoise, [&](Buffer& t) {
        bandPass(t, rate, 2500.0f, 0.5f);
        shape(t, rate, [&](float s) { const float g = gust(s); return g * g; });
    });
    Buffer birds(n, 0.0f);
    for (int i = 0; i < 11; ++i) {
        const float at = float(i) * seconds / 11.0f + rng.range(0.0f, 1.2f);
        mix(birds, birdCall(rng, rate, rng.below(3)), at, rate, rng.range(0.25f, 0.6f), true);
    }
    Buffer space = periodic(n, birds, [&](Buffer& t) {
        lowPass(t, rate, 6000.0f);  // far away
        reverb(t, rate, 0.7f, 0.6f, 0.6f);
    });
    Buffer out(n, 0.0f);
    normalise(wind, 1.0f);
    normalise(leaves, 1.0f);
    normalise(space, 1.0f);
    for (std::size_t i = 0; i < n; ++i) out[i] = 0.55f * wind[i] + 0.05f * leaves[i] + 0.3f * space[i];
    normalise(out, 0.5f);
    return out;
}

}  // namespace

std::vector<Sound> outdoorSounds() {
    std::vector<Sound> out;
    for (int i = 0; i < 4; ++i)
        out.push_back({"footstep_gravel_" + std::to_string(i + 1), kRate, footstep(700 + std::uint64_t(i), true)});
    for (int i = 0; i < 4; ++i)
        out.push_back({"footstep_grass_" + std::to_string(i + 1), kRate, footstep(710 + std::uint64_t(i), false)});
    out.push_back({"ambience_outdoor_loop", kLoopRate, ambience()});
    return out;
}

}  // namespace tarvex::sfx
