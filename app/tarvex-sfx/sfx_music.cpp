// The menu music: a calm, slightly tense loop in D minor at 96 beats a minute, twelve bars
// (30 s) of i-VI-III-VII played three times: plucked arpeggios with echoes over a soft pad and a
// round bass, hats from the start, a kick and a rim click and an electric-piano melody in the
// second and third rounds. Every note is mixed around the loop, so its tail sounds in the
// loop's start and the end runs on into the start without a seam.
#include <cmath>

#include "sfx.h"

namespace tarvex::sfx {

using namespace synth;

namespace {

constexpr float kBeat = 60.0f / 96.0f;
constexpr int kBars = 12;

float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

struct Chord {
    float bass;
    float pad[3];
    float arp[4];
};
// Dm, Bb, F, C with close voice leading
constexpr Chord kChords[4] = {
    {38, {57, 62, 65}, {62, 65, 69, 74}},
    {34, {58, 62, 65}, {58, 62, 65, 70}},
    {41, {57, 60, 65}, {60, 65, 69, 72}},
    {36, {55, 60, 64}, {60, 64, 67, 72}},
};

struct Note {
    float beat, length, pitch;
};
// bars 5 to 8, and 9 to 12 (beats counted from the start of each four-bar phrase)
const std::vector<Note> kMelodyA = {{0, 1.5f, 69}, {1.5f, 0.5f, 67}, {2, 1, 65}, {3, 1, 64}, {4, 2, 62},
                                    {6, 1, 65},    {7, 1, 69},       {8, 1.5f, 72}, {9.5f, 0.5f, 69},
                                    {10, 2, 65},   {12, 1, 64},      {13, 1, 67}, {14, 2, 64}};
const std::vector<Note> kMelodyB = {{0, 1.5f, 74}, {1.5f, 0.5f, 72}, {2, 2, 69}, {4, 1, 70}, {5, 1, 69},
                                    {6, 2, 65},    {8, 1, 69},       {9, 1, 72}, {10, 2, 77}, {12, 1.5f, 76},
                                    {13.5f, 0.5f, 74}, {14, 1, 72},  {15, 1, 67}};

Buffer padNote(float freq, float seconds, int rate) {
    const Curve env = [=](float t) {
        const float a = std::min(1.0f, t / 0.6f);
        return t < seconds ? a : a * std::exp(-(t - seconds) / 0.5f);
    };
    const float total = seconds + 2.0f;
    Buffer a = saw(total, rate, [=](float) { return freq * 1.004f; }, env);
    Buffer b = saw(total, rate, [=](float) { return freq / 1.004f; }, env);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = 0.5f * (a[i] + b[i]);
    filter(a, rate, Biquad::Type::LowPass, [](float t) { return 900.0f + 500.0f * std::sin(t * 1.3f); }, 0.9f);
    fadeEnds(a, rate, 0.0f, 0.2f);
    return a;
}

Buffer bassNote(float freq, float seconds, int rate) {
    Buffer s = sine(seconds + 0.4f, rate, [=](float) { return freq; },
                    [=](float t) { return attackDecay(0.004f, 0.5f)(t) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.06f)); });
    Buffer w = saw(seconds + 0.4f, rate, [=](float) { return freq; },
                   [=](float t) { return attackDecay(0.004f, 0.2f)(t) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.06f)); });
    lowPass(w, rate, 500.0f);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.8f * s[i] + 0.35f * w[i];
    fadeEnds(s, rate, 0.0f, 0.05f);
    return s;
}

Buffer epNote(float freq, float seconds, int rate) {
    // an electric piano: FM at ratio 1 with a quickly fading bark, plus a faint tine an octave up
    const float total = seconds + 1.2f;
    Buffer b = fm(total, rate, freq, 1.0f, [](float t) { return 0.3f + 1.6f * std::exp(-t / 0.12f); },
                  [=](float t) { return attackDecay(0.003f, 1.4f)(t) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.25f)); });
    Buffer tine = sine(total, rate, [=](float) { return freq * 4.0f; }, attackDecay(0.001f, 0.08f));
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += 0.12f * tine[i];
    fadeEnds(b, rate, 0.0f, 0.1f);
    return b;
}

Buffer kick(int rate) {
    return sine(0.4f, rate, [](float t) { return 45.0f + 70.0f * std::exp(-t / 0.03f); }, attackDecay(0.002f, 0.12f));
}

