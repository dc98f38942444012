#pragma once
// A sound held in memory: decoded 16-bit samples plus the device buffer made from them on demand.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_decode.h"

namespace tarvex {

class AudioDevice;

class AudioClip {
public:
    /// The clip at `path` (relative to the assets folder, or absolute), from the cache when it
    /// was loaded before. Null, with one log line naming the file, when it is missing or bad.
    static std::shared_ptr<AudioClip> load(std::string_view path);
    /// As load: how clip fields of components (and lists of them) are read from scene data.
    static std::shared_ptr<AudioClip> loadAsset(const std::string& path) { return load(path); }
    /// Reads and decodes a WAV or OGG file without the cache; the error names the file.
    static Result<std::shared_ptr<AudioClip>> loadFile(const std::filesystem::path& path);
    /// Decodes WAV or OGG bytes held in memory; `name` is used in errors and as the clip's name.
    static Result<std::shared_ptr<AudioClip>> decode(std::span<const std::uint8_t> bytes, std::string name);
    /// A clip made from float samples in [-1, 1] (interleaved when stereo). Null, with a log
    /// line, when channels is not 1 or 2 or the rate is outside 1 000..192 000 Hz.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::span<const float> interleaved,
                                                  int channels, int frequency);
    /// A clip taking over decoded PCM data (must be a valid layout).
    static std::shared_ptr<AudioClip> fromPcm(std::string name, PcmData pcm);

    /// `path` made absolute: relative paths are taken inside the assets folder; empty when a
    /// relative path climbs out of it ("..").
    static std::filesystem::path resolve(std::string_view path);
    /// Drops every cached clip (clips still held elsewhere stay alive).
    static void clearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return pcm_.channels; }
    int frequency() const { return pcm_.frequency; }
    std::int64_t frames() const { return pcm_.frames(); }
    /// Length in seconds.
    float length() const { return length_; }
    /// Interleaved 16-bit samples.
    std::span<const std::int16_t> samples() const { return pcm_.samples; }

private:
    friend class AudioDevice;
    AudioClip(std::string name, PcmData pcm);

    std::string name_;
    PcmData pcm_;
    float length_ = 0;
    // The device buffer holding these samples: made by the device on first play, deleted by
    // the clip's destructor or by the device when it closes first.
    mutable unsigned buffer_ = 0;
    mutable AudioDevice* bufferDevice_ = nullptr;
};

}  // namespace tarvex
