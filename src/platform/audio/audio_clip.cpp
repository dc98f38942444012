/*
 * Turns files, encoded bytes, PCM data or float samples into shared clips, all of them built in
 * fromPcm. An uncached load runs resolve, loadFile and decode in turn, and decode leaves the
 * format to decodeAudio. loadFile and decode hand failures back as text, while load and
 * fromSamples log them and return null. Only load fills the cache, whose entries keep their clips
 * alive until clearCache.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_log.h"
#include "platform/core/assets.h"

namespace tarvex {

namespace {

// The transparent comparator lets load search with a string_view without building a string first.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> c;
    return c;
}

constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

}  // namespace

// The division is done in double and narrowed last: 66150 frames at 44100 Hz give 1.5 seconds. A
// zero rate gives length 0.
AudioClip::AudioClip(std::string name, PcmData pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {
    length_ = pcm_.frequency > 0 ? float(double(pcm_.frames()) / pcm_.frequency) : 0.0f;
}

AudioClip::~AudioClip() {
    if (buffer_ && bufferDevice_) bufferDevice_->releaseBuffer(*this);
}

std::filesystem::path AudioClip::resolve(std::string_view path) { return Assets::resolve(std::string(path)); }

Result<std::shared_ptr<AudioClip>> AudioClip::decode(std::span<const std::uint8_t> bytes, std::string name) {
    Result<PcmData> d = decodeAudio(bytes);
    if (!d) return Status::failure(name + ": " + d.error());
    return fromPcm(std::move(name), std::move(*d));
}

Result<std::shared_ptr<AudioClip>> AudioClip::loadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Status::failure(path.string() + ": file not found");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Status::failure(path.string() + ": cannot read its size");
    if (size > kMaxFileBytes) return Status::failure(path.string() + ": file too large");
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        return Status::failure(path.string() + ": cannot read the file");
    return decode(bytes, path.string());
}

std::shared_ptr<AudioClip> AudioClip::load(std::string_view path) {
    auto& c = cache();
    // The key is the path as the caller wrote it, so a relative and an absolute spelling of one
    // file make two clips.
    if (auto it = c.find(path); it != c.end()) return it->second;
    const std::filesystem::path full = resolve(path);
    Result<std::shared_ptr<AudioClip>> r =
        full.empty() ? Status::failure(std::string(path) + ": path leaves the assets folder") : loadFile(full);
    // Failures are not cached, so the next call for this path tries the file again.
    if (!r) {
        audio_detail::logWarn("audio clip refused: " + r.error());
        return nullptr;
    }
    c.emplace(std::string(path), *r);
    return *r;
}

void AudioClip::clearCache() { cache().clear(); }

std::shared_ptr<AudioClip> AudioClip::fromPcm(std::string name, PcmData pcm) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::span<const float> interleaved,
                                                  int channels, int frequency) {
    if ((channels != 1 && channels != 2) || frequency < kMinFrequency || frequency > kMaxFrequency) {
        audio_detail::logWarn("audio clip '" + name + "' refused: " + std::to_string(channels) +
                              " channels at " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    PcmData pcm;
    pcm.channels = channels;
    pcm.frequency = frequency;
    // Drops a trailing partial frame: 5 stereo samples become 4. The channel check above keeps the
    // divisor from being zero.
    pcm.samples.resize(interleaved.size() - interleaved.size() % std::size_t(channels));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        // Clamping comes before scaling so the result fits 16 bits: 1.7 becomes 32767 and -1
        // becomes -32767.
        float v = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
        pcm.samples[i] = std::int16_t(std::lround(v * 32767.0f));
    }
    return fromPcm(std::move(name), std::move(pcm));
}

}  // namespace tarvex
