#pragma once
// A small offline synthesiser for the game's sound effects: noise, oscillators, envelopes,
// filters, resonant modes, echoes and reverberation over mono float buffers.
// Everything is deterministic: the same calls with the same seed give the same samples.
//
// Index: Rng · Buffer helpers · generators · filters · modes and plucks · space (echo, reverb)
//        · finishing (fades, normalising, loops, 16-bit conversion)
#include <cstdint>
#include <functional>
#include <vector>

namespace tarvex::synth {

/// A mono signal in [-1, 1] at a rate the caller keeps beside it.
using Buffer = std::vector<float>;
/// A value changing over time: seconds since the start of the sound -> value.
using Curve = std::function<float(float)>;

/// A seeded random source (xorshift64*), the same on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    /// Uniform in [0, 1).
    float uniform();
    /// Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    /// Uniform in [-1, 1).
    float bipolar() { return 2.0f * uniform() - 1.0f; }
    /// Whole number in [0, n).
    int below(int n);
private:
    std::uint64_t state_;
};

// --- Buffer helpers ------------------------------------------------------------------------

/// Number of samples in `seconds` at `rate`.
std::size_t frames(float seconds, int rate);
/// `seconds` of silence.
Buffer silence(float seconds, int rate);
/// Adds `src` * gain into `dst` starting at `at` seconds; with `wrap` the part past the end
/// continues at the start (for loops), else it is cut.
void mix(Buffer& dst, const Buffer& src, float at, int rate, float gain = 1.0f, bool wrap = false);
/// Multiplies each sample by curve(t).
void shape(Buffer& b, int rate, const Curve& gain);

// --- Envelopes (return a Curve) -----------------------------------------------------------

/// 0 before `attack`-long linear rise, then exp(-t/tau).
Curve attackDecay(float attack, float tau);
/// Linear attack, hold, then exponential release with time constant tau.
Curve attackHoldRelease(float attack, float hold, float tau);

// --- Generators ---------------------------------------------------------------------------

Buffer whiteNoise(std::size_t n, Rng& rng);
/// Pink (-3 dB/octave) noise, roughly unit peak.
Buffer pinkNoise(std::size_t n, Rng& rng);
/// Brown (-6 dB/octave) noise, roughly unit peak.
Buffer brownNoise(std::size_t n, Rng& rng);
/// A sine whose frequency (Hz) and amplitude follow curves, `seconds` long.
Buffer sine(float seconds, int rate, const Curve& freq, const Curve& amp);
/// A band-limited sawtooth (polyBLEP).
Buffer saw(float seconds, int rate, const Curve& freq, const Curve& amp);
/// A two-operator FM tone: carrier `freq`, modulator freq * ratio with modulation `index(t)`.
Buffer fm(float seconds, int rate, float freq, float ratio, const Curve& index, const Curve& amp);
/// Sparse random clicks: on average `density` per second, each a short decaying noise grain
/// whose loudness follows `amp`.
Buffer grains(float seconds, int rate, Rng& rng, const Curve& density, const Curve& amp,
              float grainSeconds = 0.002f);

// --- Filters ------------------------------------------------------------------------------

/// A biquad section (RBJ cookbook). Coefficients can change while it runs.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak, LowShelf, HighShelf };
    Biquad(Type type, float freq, float q, int rate, float gainDb = 0);
    void set(float freq, float q, float gainDb = 0);
    float process(float x);
private:
    Type type_;
    int rate_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Runs a filter over the buffer; `freq` may move with time (re-evaluated every 32 samples).
void filter(Buffer& b, int rate, Biquad::Type type, const Curve& freq, float q = 0.707f, float gainDb = 0);
void lowPass(Buffer& b, int rate, float freq, float q = 0.707f);
void highPass(Buffer& b, int rate, float freq, float q = 0.707f);
void bandPass(Buffer& b, int rate, float freq, float q);
void peak(Buffer& b, int rate, float freq, float q, float gainDb);

// --- Modes and plucks ---------------------------------------------------------------------

/// One resonance of a struck body: frequency (Hz), amplitude, decay time constant (s).
struct Mode {
    float freq, amp, tau;
};
/// The struck body's ring: a sum of decaying sines, `seconds` long, with a soft 0.5 ms onset.
Buffer modes(float seconds, int rate, const std::vector<Mode>& m, Rng& rng);
/// A plucked string (Karplus-Strong) at `freq`, brightness 0..1, decay per second factor.
Buffer pluck(float seconds, int rate, float freq, float brightness, Rng& rng);

// --- Space --------------------------------------------------------------------------------

/// Adds an echo: the signal delayed by `delay` s at `gain`, low-passed at `cutoff` Hz.
void echo(Buffer& b, int rate, float delay, float gain, float cutoff);
/// Adds a diffuse reverberation tail (Schroeder-Moorer: 8 damped combs, 4 all-passes).
/// `size` 0..1 sets the decay time, `damping` 0..1 the darkening, `wet` the level.
void reverb(Buffer& b, int rate, float size, float damping, float wet);

// --- Finishing ----------------------------------------------------------------------------

/// Scales so that the largest magnitude is `target`.
void normalise(Buffer& b, float target);
/// Gentle saturation: tanh(drive * x) / tanh(drive).
void saturate(Buffer& b, float drive);
/// Linear fades at the ends (seconds).
void fadeEnds(Buffer& b, int rate, float fadeIn, float fadeOut);
/// Cuts the tail after the last sample louder than `floor`, keeping a short fade.
void trimTail(Buffer& b, int rate, float floor);
/// Makes a loop of `seconds` from a longer buffer: the part past the loop length is cross-faded
/// over the start during `crossfade` seconds, so the end runs on into the start without a seam.
Buffer loopFrom(const Buffer& b, int rate, float seconds, float crossfade);
/// Removes any constant offset with a gentle high-pass at 15 Hz.
void removeDc(Buffer& b, int rate);
/// 16-bit samples, rounded and clipped.
std::vector<std::int16_t> toPcm16(const Buffer& b);

}  // namespace tarvex::synth
