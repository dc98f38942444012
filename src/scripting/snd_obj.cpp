/*
 * Starts every sound that is configured, each tested on its own, so one run can play several.
 * Unset clips and negative indices are skipped.
 */
#include "scripting/snd_obj.h"

#include "shell/snd_control.h"

namespace tarvex {

TARVEX_COMPONENT(SndObj);

void SndObj::describe(ClassInfo<SndObj>& c) {
    c.base<TriggerActionBase>()
     .field("audioObj", &SndObj::audioObj)
     .field("oneShotClip", &SndObj::oneShotClip)
     .field("sndClip", &SndObj::sndClip)
     .field("sndIndex", &SndObj::sndIndex)
     .field("backgroundClip", &SndObj::backgroundClip)
     .field("backgroundIndex", &SndObj::backgroundIndex)
     .field("musicClip", &SndObj::musicClip)
     .field("musicIndex", &SndObj::musicIndex);
}

void SndObj::playSounds() {
    // Needs both the clip and the emitter; without an emitter the clip is not played elsewhere.
    if (oneShotClip)
        if (AudioObj* a = audioObj.get()) a->playSnd(oneShotClip, 1);
    if (sndClip) SndControl::PlaySnd(sndClip, 1);
    if (sndIndex >= 0) SndControl::PlaySnd(sndIndex, 1);
    // For the background, as for the music below, a clip and an index may both be set; both calls
    // are then made, the index last.
    if (backgroundClip) SndControl::PlayBackground(backgroundClip);
    if (backgroundIndex >= 0) SndControl::PlayBackground(backgroundIndex);
    if (musicClip) SndControl::PlayMusic(musicClip);
    if (musicIndex >= 0) SndControl::PlayMusic(musicIndex);
}

}  // namespace tarvex
