/*
 * Keeps a voice's settings and play state in its own fields and mirrors them into an OpenAL source
 * that is made when play() first needs one. The setters therefore work before that, on a device
 * without OpenAL, and after the device has closed. The main clip runs on one of two clocks:
 * OpenAL's own, polled by syncWithDevice(), or time_, stepped by advance(). One-shots are held by
 * the device, so a change that concerns them is passed on to it.
 */
#include "platform/audio/audio_voice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_log.h"

namespace tarvex {

namespace {

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

AudioVec3 sub(AudioVec3 a, AudioVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(AudioVec3 a, AudioVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
AudioVec3 cross(AudioVec3 a, AudioVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
AudioVec3 normalised(AudioVec3 v, AudioVec3 fallback) {
    const float len = std::sqrt(dot(v, v));
    // Written as a negated test so that a NaN length takes the fallback too.
    if (!(len > 1e-6f)) return fallback;
    return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

AudioVoice::AudioVoice(AudioDevice& device) : device_(&device) { device.addVoice(this); }

AudioVoice::~AudioVoice() {
    if (!device_) return;
    device_->removeVoice(this);
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
}

// Clearing device_ keeps the destructor and later setters from calling into a device that is gone;
// the settings stay readable.
void AudioVoice::detach() {
    if (source_) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    device_ = nullptr;
    playing_ = false;
    time_ = 0;
}

// False means there is no OpenAL source to drive; play() has by then set the play state, so the
// voice goes on as state only.
bool AudioVoice::ensureSource() {
    if (source_) return true;
    if (!device_ || !device_->hasAl()) return false;
    source_ = device_->newSource();
    return source_ != 0;
}

float AudioVoice::gain() const {
    if (mute_) return 0.0f;
    const float master = ignoreListenerVolume_ || !device_ ? 1.0f : device_->masterVolume();
    return volume_ * master;
}

void AudioVoice::applyGain() const {
    if (source_) alSourcef(source_, AL_GAIN, gain());
    if (device_) device_->refreshOneShots(*this);
}

void AudioVoice::applySpatial(unsigned source) const {
    alSourcef(source, AL_REFERENCE_DISTANCE, minDistance_);
    alSourcef(source, AL_MAX_DISTANCE, maxDistance_);
    if (spatialBlend_ >= 1.0f || !device_) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, position_.x, position_.y, position_.z);
        return;
    }
    // Partly spatial: the offset from the listener, shrunk by the blend, in listener space
    // (x right, y up, -z forward).
    const AudioVec3 f = normalised(device_->listenerForward(), {0, 0, -1});
    // With forward (0, 0, -1) and up (0, 1, 0) this gives right (1, 0, 0). If up is parallel to
    // forward the product vanishes and the x axis stands in.
    const AudioVec3 r = normalised(cross(f, device_->listenerUp()), {1, 0, 0});
    const AudioVec3 u = cross(r, f);
    const AudioVec3 d = sub(position_, device_->listenerPosition());
    const float b = spatialBlend_;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // A sound 4 m straight ahead at blend 0.5 lands at (0, 0, -2), and at blend 0 on the listener
    // itself. The result is fixed in listener space, so it has to be worked out again when the
    // listener moves or turns.
    alSource3f(source, AL_POSITION, b * dot(d, r), b * dot(d, u), -b * dot(d, f));
}

void AudioVoice::applyAll(unsigned source) const {
    alSourcef(source, AL_GAIN, gain());
    alSourcef(source, AL_PITCH, effectivePitch());
    alSourcei(source, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    applySpatial(source);
}

void AudioVoice::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    // OpenAL rejects a buffer change on a playing source, so the stop comes first. Letting go of
    // the old buffer matters as well, since a buffer still attached to a source cannot be deleted.
    stop();
    if (source_) alSourcei(source_, AL_BUFFER, 0);
    clip_ = std::move(clip);
}

void AudioVoice::setLoop(bool loop) {
    loop_ = loop;
    if (source_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioVoice::setMute(bool mute) {
    mute_ = mute;
    applyGain();
}

void AudioVoice::setVolume(float volume) {
    // The finite check has to come before the clamp, which would let NaN through.
    volume_ = std::clamp(finiteOr(volume, 0.0f), 0.0f, 1.0f);
    applyGain();
}

void AudioVoice::setPitch(float pitch) {
    // The request is stored unclamped and limited only on its way out: -1 reads back as -1 but
    // plays at 0.05, and 10 plays at 4.
    pitch_ = finiteOr(pitch, 1.0f);
    if (pitch_ < kMinPitch) {
        // One flag for all voices, so the message appears once per process.
        static bool told = false;
        if (!told)
            audio_detail::logInfo("pitch " + std::to_string(pitch_) +
                                  " cannot be played (no reverse playback); playing forwards at " +
                                  std::to_string(kMinPitch));
        told = true;
    }
    if (source_) alSourcef(source_, AL_PITCH, effectivePitch());
}

float AudioVoice::effectivePitch() const { return std::clamp(pitch_, kMinPitch, kMaxPitch); }

void AudioVoice::setSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(finiteOr(blend, 0.0f), 0.0f, 1.0f);
    // Needed even if the position has not changed, because setPosition() only stores it while the
    // blend is 0.
    if (source_) applySpatial(source_);
    if (device_) device_->refreshOneShots(*this);
}

void AudioVoice::setPosition(AudioVec3 position) {
    position_ = position;
    if (spatialBlend_ <= 0) return;  // a 2D voice sits at the listener whatever its position
    if (source_) applySpatial(source_);
    if (device_) device_->refreshOneShots(*this);
}

void AudioVoice::setDistanceRange(float minDistance, float maxDistance) {
    minDistance_ = std::max(finiteOr(minDistance, 1.0f), 0.01f);
    // The far limit never falls below the near one: a range of (5, 2) becomes (5, 5).
    maxDistance_ = std::max(finiteOr(maxDistance, 500.0f), minDistance_);
    if (source_) applySpatial(source_);
    if (device_) device_->refreshOneShots(*this);
}

void AudioVoice::setIgnoreListenerVolume(bool ignore) {
    ignoreListenerVolume_ = ignore;
    applyGain();
}

void AudioVoice::play() {
    if (!clip_) return;
    // This also releases held one-shots, not just the main clip.
    unpause();
    playing_ = true;
    // Set before the source is asked for, so that a voice without OpenAL still counts as playing
    // and advance() can time it.
    time_ = 0;
    if (!ensureSource()) return;
    const unsigned buffer = device_->bufferFor(*clip_);
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, ALint(buffer));
    applyAll(source_);
    if (buffer) alSourcePlay(source_);
}

// Leaves paused_ as it is: a voice stopped during a pause stays paused, and one-shots started then
// still wait.
void AudioVoice::stop() {
    playing_ = false;
    time_ = 0;
    if (source_) alSourceStop(source_);
}

void AudioVoice::pause() {
    if (paused_) return;
    paused_ = true;
    if (source_ && playing_) alSourcePause(source_);
    if (device_) device_->holdOneShots(*this, true);
}

void AudioVoice::unpause() {
    if (!paused_) return;
    paused_ = false;
    // The playing_ test matters: alSourcePlay on a stopped source would start the clip again from
    // its beginning.
    if (source_ && playing_) alSourcePlay(source_);
    if (device_) device_->holdOneShots(*this, false);
}

void AudioVoice::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !device_) return;
    // Negative and non-finite scales become 0; there is no upper limit here.
    device_->startOneShot(*this, std::move(clip), std::max(finiteOr(volumeScale, 0.0f), 0.0f));
}

void AudioVoice::stopOneShots() {
    if (device_) device_->stopOneShots(*this);
}

bool AudioVoice::isPlaying() const {
    if (!playing_ || paused_) return false;
    if (!device_ || !device_->usesAlClock(source_)) return true;
    // The clip may have ended since the last syncWithDevice(), so OpenAL is asked directly instead
    // of trusting playing_.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

AudioVoice::State AudioVoice::state() const {
    if (paused_ && playing_) return State::Paused;
    return isPlaying() ? State::Playing : State::Stopped;
}

bool AudioVoice::isClipPlaying(const AudioClip* clip) const {
    if (!clip) return false;
    if (clip_.get() == clip && isPlaying()) return true;
    return device_ && device_->oneShotPlaying(*this, clip);
}

int AudioVoice::oneShotCount() const { return device_ ? device_->countOneShots(*this) : 0; }

float AudioVoice::time() const {
    if (!playing_) return 0.0f;
    if (device_ && device_->usesAlClock(source_)) {
        ALfloat t = 0;
        alGetSourcef(source_, AL_SEC_OFFSET, &t);
        return t;
    }
    return time_;
}

void AudioVoice::setTime(float seconds) {
    if (!playing_ || !clip_) return;
    const float length = clip_->length();
    // Stops 0.1 ms short of the end, since an offset past the clip is an error in OpenAL: 5 on a 2
    // s clip gives 1.9999. The inner max covers clips shorter than that margin.
    time_ = std::clamp(finiteOr(seconds, 0.0f), 0.0f, std::max(0.0f, length - 1e-4f));
    if (source_) alSourcef(source_, AL_SEC_OFFSET, time_);
}

void AudioVoice::advance(float dt) {
    if (!playing_ || paused_ || !clip_ || device_->usesAlClock(source_)) return;
    const float length = clip_->length();
    // Clip time runs at the playback speed: 0.1 s at pitch 2 moves 0.2 s.
    time_ += dt * effectivePitch();
    if (time_ < length) return;
    if (loop_ && length > 0) {
        // Keeps the overshoot so a loop stays in time: 2.1 in a 2 s clip becomes 0.1. A clip of
        // zero length never gets here and stops instead, as fmod by zero gives NaN.
        time_ = std::fmod(time_, length);
        return;
    }
    stop();
}

void AudioVoice::syncWithDevice() {
    if (!playing_ || paused_ || !device_->usesAlClock(source_)) return;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A looping source does not reach the stopped state by itself, so this catches clips that ran
    // out.
    if (state == AL_STOPPED || state == AL_INITIAL) {
        playing_ = false;
        time_ = 0;
    }
}

}  // namespace tarvex