Buffer rim(Rng& rng, int rate) {
    Buffer n = whiteNoise(frames(0.15f, rate), rng);
    shape(n, rate, attackDecay(0.0005f, 0.03f));
    bandPass(n, rate, 1900.0f, 1.5f);
    Buffer body = sine(0.15f, rate, [](float) { return 330.0f; }, attackDecay(0.0005f, 0.02f));
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = 1.4f * n[i] + 0.4f * body[i];
    return n;
}

Buffer hat(Rng& rng, int rate, float tau) {
    Buffer n = whiteNoise(frames(0.1f, rate), rng);
    shape(n, rate, attackDecay(0.0005f, tau));
    highPass(n, rate, 7500.0f);
    return n;
}

Buffer menuMusic() {
    const int rate = kRate;
    const float seconds = float(kBars) * 4.0f * kBeat;
    const std::size_t n = frames(seconds, rate);
    Rng rng(801);
    Buffer pad(n, 0.0f), bass(n, 0.0f), arp(n, 0.0f), lead(n, 0.0f), drums(n, 0.0f);

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar % 4];
        const float t0 = float(bar) * 4.0f * kBeat;
        for (float p : c.pad) mix(pad, padNote(midi(p), 4.0f * kBeat, rate), t0, rate, 0.25f, true);
        // bass: the root on one, again on the and of two, a fifth up on four
        mix(bass, bassNote(midi(c.bass), 1.4f * kBeat, rate), t0, rate, 0.9f, true);
        mix(bass, bassNote(midi(c.bass), 0.9f * kBeat, rate), t0 + 1.5f * kBeat, rate, 0.7f, true);
        mix(bass, bassNote(midi(c.bass + 7), 0.9f * kBeat, rate), t0 + 3.0f * kBeat, rate, 0.6f, true);
        // arpeggio in eighths: up and back down the chord
        const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            const float accent = e % 2 == 0 ? 1.0f : 0.7f;
            mix(arp, pluck(1.5f, rate, midi(c.arp[order[e]]), 0.55f, rng), t0 + float(e) * 0.5f * kBeat, rate,
                0.35f * accent, true);
        }
        // drums: hats throughout, kick and rim once the melody comes in
        for (int e = 0; e < 8; ++e)
            mix(drums, hat(rng, rate, e % 2 ? 0.02f : 0.012f), t0 + float(e) * 0.5f * kBeat, rate,
                e % 2 ? 0.12f : 0.07f, true);
        mix(drums, kick(rate), t0, rate, 0.8f, true);
        if (bar >= 4) {
            mix(drums, kick(rate), t0 + 2.0f * kBeat, rate, 0.6f, true);
            mix(drums, kick(rate), t0 + 2.5f * kBeat, rate, 0.35f, true);
            mix(drums, rim(rng, rate), t0 + 1.0f * kBeat, rate, 0.3f, true);
            mix(drums, rim(rng, rate), t0 + 3.0f * kBeat, rate, 0.3f, true);
        }
    }
    for (int phrase = 0; phrase < 2; ++phrase) {
        const float t0 = float(4 + 4 * phrase) * 4.0f * kBeat;
        for (const Note& note : phrase == 0 ? kMelodyA : kMelodyB)
            mix(lead, epNote(midi(note.pitch), note.length * kBeat * 0.95f, rate), t0 + note.beat * kBeat, rate,
                0.35f, true);
    }
    // the arpeggio's echoes (a dotted eighth) and the room, both around the loop
    arp = periodic(n, arp, [&](Buffer& b) {
        echo(b, rate, 0.75f * kBeat, 0.45f, 3000.0f);
        echo(b, rate, 1.5f * kBeat, 0.2f, 2000.0f);
    });
    Buffer mixdown(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) mixdown[i] = pad[i] + bass[i] + arp[i] + lead[i] + 0.8f * drums[i];
    mixdown = periodic(n, mixdown, [&](Buffer& b) { reverb(b, rate, 0.75f, 0.5f, 0.22f); });
    saturate(mixdown, 1.2f);
    normalise(mixdown, 0.8f);
    return mixdown;
}

}  // namespace

std::vector<Sound> musicLoops() { return {{"music_menu_loop", kRate, menuMusic()}}; }

}  // namespace tarvex::sfx
