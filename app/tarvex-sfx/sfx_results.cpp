// Results screen sounds: a short fanfare for a passed drill, a falling phrase for a failed one, a
// small crowd cheering, and coins counted in for the three money levels.
#include <cmath>

#include "sfx.h"

namespace tarvex::sfx {

using namespace synth;

namespace {

/// A brassy note: two detuned saws, darkened, with a soft attack.
Buffer horn(float freq, float seconds, float bright = 2400.0f) {
    Curve env = attackHoldRelease(0.02f, seconds * 0.6f, seconds * 0.25f);
    Buffer a = saw(seconds, kRate, [=](float) { return freq; }, env);
    Buffer b = saw(seconds, kRate, [=](float) { return freq * 1.006f; }, env);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = 0.5f * (a[i] + b[i]);
    lowPass(a, kRate, bright, 0.9f);
    fadeEnds(a, kRate, 0.0f, 0.03f);
    return a;
}

/// One coin landing: a bright inharmonic ring with a tick.
Buffer coin(Rng& rng, float pitch) {
    Buffer b = silence(0.45f, kRate);
    put(b, metalClick(rng, 3800.0f * pitch, 0.015f, 0.1f), 0.0f, 0.5f);
    put(b, bell(2637.0f * pitch, 0.12f, 0.45f, 0.9f), 0.0f, 0.6f);
    put(b, bell(3951.0f * pitch, 0.08f, 0.35f, 0.6f), 0.004f, 0.3f);
    return b;
}

Buffer coins(Rng& rng, int count, float spacing) {
    Buffer b = silence(0.5f + spacing * float(count), kRate);
    for (int i = 0; i < count; ++i) put(b, coin(rng, 1.0f + 0.06f * float(i % 4)), spacing * float(i), 0.7f);
    reverb(b, kRate, 0.4f, 0.5f, 0.12f);
    finish(b, 0.7f);
    return b;
}

}  // namespace

std::vector<Sound> resultSounds() {
    std::vector<Sound> out;
    {  // win: a rising major arpeggio, the last note held
        Buffer b = silence(1.6f, kRate);
        const float notes[] = {523.25f, 659.25f, 783.99f};
        for (int i = 0; i < 3; ++i) put(b, horn(notes[i], 0.16f), 0.13f * float(i), 0.7f);
        put(b, horn(1046.5f, 0.75f), 0.39f, 0.8f);
        put(b, horn(523.25f, 0.75f, 1500.0f), 0.39f, 0.35f);
        reverb(b, kRate, 0.6f, 0.5f, 0.2f);
        finish(b, 0.75f);
        out.push_back({"result_win", kRate, b});
    }
    {  // fail: three falling notes, the last one sagging
        Buffer b = silence(1.5f, kRate);
        put(b, horn(392.0f, 0.22f, 1400.0f), 0.0f, 0.7f);
        put(b, horn(369.99f, 0.22f, 1400.0f), 0.25f, 0.7f);
        Curve env = attackHoldRelease(0.02f, 0.45f, 0.2f);
        Buffer last = saw(0.8f, kRate, [](float t) { return 349.23f * std::pow(0.94f, t / 0.8f); }, env);
        lowPass(last, kRate, 1200.0f, 0.9f);
        put(b, last, 0.5f, 0.8f);
        reverb(b, kRate, 0.5f, 0.6f, 0.18f);
        finish(b, 0.7f);
        out.push_back({"result_fail", kRate, b});
    }
    {  // cheer: many voices as vowel-filtered noise swelling and fading, a few claps on top
        Rng rng(411);
        Buffer b = pinkNoise(frames(1.4f, kRate), rng);
        Buffer ah = b;
        bandPass(b, kRate, 800.0f, 2.5f);
        bandPass(ah, kRate, 1250.0f, 3.0f);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = b[i] + 0.7f * ah[i];
        shape(b, kRate, [](float t) { return std::min(1.0f, t / 0.15f) * std::exp(-std::max(0.0f, t - 0.4f) / 0.45f); });
        for (int i = 0; i < 14; ++i) {
            Buffer clap = whiteNoise(frames(0.03f, kRate), rng);
            shape(clap, kRate, attackDecay(0.001f, 0.006f));
            bandPass(clap, kRate, rng.range(1100.0f, 2000.0f), 1.5f);
            put(b, clap, rng.range(0.05f, 0.9f), rng.range(0.3f, 0.6f));
        }
        reverb(b, kRate, 0.55f, 0.5f, 0.2f);
        finish(b, 0.6f);
        out.push_back({"result_yeah", kRate, b});
    }
    {  // money: one, three and six coins
        Rng rng(412);
        out.push_back({"result_money1", kRate, coins(rng, 1, 0.0f)});
        out.push_back({"result_money2", kRate, coins(rng, 3, 0.09f)});
        out.push_back({"result_money3", kRate, coins(rng, 6, 0.08f)});
    }
    return out;
}

}  // namespace tarvex::sfx
