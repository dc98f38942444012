/*
 * Opens one OpenAL output for the process and keeps voices and one-shots in step with it. The
 * constructor picks a backend, then a clock, then fills a fixed pool of one-shot slots. A one-shot
 * takes a slot in startOneShot(), gets its clip uploaded through bufferFor(), and is retired by
 * update() once it has ended. Without a context, source and buffer ids stay 0, and the same paths
 * then track state alone. Teardown runs from voices to sources, buffers, context and device,
 * because each depends on the next.
 */
#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_log.h"
#include "platform/audio/audio_voice.h"

namespace tarvex {

namespace {

// OpenAL Soft reads its configuration (drivers, wave file) at the first ALC call of the process.
bool g_alcTouched = false;

ALCdevice* alDev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* alCtx(void* p) { return static_cast<ALCcontext*>(p); }

// An unset variable matches nothing, and the comparison is exact: "true" does not count as "1".
bool envIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, value) == 0;
}

// Any unknown name, even an empty one, counts as speakers.
AudioOutput classify(const std::string& name) {
    if (name == "No Output") return AudioOutput::Null;
    if (name == "Wave File Writer") return AudioOutput::Wave;
    return AudioOutput::Speakers;
}

const char* outputName(AudioOutput o) {
    switch (o) {
        case AudioOutput::Auto: return "auto";
        case AudioOutput::Speakers: return "speakers";
        case AudioOutput::Null: return "null";
        case AudioOutput::Wave: return "wave";
        case AudioOutput::StateOnly: return "state-only";
        case AudioOutput::Loopback: return "loopback";
    }
    return "?";
}

}  // namespace

AudioDevice::AudioDevice(const AudioDeviceOptions& options) {
    if (options.output == AudioOutput::StateOnly) {
        // asked for: it touches no OpenAL, so it may sit beside the open device
    } else if (current_) {
        audio_detail::logWarn("a second audio device was opened while one is open; it is state-only");
    } else {
        // Claimed before opening, so a device that fails to open still holds the slot, and later
        // ones become state-only.
        current_ = this;
        openAl(options);
    }
    // Decided after opening because it depends on what was obtained: if speakers were asked for
    // but nothing opened, backend_ is still StateOnly and the clock becomes Manual.
    if (options.clock == AudioClock::Auto)
        clock_ = backend_ == AudioOutput::Null || backend_ == AudioOutput::StateOnly ? AudioClock::Manual
                                                                                     : AudioClock::Device;
    else
        clock_ = options.clock;

    // At least one slot must exist, since startOneShot() uses the slot it finds without a null
    // check. A request for 0 gives 1, and 500 gives 128.
    oneShots_.resize(std::size_t(std::clamp(options.oneShotSources, 1, 128)));
    if (hasAl()) {
        // A slot whose source comes back as 0 stays usable and is timed by update() instead.
        for (OneShot& s : oneShots_) s.source = newSource();
    }
}

