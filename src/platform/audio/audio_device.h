#pragma once
// The one audio output of the program: OpenAL Soft on the sound card, its silent null driver,
// its wave-file writer, its loopback device (which mixes only when asked, for tests and headless
// rendering), or a state-only stand-in when no device opens at all.
//
// Timing. Every voice keeps its own state (playing, paused, position in seconds). Under the
// device clock a voice backed by a live OpenAL source reports what OpenAL plays, so a clip
// stops "playing" when its sound has really ended. Under the manual clock (the default for the
// null driver and the state-only device) nothing moves until update(dt) is called: each call
// advances every playing, unpaused voice and one-shot by dt * pitch seconds of clip, ends the
// non-looped ones that reach their length and wraps the looped ones. Feed it the frame's
// unscaled delta time, so a test stepping frames at a fixed frame time sees the same sounds end
// in the same frame on every run. update(dt) must be called once a frame under either clock:
// it also frees finished one-shot sources and follows the listener for partly spatial voices.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tarvex {

class AudioClip;
class AudioVoice;

/// A position or direction in world space (metres).
struct AudioVec3 {
    float x = 0, y = 0, z = 0;
};

/// Where the mix goes.
enum class AudioOutput {
    Auto,      ///< Null when TARVEX_HEADLESS=1 or ALSOFT_DRIVERS=null, else Speakers
    Speakers,  ///< the system's default playback device
    Null,      ///< OpenAL Soft's null driver: the full API, no sound
    Wave,      ///< OpenAL Soft's wave writer: the mix is written to `waveFile`
    StateOnly, ///< no OpenAL at all: voices keep their state, nothing plays
    Loopback,  ///< OpenAL Soft's loopback device: nothing is mixed until render() asks for it
};

/// How voice state follows time (see the note at the top of this file).
enum class AudioClock {
    Auto,    ///< Manual for Null and StateOnly, Device otherwise
    Device,  ///< playing state and position come from OpenAL
    Manual,  ///< playing state and position advance only in update(dt)
};

struct AudioDeviceOptions {
    AudioOutput output = AudioOutput::Auto;
    std::filesystem::path waveFile;     ///< the file the Wave output writes (closed with the device)
    AudioClock clock = AudioClock::Auto;
    int oneShotSources = 32;            ///< one-shots sounding at once, shared by all voices
};

class AudioDevice {
public:
    /// Opens the output. OpenAL Soft reads its driver choice once per process, so Null and Wave
    /// must be chosen by the first device of the process; backend() tells what was obtained.
    /// Only one device is open at a time: a second one is state-only (with a warning, unless
    /// StateOnly was asked for; such a device never becomes current()).
    explicit AudioDevice(const AudioDeviceOptions& options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The open device, or null when none exists.
    static AudioDevice* current() { return current_; }

    /// What was actually opened: Speakers, Null, Wave or StateOnly (never Auto).
    AudioOutput backend() const { return backend_; }
    /// The clock in force: Device or Manual (never Auto).
    AudioClock clock() const { return clock_; }
    /// OpenAL's name of the opened device; empty when state-only.
    const std::string& deviceName() const { return deviceName_; }

    /// Master volume in [0, 1] (default 1), applied to every voice that does not ignore it.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    /// Listener position (metres) and orientation (forward and up, need not be normalised).
    void setListener(AudioVec3 position, AudioVec3 forward, AudioVec3 up);
    AudioVec3 listenerPosition() const { return listenerPosition_; }
    AudioVec3 listenerForward() const { return listenerForward_; }
    AudioVec3 listenerUp() const { return listenerUp_; }

    /// Advances the manual clock by `dt` seconds (ignored when not positive), ends finished
    /// sounds and refreshes positions. Call once a frame with the unscaled frame time.
    void update(float dt);

    /// One-shots sounding or held by a paused voice, over all voices.
    int activeOneShots() const;

    /// Sample rate of the Loopback output (frames per second).
    static constexpr int kLoopbackFrequency = 44100;
    /// Mixes the next out.size() / 2 frames of the Loopback output into `out` as interleaved
    /// 16-bit stereo; playback moves on by exactly that much. Any other output answers false
    /// and leaves `out` as it was.
    bool render(std::span<std::int16_t> out);

private:
    friend class AudioVoice;
    friend class AudioClip;

    struct OneShot {
        unsigned source = 0;
        AudioVoice* owner = nullptr;
        std::shared_ptr<const AudioClip> clip;
        float scale = 1;       ///< volume relative to the owner's
        float pitch = 1;       ///< taken from the owner when it started
        float time = 0;        ///< seconds into the clip (manual clock)
        bool active = false;
        bool held = false;     ///< its voice is paused
        std::uint64_t serial = 0;
    };

    bool hasAl() const { return context_ != nullptr; }
    bool usesAlClock(unsigned source) const { return source != 0 && clock_ == AudioClock::Device; }
    void openAl(const AudioDeviceOptions& options);
    void openLoopback();

    unsigned bufferFor(const AudioClip& clip);
    void releaseBuffer(const AudioClip& clip);
    unsigned newSource();

    void addVoice(AudioVoice* voice);
    void removeVoice(AudioVoice* voice);
    void startOneShot(AudioVoice& owner, std::shared_ptr<const AudioClip> clip, float scale);
    void freeOneShot(OneShot& shot);
    void holdOneShots(const AudioVoice& owner, bool hold);
    void stopOneShots(const AudioVoice& owner);
    void refreshOneShots(const AudioVoice& owner);
    bool oneShotPlaying(const OneShot& shot) const;
    int countOneShots(const AudioVoice& owner) const;
    bool oneShotPlaying(const AudioVoice& owner, const AudioClip* clip) const;

    static inline AudioDevice* current_ = nullptr;

    AudioOutput backend_ = AudioOutput::StateOnly;
    AudioClock clock_ = AudioClock::Manual;
    std::string deviceName_;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT, for the Loopback output
    std::filesystem::path configFile_;

    float masterVolume_ = 1;
    AudioVec3 listenerPosition_{};
    AudioVec3 listenerForward_{0, 0, -1};
    AudioVec3 listenerUp_{0, 1, 0};
    bool listenerMoved_ = false;

    std::vector<AudioVoice*> voices_;
    std::vector<OneShot> oneShots_;
    std::uint64_t oneShotSerial_ = 0;
    std::vector<const AudioClip*> uploaded_;
};

}  // namespace tarvex
