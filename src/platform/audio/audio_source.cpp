#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(AudioSource);

namespace {
bool sameVec(AudioVec3 a, AudioVec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

AudioSource::~AudioSource() {
    // the world destroys its objects before its systems, so the system is still there
    if (system_) system_->remove(this);
}

AudioVoice& AudioSource::ensureVoice() {
    if (!voice_) {
        system_ = &world().system<AudioSystem>();
        voice_ = std::make_unique<AudioVoice>(system_->device());
        system_->add(this);
        apply();
    }
    return *voice_;
}

void AudioSource::apply() {
    AudioVoice& v = voice_ ? *voice_ : ensureVoice();
    if (v.clip() != clip) v.setClip(clip);
    if (v.loop() != loop) v.setLoop(loop);
    if (v.mute() != mute) v.setMute(mute);
    if (v.pitch() != pitch) v.setPitch(pitch);
    if (v.ignoreListenerVolume() != ignoreListenerVolume) v.setIgnoreListenerVolume(ignoreListenerVolume);
    // the voice keeps these clamped: compare with what it would keep
    if (v.volume() != std::clamp(volume, 0.0f, 1.0f)) v.setVolume(volume);
    if (v.spatialBlend() != std::clamp(spatialBlend, 0.0f, 1.0f)) v.setSpatialBlend(spatialBlend);
    if (minDistance != appliedMinDistance_ || maxDistance != appliedMaxDistance_) {
        v.setDistanceRange(minDistance, maxDistance);
        appliedMinDistance_ = minDistance;
        appliedMaxDistance_ = maxDistance;
    }
    if (v.spatialBlend() > 0) {
        const AudioVec3 p = AudioSystem::toDevice(transform().position());
        if (!sameVec(p, v.position())) v.setPosition(p);
    }
}

const AudioVoice* AudioSource::voice() const {
    // made and brought up to date on inspection when the source has not sounded yet
    if (!sounded_) const_cast<AudioSource*>(this)->apply();
    return voice_.get();
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    sounded_ = true;
    apply();
    voice_->play();
}

void AudioSource::stop() {
    if (voice_) voice_->stop();
}

void AudioSource::pause() {
    sounded_ = true;
    apply();
    voice_->pause();
}

void AudioSource::unPause() {
    if (voice_) voice_->unpause();
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    sounded_ = true;
    apply();
    voice_->playOneShot(oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
    // a clip set but not yet pushed into the voice would stop the one playing
    return voice_ && voice_->clip() == clip && voice_->isPlaying();
}

bool AudioSource::isPaused() const { return voice_ && voice_->isPaused(); }

bool AudioSource::isClipPlaying(const std::shared_ptr<AudioClip>& c) const {
    return c && voice_ && voice_->isClipPlaying(c.get());
}

float AudioSource::time() const { return voice_ && voice_->clip() == clip ? voice_->time() : 0.0f; }

// the voice is made when the source is first used: a round that never whines has none
void AudioSource::awake() {}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // a disabled source falls silent: its clip and its one-shots are cut
    if (!voice_) return;
    voice_->stop();
    voice_->stopOneShots();
    voice_->unpause();
}

}  // namespace tarvex
