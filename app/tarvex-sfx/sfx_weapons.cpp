// Gunshots heard by the shooter on an outdoor range: the supersonic crack, the muzzle blast
// with its low boom, the action working, then the range answering (reflections from the berms
// and a rolling, darkening tail).
#include <cmath>

#include "sfx.h"

namespace tarvex::sfx {

using namespace synth;

namespace {

struct ShotSpec {
    const char* name;
    std::uint64_t seed;
    float crack;        ///< level of the bullet's N-wave crack
    float crackMs;      ///< its length in milliseconds
    float blast;        ///< level of the muzzle blast
    float blastTau;     ///< its decay (s)
    float blastCutoff;  ///< its brightness at the start (Hz)
    float boom;         ///< level of the low thump
    float boomHz;       ///< its pitch
    float boomTau;      ///< its decay (s)
    float drive;        ///< saturation of the report
    float reflections;  ///< level of the berm echoes
    float echoDelay;    ///< the first berm echo (s)
    float roll;         ///< level of the rolling tail
    float rollTau;      ///< its decay (s)
    float room;         ///< reverberation size 0..1
    float mech;         ///< level of the action working
    float mechAt;       ///< when it works (s)
    float seconds;
};

Buffer shot(const ShotSpec& s) {
    Rng rng(s.seed);
    const std::size_t n = frames(s.seconds, kRate);
    Buffer dry(n, 0.0f);

    // the crack: an N-wave (sudden rise, linear fall through zero, sudden return), then a few
    // milliseconds of bright splash
    if (s.crack > 0) {
        const std::size_t len = std::max<std::size_t>(frames(s.crackMs / 1000.0f, kRate), 3);
        for (std::size_t i = 0; i < len; ++i) dry[i] += s.crack * (1.0f - 2.0f * float(i) / float(len - 1));
        Buffer splash = whiteNoise(frames(0.02f, kRate), rng);
        shape(splash, kRate, attackDecay(0.0001f, 0.0015f));
        highPass(splash, kRate, 2500.0f);
        put(dry, splash, 0.0f, s.crack * 0.8f);
    }
    // the blast: noise that darkens as it decays, and a slower body under it
    Buffer blast = whiteNoise(n, rng);
    shape(blast, kRate, attackDecay(0.0004f, s.blastTau));
    filter(blast, kRate, Biquad::Type::LowPass,
           [&](float t) { return s.blastCutoff * (0.25f + 0.75f * std::exp(-t / (s.blastTau * 2.0f))); }, 0.8f);
    Buffer body = pinkNoise(n, rng);
    shape(body, kRate, attackDecay(0.002f, s.blastTau * 2.5f));
    lowPass(body, kRate, s.blastCutoff * 0.3f);
    put(dry, blast, 0.0004f, s.blast);
    put(dry, body, 0.0004f, s.blast * 0.7f);
    // the boom: a low thump falling in pitch
    Buffer boom = sine(s.seconds, kRate, [&](float t) { return s.boomHz * (1.0f + 1.2f * std::exp(-t / 0.008f)); },
                       attackDecay(0.0015f, s.boomTau));
    put(dry, boom, 0.0f, s.boom);
    saturate(dry, s.drive);

    // the action: slide, bolt or pump moving
    if (s.mech > 0) {
        Buffer a = metalClick(rng, 1700.0f, 0.012f), b = metalClick(rng, 2300.0f, 0.008f);
        lowPass(a, kRate, 7000.0f);
        lowPass(b, kRate, 7000.0f);
        put(dry, a, s.mechAt, s.mech);
        put(dry, b, s.mechAt + 0.035f, s.mech * 0.7f);
    }

    // the range answering
    Buffer wet = dry;
    lowPass(wet, kRate, 3500.0f);
    Buffer space(n, 0.0f);
    put(space, wet, 0.008f, 0.5f);  // the ground and the nearby stalls, at once
    const float delays[] = {s.echoDelay, s.echoDelay * 1.6f, s.echoDelay * 2.5f};
    const float gains[] = {1.0f, 0.55f, 0.3f};
    for (int i = 0; i < 3; ++i) put(space, wet, delays[i], s.reflections * gains[i]);
    lowPass(space, kRate, 2200.0f);
    reverb(space, kRate, s.room, 0.6f, 1.0f);
    Buffer roll = brownNoise(n, rng);
    shape(roll, kRate, [&](float t) {
        const float rise = std::min(1.0f, t / 0.06f);
        return rise * std::exp(-t / s.rollTau) * (0.75f + 0.25f * std::sin(6.28f * 3.1f * t));
    });
    filter(roll, kRate, Biquad::Type::LowPass, [&](float t) { return 900.0f * std::exp(-t / 0.8f) + 150.0f; }, 0.7f);
    Buffer out = dry;
    put(out, space, 0.0f, 1.0f);
    put(out, roll, 0.0f, s.roll);
    fadeEnds(out, kRate, 0.0f, s.seconds * 0.25f);
    finish(out, 0.97f);
    return out;
}

}  // namespace

std::vector<Sound> weaponShots() {
    const ShotSpec specs[] = {
        // name               seed crack ms   blast tau    cut    boom Hz   tau   drive refl echo  roll rtau  room mech at    len
        {"shot_pistol_9mm",   101, 0.5f, 0.3f, 1.0f, 0.016f, 6000, 0.55f, 120, 0.030f, 2.0f, 0.30f, 0.17f, 0.12f, 0.35f, 0.55f, 0.25f, 0.030f, 1.1f},
        {"shot_revolver_357", 102, 0.7f, 0.4f, 1.2f, 0.030f, 4500, 0.85f, 90,  0.050f, 2.6f, 0.40f, 0.21f, 0.20f, 0.50f, 0.70f, 0.00f, 0.000f, 1.5f},
        {"shot_rifle_556",    103, 1.0f, 0.4f, 0.8f, 0.014f, 8000, 0.50f, 105, 0.035f, 2.2f, 0.40f, 0.25f, 0.25f, 0.60f, 0.75f, 0.18f, 0.022f, 1.7f},
        {"shot_smg",          104, 0.3f, 0.3f, 0.9f, 0.011f, 5000, 0.40f, 140, 0.020f, 2.0f, 0.25f, 0.14f, 0.08f, 0.22f, 0.45f, 0.35f, 0.014f, 0.7f},
        {"shot_bolt_308",     105, 1.2f, 0.6f, 1.1f, 0.024f, 7000, 1.00f, 72,  0.080f, 2.8f, 0.50f, 0.30f, 0.40f, 0.90f, 0.90f, 0.00f, 0.000f, 2.5f},
        {"shot_shotgun_12ga", 106, 0.15f, 0.3f, 1.3f, 0.042f, 2600, 1.20f, 58, 0.100f, 3.0f, 0.45f, 0.27f, 0.35f, 0.80f, 0.85f, 0.00f, 0.000f, 2.1f},
    };
    std::vector<Sound> out;
    for (const ShotSpec& s : specs) out.push_back({s.name, kRate, shot(s)});
    return out;
}

}  // namespace tarvex::sfx
