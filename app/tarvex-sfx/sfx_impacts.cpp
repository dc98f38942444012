// What a bullet does when it arrives: paper, wood, steel, dirt, and a ricochet whining away.
#include <cmath>

#include "sfx.h"

namespace tarvex::sfx {

using namespace synth;

// Builds one sound per block: layers are mixed into a silent buffer with put, then finish levels
// the sum and the result is appended. Because finish normalises the peak, the gains given to put
// matter only relative to each other. Each block seeds its own Rng, so changing one sound leaves
// the others as they were, but reordering the random layers inside a block changes that sound.
std::vector<Sound> impactSounds() {
    std::vector<Sound> out;
    {  // paper on a cardboard backer: a sharp papery snap, a hollow card thwack, a flutter
        Rng rng(401);
        Buffer b = silence(0.3f, kRate);
        Buffer snap = whiteNoise(frames(0.03f, kRate), rng);
        shape(snap, kRate, attackDecay(0.0002f, 0.004f));
        highPass(snap, kRate, 1800.0f);
        put(b, snap, 0.0f, 1.0f);
        Buffer card = whiteNoise(frames(0.08f, kRate), rng);
        shape(card, kRate, attackDecay(0.0005f, 0.012f));
        bandPass(card, kRate, 750.0f, 2.0f);
        // The band-pass has removed much of the noise's energy, hence a gain well above that of
        // the snap.
        put(b, card, 0.0f, 3.5f);
        Buffer flutter = grains(0.12f, kRate, rng, [](float t) { return 1500.0f * std::exp(-t / 0.03f); },
                                [](float) { return 0.5f; }, 0.001f);
        highPass(flutter, kRate, 2500.0f);
        put(b, flutter, 0.005f, 0.3f);
        finish(b, 0.8f);
        out.push_back({"impact_paper", kRate, b});
    }
    {  // wood: a crack, a hollow resonant knock, splinters
        Rng rng(402);
        Buffer b = silence(0.45f, kRate);
        Buffer crack = whiteNoise(frames(0.02f, kRate), rng);
        shape(crack, kRate, attackDecay(0.0002f, 0.0025f));
        highPass(crack, kRate, 1500.0f);
        put(b, crack, 0.0f, 1.0f);
        // The higher modes are weaker and shorter, from 0.8 and 0.035 at 410 Hz down to 0.12 and
        // 0.007 at 2900 Hz, so the knock loses its brightness first.
        put(b, modes(0.3f, kRate, {{410, 0.8f, 0.035f}, {880, 0.5f, 0.022f}, {1320, 0.35f, 0.015f},
                                   {2050, 0.2f, 0.01f}, {2900, 0.12f, 0.007f}}, rng), 0.0f, 0.9f);
        put(b, thud(rng, 160.0f, 0.02f), 0.0f, 0.4f);
        Buffer splinters = grains(0.2f, kRate, rng, [](float t) { return 600.0f * std::exp(-t / 0.05f); },
                                  [](float) { return 0.6f; }, 0.0015f);
        bandPass(splinters, kRate, 3000.0f, 0.8f);
        put(b, splinters, 0.01f, 0.7f);
        finish(b, 0.85f);
        out.push_back({"impact_wood", kRate, b});
    }
    {  // steel plate: a hard strike and a long ringing ping with slow beating
        Rng rng(403);
        Buffer b = silence(2.6f, kRate);
        Buffer strike = whiteNoise(frames(0.02f, kRate), rng);
        shape(strike, kRate, attackDecay(0.0001f, 0.0015f));
        highPass(strike, kRate, 2000.0f);
        put(b, strike, 0.0f, 0.8f);
        // The modes below are multiples of f0, so changing it moves the whole ring in pitch. The
        // close pair lies 1180 * 0.0035, about 4.1 Hz, apart and so beats about four times a
        // second.
        const float f0 = 1180.0f;
        // ratios of a thick plate's modes; a close pair at the fundamental gives the shimmer
        put(b, modes(2.6f, kRate, {{f0, 0.9f, 0.9f}, {f0 * 1.0035f, 0.6f, 0.85f}, {f0 * 1.594f, 0.45f, 0.6f},
                                   {f0 * 2.136f, 0.4f, 0.45f}, {f0 * 2.296f, 0.25f, 0.4f},
                                   {f0 * 2.653f, 0.22f, 0.3f}, {f0 * 3.156f, 0.15f, 0.22f},
                                   {f0 * 3.501f, 0.1f, 0.18f}, {f0 * 4.06f, 0.08f, 0.12f}}, rng),
            0.0f, 0.7f);
        put(b, thud(rng, 250.0f, 0.015f), 0.0f, 0.3f);
        reverb(b, kRate, 0.5f, 0.5f, 0.1f);
        // Fades the last half second, so the long ring does not stop abruptly at the end of the
        // buffer. It comes before finish, which can then cut the silent tail.
        fadeEnds(b, kRate, 0.0f, 0.5f);
        finish(b, 0.85f);
        out.push_back({"impact_steel", kRate, b});
    }
    {  // dirt: a dull thud and the soil pattering down
        Rng rng(404);
        Buffer b = silence(0.6f, kRate);
        Buffer body = whiteNoise(frames(0.2f, kRate), rng);
        shape(body, kRate, attackDecay(0.001f, 0.03f));
        // The cutoff drops from 900 Hz at the hit to about 458 Hz after 0.02 s and on towards 200
        // Hz, so the thud dulls quickly.
        filter(body, kRate, Biquad::Type::LowPass, [](float t) { return 200.0f + 700.0f * std::exp(-t / 0.02f); }, 0.9f);
        put(b, body, 0.0f, 1.6f);
        // A low sine gliding from 100 Hz towards 55 Hz puts weight under the filtered noise.
        put(b, sine(0.2f, kRate, [](float t) { return 55.0f + 45.0f * std::exp(-t / 0.02f); },
                    attackDecay(0.001f, 0.04f)), 0.0f, 0.6f);
        Buffer puff = pinkNoise(frames(0.15f, kRate), rng);
        shape(puff, kRate, attackDecay(0.003f, 0.03f));
        bandPass(puff, kRate, 1200.0f, 0.8f);
        put(b, puff, 0.0f, 0.4f);
        // The curve is zero for the first 0.04 s, which keeps the debris clear of the thud; it
        // then starts at 300 and is down to about 110 by 0.16 s.
        Buffer debris = grains(0.5f, kRate, rng, [](float t) { return t < 0.04f ? 0.0f : 300.0f * std::exp(-(t - 0.04f) / 0.12f); },
                               [](float t) { return std::exp(-t / 0.2f); }, 0.002f);
        bandPass(debris, kRate, 2200.0f, 0.7f);
        put(b, debris, 0.0f, 0.35f);
        finish(b, 0.85f);
        out.push_back({"impact_ground", kRate, b});
    }
    {  // ricochet: a strike, then the tumbling bullet's whine falling in pitch as it leaves
        Rng rng(405);
        const float len = 1.0f;
        Buffer b = silence(len, kRate);
        Buffer hit = whiteNoise(frames(0.03f, kRate), rng);
        shape(hit, kRate, attackDecay(0.0002f, 0.003f));
        highPass(hit, kRate, 1500.0f);
        put(b, hit, 0.0f, 0.7f);
        put(b, modes(0.2f, kRate, {{2400, 0.3f, 0.03f}, {3700, 0.2f, 0.02f}}, rng), 0.0f, 0.5f);
        // Falls from 3200 Hz to about 1746 Hz at 0.28 s and nears 900 Hz at the end. The whine and
        // the air noise both follow it, so they stay in tune with each other.
        auto pitch = [](float t) { return 900.0f + 2300.0f * std::exp(-t / 0.28f); };
        // Rises over 20 ms, wobbles between 0.4 and 1.0 at about 38 Hz and decays; over the last
        // 0.1 s before len a straight ramp takes it down, for example to half at 0.95 s.
        auto level = [=](float t) {
            const float rise = std::min(1.0f, t / 0.02f);
            const float wobble = 0.7f + 0.3f * std::sin(6.28f * 38.0f * t);  // tumbling
            return rise * wobble * std::exp(-t / 0.3f) * (t < len - 0.1f ? 1.0f : (len - t) / 0.1f);
        };
        // The vibrato moves the pitch by one percent either way, about 32 Hz at the start. The
        // length is len less the 0.01 s offset at which put places it, so the whine ends with the
        // buffer.
        Buffer whine = sine(len - 0.01f, kRate, [=](float t) { return pitch(t) * (1.0f + 0.01f * std::sin(6.28f * 9.0f * t)); },
                            level);
        put(b, whine, 0.01f, 0.6f);
        Buffer air = whiteNoise(frames(len - 0.01f, kRate), rng);
        filter(air, kRate, Biquad::Type::BandPass, pitch, 12.0f);
        // Shaped after the filter with the whine's own level curve, and placed at the same 0.01 s,
        // so both wobble in step.
        shape(air, kRate, level);
        put(b, air, 0.01f, 2.5f);
        reverb(b, kRate, 0.6f, 0.5f, 0.15f);
        fadeEnds(b, kRate, 0.0f, 0.1f);
        finish(b, 0.8f);
        out.push_back({"ricochet", kRate, b});
    }
    return out;
}

}  // namespace tarvex::sfx