// Each early return leaves context_ null and backend_ at StateOnly, so hasAl() answers false and
// the rest of the class skips OpenAL.
void AudioDevice::openAl(const AudioDeviceOptions& options) {
    AudioOutput want = options.output;
    if (want == AudioOutput::Auto)
        want = envIs("TARVEX_HEADLESS", "1") || envIs("ALSOFT_DRIVERS", "null") ? AudioOutput::Null
                                                                                : AudioOutput::Speakers;
    if (want == AudioOutput::StateOnly) return;
    if (want == AudioOutput::Loopback) return openLoopback();

    // The environment has to be set before the first ALC call below, because the library reads it
    // only then.
    if (want == AudioOutput::Null) {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
    } else if (want == AudioOutput::Wave) {
        // OpenAL Soft's wave writer takes its file from a configuration file.
        configFile_ = std::filesystem::temp_directory_path() /
                      ("tarvex-alsoft-" + std::to_string(::getpid()) + ".conf");
        std::ofstream conf(configFile_);
        conf << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
             << "[wave]\nfile=" << std::filesystem::absolute(options.waveFile).string() << "\n";
        // Closing flushes the text, so the test that follows also catches a failed write.
        conf.close();
        if (!conf) audio_detail::logWarn("cannot write " + configFile_.string());
        ::setenv("ALSOFT_CONF", configFile_.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    if ((want == AudioOutput::Null || want == AudioOutput::Wave) && g_alcTouched)
        audio_detail::logWarn(std::string("OpenAL was already used in this process; the ") +
                              outputName(want) + " output may not take effect");
    g_alcTouched = true;

    // The null and wave drivers answer only to their own device names, which makes sure the
    // device obtained is the one asked for.
    const char* name = want == AudioOutput::Null ? "No Output"
                       : want == AudioOutput::Wave ? "Wave File Writer"
                                                    : nullptr;
    ALCdevice* dev = alcOpenDevice(name);
    // Falls back to the default device when the named one is refused; the comparison of backend_
    // with want then reports the difference.
    if (!dev && name) dev = alcOpenDevice(nullptr);
    if (!dev) {
        audio_detail::logWarn("no audio device could be opened; sounds keep their state but nothing plays");
        return;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    // On failure the context goes before the device that owns it, and no member has been set yet.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        audio_detail::logWarn("no audio context could be made; sounds keep their state but nothing plays");
        return;
    }
    device_ = dev;
    context_ = ctx;
    const ALCchar* opened = alcGetString(dev, ALC_ALL_DEVICES_SPECIFIER);  // the driver's own name
    deviceName_ = opened ? opened : "";
    backend_ = classify(deviceName_);
    if (backend_ != want)
        audio_detail::logWarn(std::string("asked for the ") + outputName(want) + " output, got '" +
                              deviceName_ + "'");
    // These calls act on the current context, so they must follow alcMakeContextCurrent().
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, 1.0f);  // master volume is applied per voice, so voices can ignore it
}

void AudioDevice::openLoopback() {
    // the loopback device needs no driver, so the process's driver choice does not matter to it
    g_alcTouched = true;
    // Extension functions are looked up at run time, with a null device because none is open yet.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* dev = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") && open && renderSamples_ ? open(nullptr)
                                                                                                   : nullptr;
    if (!dev) {
        audio_detail::logWarn("no loopback audio device could be opened; sounds keep their state but nothing plays");
        return;
    }
    // render() hands over interleaved 16-bit stereo memory, so this format must match it. The zero
    // ends the list.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, kLoopbackFrequency, 0};
    ALCcontext* ctx = alcCreateContext(dev, attributes);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        audio_detail::logWarn("no loopback audio context could be made; sounds keep their state but nothing plays");
        return;
    }
    device_ = dev;
    context_ = ctx;
    deviceName_ = "Loopback";
    backend_ = AudioOutput::Loopback;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, 1.0f);
}

bool AudioDevice::render(std::span<std::int16_t> out) {
    if (backend_ != AudioOutput::Loopback || !device_) return false;
    // Two samples make a frame, so a span of 7 gets 3 frames and its last value is left alone. An
    // empty span still answers true.
    const auto frames = static_cast<ALCsizei>(out.size() / 2);
    if (frames > 0) reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(alDev(device_), out.data(), frames);
    return true;
}

AudioDevice::~AudioDevice() {
    // The loop walks voices_ itself, so detach() must not add or remove voices here.
    for (AudioVoice* v : voices_) v->detach();
    voices_.clear();
    // Sources go before buffers, as OpenAL refuses to delete a buffer that is still attached to a
    // source.
    for (OneShot& s : oneShots_) {
        if (s.source) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
        }
    }
    oneShots_.clear();
    for (const AudioClip* c : uploaded_) {
        if (hasAl()) alDeleteBuffers(1, &c->buffer_);
        // Clips can outlive the device; clearing the cached id makes a later device upload them
        // again.
        c->buffer_ = 0;
        c->bufferDevice_ = nullptr;
    }
    uploaded_.clear();
    if (context_) {
        // A context should not be current when it is destroyed, so it is released first.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(alCtx(context_));
    }
    if (device_) alcCloseDevice(alDev(device_));
    if (!configFile_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove(configFile_, ec);
    }
    // A state-only device beside the open one must not clear the other's registration.
    if (current_ == this) current_ = nullptr;
}

void AudioDevice::setMasterVolume(float volume) {
    // NaN would pass through clamp unchanged, so non-finite values become silence.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    for (AudioVoice* v : voices_) v->applyGain();
}

