/*
 * Routes one-shots and a background clip to a single AudioSource, which findSource() takes from
 * the component's own object if none was assigned. Each playing call fetches the source again and
 * returns quietly when it is gone.
 */
#include "scripting/audio_obj.h"

#include "platform/core/game_object.h"
#include "shell/snd_control.h"

namespace tarvex {

TARVEX_COMPONENT(AudioObj);

bool AudioObj::findSource() {
    if (!audioSource) audioSource = getComponent<AudioSource>();
    if (audioSource) return true;
    setEnabled(false);
    return false;
}

void AudioObj::awake() { findSource(); }

void AudioObj::onEnable() {
    if (!findSource()) return;
    if (SndControl::current) setMute(SndControl::current->soundMute);
}

void AudioObj::setMute(bool mute) {
    if (AudioSource* s = audioSource.get()) {
        s->mute = mute;
        if (mute)
            s->pause();
        else
            s->unPause();
        s->apply();
    }
    // Recorded even without a source, so playSnd() stays quiet if one is assigned later.
    isMute = mute;
}

void AudioObj::playSnd(const std::shared_ptr<AudioClip>& clip, float volume) {
    AudioSource* s = audioSource.get();
    if (!s || !clip || isMute) return;
    s->playOneShot(clip, volume);
}

void AudioObj::playBackground(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* s = audioSource.get();
    if (!s) return;
    if (!clip) {
        s->stop();
        return;
    }
    // Clips are compared by pointer, so a second copy of the same sound counts as another clip and
    // starts afresh.
    if (s->clip == clip && s->isPlaying()) return;
    s->clip = clip;
    s->play();
}

}  // namespace tarvex
