#pragma once
// Decoding of WAV and OGG Vorbis files into 16-bit PCM, and writing 16-bit WAV files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace tarvex {

/// Interleaved 16-bit samples with their layout.
struct PcmData {
    int channels = 0;                  ///< 1 (mono) or 2 (stereo)
    int frequency = 0;                 ///< samples per second per channel
    std::vector<std::int16_t> samples; ///< interleaved, channels * frames values
    std::int64_t frames() const { return channels > 0 ? std::int64_t(samples.size()) / channels : 0; }
};

/// Limits on what a decoder accepts, so a hostile header cannot ask for gigabytes.
inline constexpr int kMinFrequency = 1000;
inline constexpr int kMaxFrequency = 192000;
inline constexpr std::int64_t kMaxFrames = std::int64_t(48000) * 60 * 20;  ///< 20 minutes at 48 kHz

/// RIFF/WAVE: PCM 8-bit unsigned, 16-bit signed, 32-bit float (also in the extensible
/// layout), mono or stereo. Every chunk size is checked against the bytes present.
Result<PcmData> decodeWav(std::span<const std::uint8_t> bytes);
/// OGG Vorbis, mono or stereo.
Result<PcmData> decodeOgg(std::span<const std::uint8_t> bytes);
/// Picks the decoder by the file's magic bytes ("RIFF" or "OggS").
Result<PcmData> decodeAudio(std::span<const std::uint8_t> bytes);

/// A complete 16-bit PCM WAV file of the given interleaved samples.
std::vector<std::uint8_t> encodeWav16(std::span<const std::int16_t> interleaved, int channels,
                                      int frequency);

}  // namespace tarvex