void AudioDevice::setListener(AudioVec3 position, AudioVec3 forward, AudioVec3 up) {
    listenerPosition_ = position;
    listenerForward_ = forward;
    listenerUp_ = up;
    // Set even when the values are unchanged; the next update() uses it to place partly spatial
    // sounds again.
    listenerMoved_ = true;
    if (!hasAl()) return;
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::update(float dt) {
    // A bad or zero dt stops only the manual timing; syncing, listener tracking and the check for
    // ended sources still run.
    const bool advance = std::isfinite(dt) && dt > 0;
    for (AudioVoice* v : voices_) {
        if (advance) v->advance(dt);
        v->syncWithDevice();
        if (listenerMoved_ && v->source_ && v->spatialBlend_ > 0 && v->spatialBlend_ < 1)
            v->applySpatial(v->source_);
    }
    for (OneShot& s : oneShots_) {
        if (!s.active) continue;
        // The owner is not null here: removeVoice() frees a voice's active one-shots before the
        // voice goes.
        if (listenerMoved_ && s.source && s.owner->spatialBlend_ > 0 && s.owner->spatialBlend_ < 1)
            s.owner->applySpatial(s.source);
        if (s.held) continue;
        // A source still in its initial state never started, for instance because its buffer
        // failed, so it is freed like a stopped one. Slots without a source are timed by dt even
        // under the device clock.
        if (usesAlClock(s.source)) {
            ALint state = AL_STOPPED;
            alGetSourcei(s.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED || state == AL_INITIAL) freeOneShot(s);
        } else if (advance) {
            // With dt 0.25 and pitch 2, each update adds 0.5 seconds, so a 1.5 second clip ends on
            // the third.
            s.time += dt * s.pitch;
            if (s.time >= s.clip->length()) freeOneShot(s);
        }
    }
    // Cleared only after both loops have seen it.
    listenerMoved_ = false;
}

int AudioDevice::activeOneShots() const {
    return int(std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.active; }));
}

// Uploads a clip on first use and caches the id on the clip itself, together with the device it
// belongs to. Returns 0 when there is no buffer to play.
unsigned AudioDevice::bufferFor(const AudioClip& clip) {
    if (!hasAl()) return 0;
    if (clip.buffer_ && clip.bufferDevice_ == this) return clip.buffer_;
    // Reading the error also clears it, so an older failure is not blamed on the next call.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR || buffer == 0) {
        audio_detail::logWarn("no buffer for clip '" + clip.name() + "'");
        return 0;
    }
    const auto samples = clip.samples();
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 ALsizei(samples.size() * sizeof(std::int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        // Nothing has been cached yet, so the next request for this clip tries again.
        alDeleteBuffers(1, &buffer);
        audio_detail::logWarn("clip '" + clip.name() + "' could not be handed to the device");
        return 0;
    }
    clip.buffer_ = buffer;
    clip.bufferDevice_ = this;
    uploaded_.push_back(&clip);
    return buffer;
}

void AudioDevice::releaseBuffer(const AudioClip& clip) {
    // Every source that played the clip held it through a shared pointer, so none uses it now.
    if (hasAl()) alDeleteBuffers(1, &clip.buffer_);
    clip.buffer_ = 0;
    clip.bufferDevice_ = nullptr;
    // Drops the pointer so that the destructor does not write to a clip that is gone.
    std::erase(uploaded_, &clip);
}

unsigned AudioDevice::newSource() {
    if (!hasAl()) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // Static, so the warning appears once per process, not once per source.
        static bool told = false;
        if (!told) audio_detail::logWarn("out of audio sources; further voices keep state only");
        told = true;
        return 0;
    }
    // OpenAL caps a source's gain at 1 by default; this leaves room for louder ones.
    alSourcef(source, AL_MAX_GAIN, 8.0f);
    return source;
}

void AudioDevice::addVoice(AudioVoice* voice) {
    // index_ must equal the voice's place in voices_, which lets removeVoice() find it directly.
    voice->index_ = voices_.size();
    voices_.push_back(voice);
}

void AudioDevice::removeVoice(AudioVoice* voice) {
    stopOneShots(*voice);
    for (OneShot& s : oneShots_)
        if (s.owner == voice) s.owner = nullptr;
    // swap-remove: a volley of rounds, each with its voice, ends without searching the list
    if (voice->index_ < voices_.size() && voices_[voice->index_] == voice) {
        // Removing A from A, B, C moves C to place 0 and then drops the tail. For the last voice
        // this is a harmless self-assignment.
        AudioVoice* last = voices_.back();
        voices_[voice->index_] = last;
        last->index_ = voice->index_;
        voices_.pop_back();
    } else {
        std::erase(voices_, voice);
    }
}

