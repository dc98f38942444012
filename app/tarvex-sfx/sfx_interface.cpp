// Interface sounds: soft, short and tonal, so they sit above the range noise without being
// mistaken for anything on the range.
#include <cmath>

#include "sfx.h"

namespace tarvex::sfx {

using namespace synth;

namespace {

Curve constant(float v) { return [=](float) { return v; }; }

Buffer glide(float seconds, float from, float to, float tau, float attack = 0.002f) {
    Buffer b = sine(seconds, kRate, [=](float t) { return from * std::pow(to / from, std::min(1.0f, t / seconds)); },
                    attackDecay(attack, tau));
    fadeEnds(b, kRate, 0.0f, seconds * 0.3f);
    return b;
}

Buffer whoosh(Rng& rng, float seconds, float from, float to) {
    Buffer b = pinkNoise(frames(seconds, kRate), rng);
    filter(b, kRate, Biquad::Type::BandPass,
           [=](float t) { return from * std::pow(to / from, std::min(1.0f, t / seconds)); }, 2.0f);
    shape(b, kRate, [=](float t) { return std::pow(std::sin(3.14159f * std::min(1.0f, t / seconds)), 2.0f); });
    return b;
}

}  // namespace

std::vector<Sound> interfaceSounds() {
    std::vector<Sound> out;
    {  // 0 hover: a tiny soft tick
        Buffer b = glide(0.06f, 2100.0f, 1900.0f, 0.010f, 0.001f);
        put(b, glide(0.06f, 4200.0f, 3800.0f, 0.005f, 0.001f), 0.0f, 0.2f);
        finish(b, 0.35f);
        out.push_back({"ui_hover", kRate, b});
    }
    {  // 1 click: a crisp two-part click with a short pitched body
        Rng rng(302);
        Buffer b = silence(0.12f, kRate);
        Buffer tick = whiteNoise(frames(0.01f, kRate), rng);
        shape(tick, kRate, attackDecay(0.0002f, 0.0012f));
        bandPass(tick, kRate, 3500.0f, 1.2f);
        put(b, tick, 0.0f, 1.0f);
        put(b, glide(0.08f, 1250.0f, 950.0f, 0.018f, 0.001f), 0.0f, 0.7f);
        put(b, glide(0.05f, 1900.0f, 1700.0f, 0.010f, 0.001f), 0.018f, 0.35f);
        finish(b, 0.6f);
        out.push_back({"ui_click", kRate, b});
    }
    {  // 2 effect: a soft rising swish with a glassy chime
        Rng rng(303);
        Buffer b = silence(1.1f, kRate);
        put(b, whoosh(rng, 0.35f, 500.0f, 3200.0f), 0.0f, 0.5f);
        put(b, bell(1318.5f, 0.25f, 0.9f, 0.6f), 0.12f, 0.5f);
        put(b, bell(1975.5f, 0.2f, 0.8f, 0.5f), 0.17f, 0.3f);
        reverb(b, kRate, 0.6f, 0.5f, 0.25f);
        finish(b, 0.6f);
        out.push_back({"ui_effect", kRate, b});
    }
    {  // 3 weapon bought: a register-like rattle and two bright bells, a rising fifth
        Rng rng(304);
        Buffer b = silence(1.4f, kRate);
        for (int i = 0; i < 6; ++i)
            put(b, metalClick(rng, rng.range(3000.0f, 4800.0f), 0.02f, 0.1f), 0.012f * float(i), 0.25f);
        put(b, bell(1046.5f, 0.35f, 1.2f), 0.07f, 0.6f);
        put(b, bell(1568.0f, 0.45f, 1.2f), 0.17f, 0.7f);
        put(b, bell(2093.0f, 0.4f, 1.1f, 0.6f), 0.17f, 0.25f);
        reverb(b, kRate, 0.65f, 0.5f, 0.2f);
        finish(b, 0.75f);
        out.push_back({"ui_weapon_bought", kRate, b});
    }
    {  // 4 ammunition bought: a box of cartridges shaken, then a short rising confirm
        Rng rng(305);
        Buffer b = silence(0.7f, kRate);
        for (int i = 0; i < 9; ++i) {
            const float at = rng.range(0.0f, 0.22f);
            put(b, metalClick(rng, rng.range(3600.0f, 5200.0f), rng.range(0.02f, 0.04f), 0.12f), at,
                rng.range(0.25f, 0.6f));
        }
        put(b, thud(rng, 240.0f, 0.02f), 0.0f, 0.4f);
        put(b, glide(0.25f, 880.0f, 1320.0f, 0.08f, 0.004f), 0.27f, 0.35f);
        put(b, glide(0.25f, 1760.0f, 2640.0f, 0.05f, 0.004f), 0.27f, 0.1f);
        finish(b, 0.7f);
        out.push_back({"ui_ammo_bought", kRate, b});
    }
    {  // 5 refusal: two low, buzzy, falling notes
        Buffer b = silence(0.5f, kRate);
        auto buzz = [](float freq, float seconds) {
            Buffer s = saw(seconds, kRate, constant(freq), attackHoldRelease(0.005f, seconds - 0.05f, 0.015f));
            Buffer s2 = saw(seconds, kRate, constant(freq * 1.008f), attackHoldRelease(0.005f, seconds - 0.05f, 0.015f));
            for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * (s[i] + s2[i]);
            lowPass(s, kRate, 1100.0f, 1.0f);
            return s;
        };
        put(b, buzz(196.0f, 0.13f), 0.0f, 1.0f);
        put(b, buzz(155.6f, 0.2f), 0.17f, 1.0f);
        finish(b, 0.6f);
        out.push_back({"ui_refusal", kRate, b});
    }
    {  // 6 screen opened: a swoosh upwards under a soft rising tone
        Rng rng(307);
        Buffer b = silence(0.7f, kRate);
        put(b, whoosh(rng, 0.28f, 350.0f, 2600.0f), 0.0f, 0.6f);
        put(b, glide(0.4f, 660.0f, 990.0f, 0.12f, 0.03f), 0.05f, 0.3f);
        put(b, glide(0.4f, 990.0f, 1485.0f, 0.1f, 0.03f), 0.07f, 0.12f);
        reverb(b, kRate, 0.5f, 0.5f, 0.15f);
        finish(b, 0.55f);
        out.push_back({"ui_screen_open", kRate, b});
    }
    {  // 7 weapon selected: a charging handle racked, then a calm two-note confirm
        Rng rng(308);
        Buffer b = silence(0.9f, kRate);
        put(b, scrape(rng, 0.07f, 2000.0f, 3000.0f), 0.0f, 0.4f);
        put(b, metalClick(rng, 1500.0f, 0.022f), 0.075f, 0.9f);
        put(b, thud(rng, 240.0f, 0.02f), 0.075f, 0.4f);
        put(b, metalClick(rng, 2400.0f, 0.012f), 0.13f, 0.5f);
        put(b, bell(784.0f, 0.3f, 0.7f, 0.4f), 0.2f, 0.3f);
        put(b, bell(1174.7f, 0.3f, 0.6f, 0.4f), 0.26f, 0.25f);
        reverb(b, kRate, 0.45f, 0.5f, 0.12f);
        finish(b, 0.75f);
        out.push_back({"ui_weapon_selected", kRate, b});
    }
    return out;
}

}  // namespace tarvex::sfx
