#pragma once
// The game's sound set, made from noise, oscillators and resonances. Each family lives in its
// own source file; every sound has a fixed seed, so the program writes the same files each run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/synth.h"

namespace tarvex::sfx {

using synth::Buffer;
using synth::Rng;

/// One finished sound: the file name (without ".wav"), its rate and its samples.
struct Sound {
    std::string name;
    int rate;
    Buffer samples;
};

inline constexpr int kRate = 44100;      ///< effects
inline constexpr int kLoopRate = 22050;  ///< the ambience loop

std::vector<Sound> weaponShots();
std::vector<Sound> weaponMechanics();
std::vector<Sound> interfaceSounds();
std::vector<Sound> impactSounds();
std::vector<Sound> outdoorSounds();
std::vector<Sound> musicLoops();
std::vector<Sound> resultSounds();

// --- Building blocks shared by the families (sfx_parts.cpp) ---------------------------------

/// A small metal part striking another: a bright transient and a few short inharmonic rings
/// around `base` Hz with decay time constant `tau` seconds.
Buffer metalClick(Rng& rng, float base, float tau, float seconds = 0.15f);
/// Metal sliding on metal for `seconds`: band-passed noise around `freq`, rough and grainy.
Buffer scrape(Rng& rng, float seconds, float freqFrom, float freqTo);
/// A dull low knock (body, palm, ground) at about `freq` Hz decaying with `tau`.
Buffer thud(Rng& rng, float freq, float tau, float seconds = 0.2f);
/// Fabric handled for `seconds`: soft, grainy mid-band noise.
Buffer cloth(Rng& rng, float seconds);
/// A bell-like FM tone at `freq` Hz, decaying with `tau`.
Buffer bell(float freq, float tau, float seconds, float brightness = 1.0f);
/// Processes a loop so that it repeats seamlessly: the period of `n` samples is repeated three
/// times, processed (filters, echoes, reverberation), and the middle period kept, by when the
/// processing has settled into the loop's own repetition.
Buffer periodic(std::size_t n, const Buffer& onePeriod, const std::function<void(Buffer&)>& process);
/// Adds `src` at `at` seconds, scaled by `gain`.
void put(Buffer& dst, const Buffer& src, float at, float gain = 1.0f, int rate = kRate);
/// Peak-normalises to `peak`, removes DC, cuts the silent tail.
void finish(Buffer& b, float peak, int rate = kRate);

}  // namespace tarvex::sfx
