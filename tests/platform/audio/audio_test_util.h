#pragma once
// Helpers shared by the audio tests: synthetic WAV/OGG bytes, clip measures.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "support/temp_dir.h"

namespace tarvex::test {

/// A WAV file of a sine (amplitude 0.5) with the given layout: bits 8, 16 or 32 (float).
std::vector<std::uint8_t> sineWav(int bits, int channels, int frequency, int frames, bool extensible = false);
/// An OGG Vorbis file of a 440 Hz sine (amplitude 0.5), made with libvorbisenc.
std::vector<std::uint8_t> sineOgg(int channels, int frequency, int frames);
/// A clip of `seconds` of a 440 Hz sine at 8 kHz.
std::shared_ptr<AudioClip> toneClip(float seconds, const char* name = "tone");

void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Peak and RMS (in [0, 1]) of a span of 16-bit samples.
float peakOf(std::span<const std::int16_t> s);
float rmsOf(std::span<const std::int16_t> s);

}  // namespace tarvex::test
