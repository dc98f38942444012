// The range itself: footsteps on gravel and grass, the outdoor ambience loop and the indoor hall's.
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

// The indoor hall: the ventilation's steady air through the ducts with its fan's slow beat, the
// mains hum of the light strips (50 Hz and its harmonics, the odd ones buzzier), the hall's own
// low rumble, and now and then a duct ticking as it warms, all in a long concrete reverberation.
// Every period divides the loop, so it repeats without a seam.
Buffer indoorAmbience() {
    const int rate = kLoopRate;
    const float seconds = 20.0f;
    const std::size_t n = frames(seconds, rate);
    Rng rng(611);
    const float tau = 6.2831853f;
    // the fan turns the air in slow swells: 0.5 Hz blade beat on a 0.1 Hz drift
    auto fan = [=](float t) { return 0.8f + 0.12f * std::sin(tau * 0.5f * t) + 0.08f * std::sin(tau * 0.1f * t + 1.1f); };
    const Buffer airNoise = pinkNoise(n, rng);
    Buffer air = periodic(n, airNoise, [&](Buffer& t) {
        lowPass(t, rate, 900.0f);
        highPass(t, rate, 60.0f);
        peak(t, rate, 240.0f, 1.5f, 6.0f);  // the duct's body
        shape(t, rate, fan);
    });
    const Buffer rumbleNoise = brownNoise(n, rng);
    Buffer rumble = periodic(n, rumbleNoise, [&](Buffer& t) { lowPass(t, rate, 120.0f); });
    // the light strips' hum: integer frequencies, so whole cycles fill the loop
    Buffer tones(n, 0.0f);
    const float partials[][2] = {{50, 0.5f}, {100, 1.0f}, {150, 0.35f}, {200, 0.3f}, {300, 0.12f}, {400, 0.06f}};
    for (const auto& p : partials) {
        const float f = p[0], a = p[1];
        mix(tones, sine(seconds, rate, [=](float) { return f; }, [=](float t) { return a * (0.9f + 0.1f * std::sin(tau * 0.25f * t)); }), 0, rate);
    }
    Buffer hum = periodic(n, tones, [&](Buffer& t) {
        saturate(t, 2.0f);  // the ballasts' buzz
        lowPass(t, rate, 1500.0f);
    });
    // ducts ticking now and then
    Buffer ticks(n, 0.0f);
    for (int i = 0; i < 7; ++i) {
        const float at = float(i) * seconds / 7.0f + rng.range(0.3f, 2.0f);
        mix(ticks, metalClick(rng, rng.range(900.0f, 1600.0f), 0.02f, 0.2f), at, rate, rng.range(0.2f, 0.5f), true);
    }
    Buffer hall = periodic(n, ticks, [&](Buffer& t) {
        lowPass(t, rate, 3500.0f);  // across the hall
        reverb(t, rate, 0.9f, 0.5f, 0.7f);
    });
    normalise(air, 1.0f);
    normalise(rumble, 1.0f);
    normalise(hum, 1.0f);
    normalise(hall, 1.0f);
    Buffer out(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) out[i] = 0.55f * air[i] + 0.25f * rumble[i] + 0.12f * hum[i] + 0.18f * hall[i];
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
    out.push_back({"ambience_indoor_loop", kLoopRate, indoorAmbience()});
    return out;
}

}  // namespace tarvex::sfx