void AudioDevice::startOneShot(AudioVoice& owner, std::shared_ptr<const AudioClip> clip, float scale) {
    OneShot* slot = nullptr;
    // The first free slot wins at once. With all slots busy and serials 7, 5 and 9, the one with 5
    // is cut.
    for (OneShot& s : oneShots_) {
        if (!s.active) { slot = &s; break; }
        if (!slot || s.serial < slot->serial) slot = &s;  // else the oldest is cut
    }
    if (slot->active) freeOneShot(*slot);
    slot->owner = &owner;
    slot->clip = std::move(clip);
    slot->scale = scale;
    // Fixed for the life of the one-shot; refreshOneShots() updates gain and placement but not
    // pitch.
    slot->pitch = owner.effectivePitch();
    slot->time = 0;
    slot->active = true;
    slot->held = owner.paused_;
    slot->serial = ++oneShotSerial_;
    // The slot is already active, so a sound without a source or buffer still counts and ends by
    // itself.
    if (!slot->source) return;
    const unsigned buffer = bufferFor(*slot->clip);
    if (!buffer) return;
    alSourcei(slot->source, AL_BUFFER, ALint(buffer));
    alSourcei(slot->source, AL_LOOPING, AL_FALSE);
    alSourcef(slot->source, AL_PITCH, slot->pitch);
    alSourcef(slot->source, AL_GAIN, owner.gain() * slot->scale);
    owner.applySpatial(slot->source);
    // A one-shot begun on a paused voice waits here until holdOneShots() starts it.
    if (!slot->held) alSourcePlay(slot->source);
}

void AudioDevice::freeOneShot(OneShot& shot) {
    if (shot.source) {
        // Stopping comes first because a playing source rejects a buffer change. The buffer must
        // be detached before the clip is let go, as that may be its last reference. The source
        // stays with the slot for reuse.
        alSourceStop(shot.source);
        alSourcei(shot.source, AL_BUFFER, 0);
    }
    shot.active = false;
    shot.held = false;
    shot.owner = nullptr;
    shot.clip.reset();
}

void AudioDevice::holdOneShots(const AudioVoice& owner, bool hold) {
    for (OneShot& s : oneShots_) {
        // Skipping slots already in the wanted state matters: playing a source that is already
        // playing would restart it from the beginning.
        if (!s.active || s.owner != &owner || s.held == hold) continue;
        s.held = hold;
        if (!s.source) continue;
        if (hold) {
            alSourcePause(s.source);
        } else {
            alSourcePlay(s.source);
        }
    }
}

void AudioDevice::stopOneShots(const AudioVoice& owner) {
    for (OneShot& s : oneShots_)
        if (s.active && s.owner == &owner) freeOneShot(s);
}

void AudioDevice::refreshOneShots(const AudioVoice& owner) {
    for (OneShot& s : oneShots_) {
        if (!s.active || s.owner != &owner || !s.source) continue;
        // The owner's gain and the one-shot's own scale multiply: 0.5 and 0.5 give 0.25.
        alSourcef(s.source, AL_GAIN, owner.gain() * s.scale);
        owner.applySpatial(s.source);
    }
}

bool AudioDevice::oneShotPlaying(const OneShot& s) const {
    if (!s.active || s.held) return false;
    // Without the AL clock, the active flag is enough, since update() clears it. With it, the
    // sound may have ended since the last update, so OpenAL is asked.
    if (!usesAlClock(s.source)) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int AudioDevice::countOneShots(const AudioVoice& owner) const {
    // Held one-shots count here, though oneShotPlaying() answers false for them.
    return int(std::count_if(oneShots_.begin(), oneShots_.end(),
                             [&](const OneShot& s) { return s.active && s.owner == &owner; }));
}

bool AudioDevice::oneShotPlaying(const AudioVoice& owner, const AudioClip* clip) const {
    // Clips are matched by address, so equal samples in another clip do not match.
    for (const OneShot& s : oneShots_)
        if (s.owner == &owner && s.clip.get() == clip && oneShotPlaying(s)) return true;
    return false;
}

}  // namespace tarvex
