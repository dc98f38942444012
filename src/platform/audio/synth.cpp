/*
 * Builds sounds offline as float sample buffers. Generators return a new buffer and effects rework
 * one in place, with durations in seconds turned into sample counts by frames(). Whatever is
 * random draws from the Rng passed in, so the result depends on its seed and on the order of the
 * calls. Levels may pass 1 along the way; normalise() sets the peak, and toPcm16() clips what is
 * still too loud.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::synth {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
float tOf(std::size_t i, int rate) { return float(i) / float(rate); }
}  // namespace

// An xorshift generator with a multiplied output. The state must not be zero, because shifts and
// xors would keep it there. The top 24 bits fit a float exactly, so the result lies in [0, 1) and
// is never rounded up to 1.
float Rng::uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
    return float(v >> 40) / float(1ull << 24);
}

// For large n the float product can round up to n, hence the min. With n of 0 or less nothing is
// drawn and the generator does not move on.
int Rng::below(int n) { return n > 0 ? std::min(int(uniform() * float(n)), n - 1) : 0; }

std::size_t frames(float seconds, int rate) {
    // Rounds to the nearest sample: 0.01 s at 44100 is 441. Negative and NaN durations give 0.
    return seconds > 0 ? std::size_t(std::lround(double(seconds) * rate)) : 0;
}

Buffer silence(float seconds, int rate) { return Buffer(frames(seconds, rate), 0.0f); }

void mix(Buffer& dst, const Buffer& src, float at, int rate, float gain, bool wrap) {
    // Also protects the remainder below from dividing by zero.
    if (dst.empty()) return;
    const long long start = std::llround(double(at) * rate);
    const auto n = static_cast<long long>(dst.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        long long j = start + static_cast<long long>(i);
        if (wrap) {
            j %= n;
            // The remainder keeps the sign of j: in a buffer of 100, position 105 wraps to 5,
            // while -3 stays -3 and needs the length added to become 97.
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        dst[std::size_t(j)] += src[i] * gain;
    }
}

void shape(Buffer& b, int rate, const Curve& gain) {
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= gain(tOf(i, rate));
}

// The level is 1 at the end of the attack and about 0.37 one tau later. An attack of 0 skips the
// ramp, so nothing is divided by it.
Curve attackDecay(float attack, float tau) {
    return [=](float t) {
        if (t < 0) return 0.0f;
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / tau);
    };
}

Curve attackHoldRelease(float attack, float hold, float tau) {
    return [=](float t) {
        if (t < 0) return 0.0f;
        if (t < attack) return t / attack;
        // With attack 0.01, hold 0.1 and tau 0.05 the level stays full until 0.11 s and is down to
        // about 0.37 at 0.16 s.
        if (t < attack + hold) return 1.0f;
        return std::exp(-(t - attack - hold) / tau);
    };
}

Buffer whiteNoise(std::size_t n, Rng& rng) {
    Buffer b(n);
    for (float& v : b) v = rng.bipolar();
    return b;
}

Buffer pinkNoise(std::size_t n, Rng& rng) {
    // Paul Kellet's refined filter
    Buffer b(n);
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (float& v : b) {
        const float w = rng.bipolar();
        // Each line is a one-pole filter with its own memory; the slow ones fill in the lows, and
        // the sum falls by about 3 dB per octave. The factors work per sample, so the spectrum
        // shifts with the sample rate.
        b0 = 0.99886f * b0 + w * 0.0555179f;
        b1 = 0.99332f * b1 + w * 0.0750759f;
        b2 = 0.96900f * b2 + w * 0.1538520f;
        b3 = 0.86650f * b3 + w * 0.3104856f;
        b4 = 0.55000f * b4 + w * 0.5329522f;
        b5 = -0.7616f * b5 - w * 0.0168980f;
        v = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f) * 0.2f;
        // Set after the sum, so b6 adds the previous sample's noise.
        b6 = w * 0.115926f;
    }
    return b;
}

Buffer brownNoise(std::size_t n, Rng& rng) {
    Buffer b(n);
    float y = 0;
    for (float& v : b) {
        // The factor 0.998 leaks the running sum back towards zero; without it the random walk
        // would drift away.
        y = (y + 0.02f * rng.bipolar()) * 0.998f;
        v = y * 3.5f;
    }
    return b;
}

Buffer sine(float seconds, int rate, const Curve& freq, const Curve& amp) {
    Buffer b(frames(seconds, rate));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = tOf(i, rate);
        b[i] = float(std::sin(phase)) * amp(t);
        // Summing the phase keeps the wave unbroken while the frequency changes; sin(2πft) with a
        // moving f would jump. It is never wrapped, hence the double.
        phase += double(kTwoPi) * freq(t) / rate;
    }
    return b;
}

Buffer saw(float seconds, int rate, const Curve& freq, const Curve& amp) {
    Buffer b(frames(seconds, rate));
    double phase = 0;  // 0..1
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = tOf(i, rate);
        // The step is at most half a cycle, so a single subtraction is enough to wrap the phase.
        // At a step of 0 neither correction branch runs, so neither divides by zero.
        const double dt = std::clamp(double(freq(t)) / rate, 0.0, 0.5);
        double v = 2.0 * phase - 1.0;
        // polyBLEP at the wrap
        if (phase < dt) {
            const double x = phase / dt;
            // At phase 0 this lifts -1 to 0, and the other branch brings the value just before the
            // wrap from 1 down to 0. The jump is spread over two samples, which reduces aliasing.
            v -= x + x - x * x - 1.0;
        } else if (phase > 1.0 - dt) {
            const double x = (phase - 1.0) / dt;
            v -= x * x + x + x + 1.0;
        }
        b[i] = float(v) * amp(t);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
    }
    return b;
}

Buffer fm(float seconds, int rate, float freq, float ratio, const Curve& index, const Curve& amp) {
    Buffer b(frames(seconds, rate));
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = tOf(i, rate);
        // The index is the swing of the phase in radians, and 0 leaves a plain sine. At 200 Hz and
        // ratio 2 the modulator runs at 400 Hz.
        const float mod = index(t) * std::sin(kTwoPi * freq * ratio * t);
        b[i] = std::sin(kTwoPi * freq * t + mod) * amp(t);
    }
    return b;
}

Buffer grains(float seconds, int rate, Rng& rng, const Curve& density, const Curve& amp, float grainSeconds) {
    Buffer b(frames(seconds, rate));
    const std::size_t len = std::max<std::size_t>(frames(grainSeconds, rate), 4);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const float t = tOf(i, rate);
        // Density is in grains per second: 50 at a rate of 44100 starts one with a chance of about
        // 0.0011 per sample.
        if (rng.uniform() >= density(t) / float(rate)) continue;
        const float a = amp(t) * rng.range(0.3f, 1.0f);
        // Counted in samples. At a fifth to a half of the grain's length, the noise has decayed to
        // between 1 and 14 percent where the grain is cut. Grains that overlap add up.
        const float tau = float(len) * rng.range(0.2f, 0.5f);
        for (std::size_t k = 0; k < len && i + k < b.size(); ++k)
            b[i + k] += a * rng.bipolar() * std::exp(-float(k) / tau);
    }
    return b;
}

Biquad::Biquad(Type type, float freq, float q, int rate, float gainDb) : type_(type), rate_(rate) {
    set(freq, q, gainDb);
}

// Changes only the coefficients and leaves the stored samples, so a running filter can be retuned
// without a restart.
void Biquad::set(float freq, float q, float gainDb) {
    // Stays below half the sample rate, where the formulas break down: at 44100 the highest cutoff
    // is 21168 Hz.
    const float f = std::clamp(freq, 5.0f, 0.48f * float(rate_));
    const float w = kTwoPi * f / float(rate_);
    const float c = std::cos(w), s = std::sin(w);
    const float alpha = s / (2.0f * std::max(q, 0.05f));
    // The square root of the linear gain, because the peak and shelf formulas apply it twice: 12
    // dB gives A of about 2 and a gain of about 4 at the centre. The other types ignore gainDb.
    const float A = std::pow(10.0f, gainDb / 40.0f);
    float b0, b1, b2, a0, a1, a2;
    switch (type_) {
        case Type::LowPass:
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Type::BandPass:
            // The gain at the centre is 1 whatever q is, so a narrower band lets less of a noise
            // through.
            b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case Type::Peak:
            b0 = 1 + alpha * A, b1 = -2 * c, b2 = 1 - alpha * A;
            a0 = 1 + alpha / A, a1 = -2 * c, a2 = 1 - alpha / A;
            break;
        case Type::LowShelf: {
            const float r = 2 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1) - (A - 1) * c + r), b1 = 2 * A * ((A - 1) - (A + 1) * c);
            b2 = A * ((A + 1) - (A - 1) * c - r), a0 = (A + 1) + (A - 1) * c + r;
            a1 = -2 * ((A - 1) + (A + 1) * c), a2 = (A + 1) + (A - 1) * c - r;
            break;
        }
        case Type::HighShelf:
        default: {
            const float r = 2 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1) + (A - 1) * c + r), b1 = -2 * A * ((A - 1) + (A + 1) * c);
            b2 = A * ((A + 1) + (A - 1) * c - r), a0 = (A + 1) - (A - 1) * c + r;
            a1 = 2 * ((A - 1) - (A + 1) * c), a2 = (A + 1) - (A - 1) * c - r;
            break;
        }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must move first, or both slots would end up holding the newest sample.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

void filter(Buffer& b, int rate, Biquad::Type type, const Curve& freq, float q, float gainDb) {
    Biquad f(type, freq(0), q, rate, gainDb);
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Retuning costs several trigonometric calls, so it happens every 32 samples, about 0.7 ms
        // at 44100. Sample 0 is skipped because the constructor already used freq(0).
        if (i % 32 == 0 && i) f.set(freq(tOf(i, rate)), q, gainDb);
        b[i] = f.process(b[i]);
    }
}

void lowPass(Buffer& b, int rate, float freq, float q) {
    filter(b, rate, Biquad::Type::LowPass, [=](float) { return freq; }, q);
}
void highPass(Buffer& b, int rate, float freq, float q) {
    filter(b, rate, Biquad::Type::HighPass, [=](float) { return freq; }, q);
}
void bandPass(Buffer& b, int rate, float freq, float q) {
    filter(b, rate, Biquad::Type::BandPass, [=](float) { return freq; }, q);
}
void peak(Buffer& b, int rate, float freq, float q, float gainDb) {
    filter(b, rate, Biquad::Type::Peak, [=](float) { return freq; }, q, gainDb);
}

Buffer modes(float seconds, int rate, const std::vector<Mode>& m, Rng& rng) {
    Buffer b(frames(seconds, rate));
    for (const Mode& mode : m) {
        const float phase = rng.range(0, kTwoPi);
        const float w = kTwoPi * mode.freq / float(rate);
        // The factor per sample that brings the envelope to 1/e after tau seconds, which saves an
        // exp for each sample.
        const float decay = std::exp(-1.0f / (mode.tau * float(rate)));
        float env = mode.amp;
        for (std::size_t i = 0; i < b.size(); ++i) {
            // A ramp of 0.5 ms hides the step that the random starting phase would otherwise make.
            const float onset = std::min(1.0f, float(i) / (0.0005f * float(rate)));
            b[i] += env * onset * std::sin(w * float(i) + phase);
            env *= decay;
            // The rest would be 100 dB below full scale; a mode of amplitude 1 gets here after
            // about 11.5 tau. A mode with a zero or negative amplitude ends at sample 0, where the
            // onset is 0, and adds nothing.
            if (env < 1e-5f) break;
        }
    }
    return b;
}

// A plucked string as a noise burst circulating in a delay line, where averaging neighbouring
// samples wears down the highs first.
Buffer pluck(float seconds, int rate, float freq, float brightness, Rng& rng) {
    Buffer b(frames(seconds, rate));
    // the loop's delay: the line, half a sample in the averaging filter, the all-pass fraction
    const float period = float(rate) / std::max(freq, 20.0f) - 0.5f;
    // 440 Hz at 44100 needs a delay of 99.73 samples: the line takes 99 and the all-pass the other
    // 0.73, with ap about 0.16. Without that fraction high notes would be clearly out of tune.
    const std::size_t n = std::max<std::size_t>(std::size_t(period), 2);
    const float frac = period - float(n);  // fractional delay by a first-order all-pass
    const float ap = (1 - frac) / (1 + frac);
    std::vector<float> line(n);
    // a softened noise burst as the pluck
    float lp = 0;
    for (float& v : line) {
        // Brightness 1 passes the raw noise; 0 moves only a fifth of the way to each new value,
        // for a duller pluck.
        lp += (rng.bipolar() - lp) * (0.2f + 0.8f * brightness);
        v = lp;
    }
    std::size_t pos = 0;
    float prev = 0, apState = 0, apIn = 0;
    // Two samples are added, so the loop gain is twice this: 0.997 at brightness 0 and 0.9994 at
    // 1. It must stay under 0.5 for the string to die away.
    const float loss = 0.4985f + 0.0012f * brightness;
    const float attack = 0.0015f * float(rate);  // a short onset, so the pick is not a click
    for (std::size_t i = 0; i < b.size(); ++i) {
        float& out = b[i];
        const float cur = line[pos];
        float y = loss * (cur + prev);
        prev = cur;
        const float z = ap * y + apIn - ap * apState;  // all-pass tuning
        apIn = y, apState = z;
        line[pos] = z;
        // Only the output is ramped; the string itself circulates at full level.
        out = cur * std::min(1.0f, float(i) / attack);
        pos = (pos + 1) % n;
    }
    return b;
}

void echo(Buffer& b, int rate, float delay, float gain, float cutoff) {
    // The delayed copy gets its own buffer, so there is one repeat and no feedback, and the
    // low-pass leaves the direct sound alone.
    Buffer d(b.size(), 0.0f);
    mix(d, b, delay, rate, gain);
    lowPass(d, rate, cutoff);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += d[i];
}

// Eight parallel combs build the tail and four all-passes in series thicken it. The buffer keeps
// its length, so a tail that should ring out needs silence at the end of b.
void reverb(Buffer& b, int rate, float size, float damping, float wet) {
    static constexpr int kComb[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllPass[4] = {556, 441, 341, 225};
    // The delays are sample counts for 44100: at 48000 the 1116 becomes 1214.
    const float scale = float(rate) / 44100.0f;
    // Runs from 0.7 to 0.98, always under 1, so the tail dies away.
    const float feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    const float damp = 0.4f * std::clamp(damping, 0.0f, 1.0f) + 0.05f;
    Buffer out(b.size(), 0.0f);
    for (int c : kComb) {
        std::vector<float> line(std::max<std::size_t>(std::size_t(float(c) * scale), 1), 0.0f);
        std::size_t pos = 0;
        float store = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float y = line[pos];
            // A low-pass inside the loop, so the highs fade faster with every pass.
            store = y * (1 - damp) + store * damp;
            line[pos] = b[i] * 0.015f + store * feedback;
            out[i] += y;
            pos = (pos + 1) % line.size();
        }
    }
    for (int a : kAllPass) {
        std::vector<float> line(std::max<std::size_t>(std::size_t(float(a) * scale), 1), 0.0f);
        std::size_t pos = 0;
        for (float& v : out) {
            const float buf = line[pos];
            const float y = -v + buf;
            line[pos] = v + buf * 0.5f;
            v = y;
            pos = (pos + 1) % line.size();
        }
    }
    // The wet part is added on top of the untouched input; a wet of 0 changes nothing.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] += out[i] * wet * 3.0f;
}

void normalise(Buffer& b, float target) {
    float p = 0;
    for (float v : b) p = std::max(p, std::abs(v));
    // A silent buffer stays silent instead of being divided by zero.
    if (p <= 0) return;
    for (float& v : b) v *= target / p;
}

void saturate(Buffer& b, float drive) {
    // Dividing by this keeps full scale at full scale: with drive 2, an input of 1 stays 1 while
    // 0.5 rises to about 0.79. Drive must not be 0.
    const float k = std::tanh(drive);
    for (float& v : b) v = std::tanh(drive * v) / k;
}

void fadeEnds(Buffer& b, int rate, float fadeIn, float fadeOut) {
    // Fades longer than the buffer are cut to its length. A fade of 0 runs no steps, so it never
    // divides by zero.
    const std::size_t in = std::min(frames(fadeIn, rate), b.size());
    const std::size_t out = std::min(frames(fadeOut, rate), b.size());
    for (std::size_t i = 0; i < in; ++i) b[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(i) / float(out);
}

void trimTail(Buffer& b, int rate, float floor) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (std::abs(b[i]) > floor) last = i;
    // Keeps 10 ms after the last sample above the floor, which the fade below then uses up. A
    // buffer wholly under the floor shrinks to 10 ms at most.
    const std::size_t keep = std::min(b.size(), last + frames(0.01f, rate));
    b.resize(keep);
    fadeEnds(b, rate, 0, 0.01f);
}

Buffer loopFrom(const Buffer& b, int rate, float seconds, float crossfade) {
    const std::size_t n = std::min(frames(seconds, rate), b.size());
    // The crossfade can only use what b holds past the loop's end; if nothing is left there, the
    // loop is a plain cut.
    const std::size_t x = std::min(frames(crossfade, rate), b.size() - n);
    Buffer out(b.begin(), b.begin() + long(n));
    for (std::size_t i = 0; i < x; ++i) {
        // equal-power blend of the run-on past the end into the start
        const float w = float(i) / float(x);
        // At i = 0 only b[n] sounds, the sample that followed the loop's last one in b, so the
        // seam runs on smoothly. The squared weights add up to 1, which holds the loudness steady
        // for noise-like sounds.
        out[i] = b[i] * std::sin(w * 1.5707963f) + b[n + i] * std::cos(w * 1.5707963f);
    }
    return out;
}

// The cutoff lies below hearing, so the offset goes and the bass stays.
void removeDc(Buffer& b, int rate) { highPass(b, rate, 15.0f); }

// Scales both signs by 32767, so -1 gives -32767 and the waveform stays symmetric.
std::vector<std::int16_t> toPcm16(const Buffer& b) {
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        out[i] = std::int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace tarvex::synth
