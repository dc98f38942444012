#pragma once
// A positional sound emitter placed in scenes: it plays one-shots and a background loop on the
// audio source of its object. When enabled it takes the sound controller's mute state; the sound
// controller mutes and holds every emitter while the game is paused. The player's footsteps,
// weapon, impact and equip sounds play through one.
#include <memory>

#include "platform/audio/audio_source.h"
#include "shell/sound_emitter.h"

namespace tarvex {

class AudioClip;

class AudioObj : public SoundEmitter {
public:
    Ref<AudioSource> audioSource;  ///< the source it plays on; its own object's when none is set
    bool isMute = false;           ///< muted (and held) by setMute

    /// Mutes and pauses (true), or unmutes and resumes (false), the source; isMute := mute.
    void setMute(bool mute) override;
    /// Plays `clip` once on the source at `volume` (0..1). Nothing while muted (the sound would be
    /// held unheard and burst out on unmute), without a clip or without a source.
    void playSnd(const std::shared_ptr<AudioClip>& clip, float volume);
    /// Plays `clip` as the source's main clip (looped when the source loops). The clip already playing
    /// is left alone; another replaces it and plays; no clip stops the source.
    void playBackground(const std::shared_ptr<AudioClip>& clip);

    void awake() override;
    void onEnable() override;

    static void describe(ClassInfo<AudioObj>& c) {
        c.field("audioSource", &AudioObj::audioSource).field("isMute", &AudioObj::isMute).method("setMute", &AudioObj::setMute);
    }

private:
    /// Takes the object's own source when none is set; false (and disabled) when there is none.
    bool findSource();
};

}  // namespace tarvex
