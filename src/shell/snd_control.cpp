/*
 * Turns sound and music requests into operations on the main, music and GUI sources. A static call
 * is forwarded to the instance in `current`, which awake() sets and onDestroy() clears. The index
 * forms of playSnd, playBackground and playMusic look the clip up and hand it to the clip forms,
 * which work on the source. The mute and volume setters store the wanted value as well as applying
 * it; lateUpdate() compares the stored values with the sources and calls the same setters on a
 * difference. Pausing is not stored, so nothing repeats it.
 */
#include "shell/snd_control.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/world.h"
#include "shell/gui_control.h"
#include "shell/sound_emitter.h"

namespace tarvex {

TARVEX_COMPONENT(SndControl);

namespace {

/// The clip of a slot, or null when the index is outside the list.
const std::shared_ptr<AudioClip>* slot(const std::vector<std::shared_ptr<AudioClip>>& list, int index) {
    // The sign test comes before the cast to size_t, which would turn -1 into a huge index. An
    // empty entry counts as absent too: in a list of three with a null second clip, only indices 0
    // and 2 give a result. The returned pointer refers into the list, so it must be used before
    // the list changes.
    if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) return nullptr;
    return &list[static_cast<size_t>(index)];
}

// Looked up on every call and not cached, so the result follows whichever GuiControl is current;
// null when there is none or it has no source.
AudioSource* guiSourceOf() { return GuiControl::current ? GuiControl::current->guiSource.get() : nullptr; }

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// ---- statics ---------------------------------------------------------------------------------

void SndControl::PlaySnd(int index, float vol) {
    if (current) current->playSnd(index, vol);
}
void SndControl::PlaySnd(const std::shared_ptr<AudioClip>& clip, float vol) {
    if (current) current->playSnd(clip, vol, false);
}
void SndControl::PlaySndGui(int index, float vol) {
    if (current) current->playSnd(true, index, vol);
}
void SndControl::PlaySndGui(const std::shared_ptr<AudioClip>& clip, float vol) {
    if (current) current->playSnd(clip, vol, true);
}
void SndControl::PlayBackground(int index) {
    if (current) current->playBackground(index);
}
void SndControl::PlayBackground(const std::shared_ptr<AudioClip>& clip) {
    if (current) current->playBackground(clip);
}
void SndControl::StopBackground() {
    if (current) current->stopBackground();
}
void SndControl::PlayMusic(int index) {
    if (current) current->playMusic(index);
}
void SndControl::PlayMusic(const std::shared_ptr<AudioClip>& clip) {
    if (current) current->playMusic(clip);
}
void SndControl::StopMusic() {
    if (current) current->stopMusic();
}
void SndControl::PlayMusicOneShot(int index) {
    if (current) current->playMusicOneShot(index);
}
void SndControl::MuteSnd(bool mute) {
    if (current) current->muteSnd(mute);
}
void SndControl::MuteMusic(bool mute) {
    if (current) current->muteMusic(mute);
}
void SndControl::PauseSound(bool pause) {
    if (current) current->pauseSnd(pause);
}
void SndControl::PauseMusic(bool pause) {
    if (current) current->pauseMus(pause);
}
void SndControl::SetSoundVolume(float vol) {
    if (current) current->setSoundVolume(vol);
}
void SndControl::SetMusicVolume(float vol) {
    if (current) current->setMusicVolume(vol);
}
void SndControl::Restart() {
    if (current) current->restart();
}

// ---- life cycle ------------------------------------------------------------------------------

void SndControl::awake() {
    // The first instance wins. A later one destroys its whole game object and returns before
    // touching `current` or the sources, so the playing music is not disturbed when a scene brings
    // its own copy.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    // Keeps the object across scene loads, so background and music can run on from one scene to
    // the next.
    world().dontDestroyOnLoad(&gameObject());
    current = this;
    // Set together with `current`, which is why lateUpdate() can use audio_ without a null test
    // once it knows that this is the current instance.
    audio_ = &world().system<AudioSystem>();
    if (AudioSource* m = mainSource.get()) m->loop = true;
    if (AudioSource* m = musicSource.get()) {
        m->loop = true;
        // setSoundVolume() changes the listener's volume, which would otherwise scale the music as
        // well. With this flag the music level depends on musicVolume alone.
        m->ignoreListenerVolume = true;
    }
}

void SndControl::onDestroy() {
    // A rejected copy is destroyed as well; the test keeps it from clearing the pointer to the
    // live instance.
    if (current == this) current = nullptr;
}

void SndControl::lateUpdate() {
    if (current != this) return;  // a copy on its way out
    // Whatever changed the sources or the listener since the last frame is undone here.
    if (AudioSource* m = mainSource.get()) {
        if (m->mute != soundMute) muteSnd(soundMute);
        // The wanted volume is clamped for the comparison: a stored 1.5 matches a master volume of
        // 1, so it does not cause a new call every frame.
        if (audio_->masterVolume() != clampVolume(soundVolume)) setSoundVolume(soundVolume);
    }
    if (AudioSource* m = musicSource.get()) {
        if (m->mute != musicMute) muteMusic(musicMute);
        if (m->volume != musicVolume) setMusicVolume(musicVolume);
    }
}

// ---- sounds ----------------------------------------------------------------------------------

void SndControl::playSnd(const std::shared_ptr<AudioClip>& clip, float vol, bool playOnGui) {
    if (playOnGui) {
        if (AudioSource* gui = guiSourceOf()) {
            if (clip) gui->playOneShot(clip, vol);
            // Returns even when the clip is null: with a GUI source present, a GUI sound never
            // falls through to the main source.
            return;
        }
    }
    if (AudioSource* m = mainSource.get(); m && clip) m->playOneShot(clip, vol);
}

void SndControl::playSnd(int index, float vol) { playSnd(false, index, vol); }

// Index 0 is an ordinary slot here, unlike in playBackground() and playMusic(). An index without a
// clip is silently ignored.
void SndControl::playSnd(bool playOnGui, int index, float vol) {
    if (const auto* clip = slot(sounds, index)) playSnd(*clip, vol, playOnGui);
}

// Takes the clip from `sounds`, not from `musics`. The loop's clip on the source is left as it is.
void SndControl::playMusicOneShot(int index) {
    AudioSource* m = musicSource.get();
    if (!m) return;
    // the one-shot sounds at the source's own volume: the music level
    if (const auto* clip = slot(sounds, index)) m->playOneShot(*clip, 1);
}

// ---- background and music --------------------------------------------------------------------

void SndControl::playBackground(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* m = mainSource.get();
    // A null clip is ignored here, so the current loop goes on. The same clip is left alone only
    // while it is playing; after a stop it starts again.
    if (!m || !clip || (m->clip == clip && m->isPlaying())) return;
    m->clip = clip;
    m->play();
}

void SndControl::playBackground(int index) {
    // Index 0 is turned away before the lookup, even if that slot holds a clip. Both a low index
    // and a failed lookup end in stopBackground(), so asking for a missing loop gives silence and
    // not the previous loop.
    if (const auto* clip = index >= 1 ? slot(backgrounds, index) : nullptr)
        playBackground(*clip);
    else
        stopBackground();
}

void SndControl::stopBackground() {
    if (AudioSource* m = mainSource.get()) {
        m->stop();
        m->clip = nullptr;
        // Called after the field is written, as in the mute and volume setters, so that it works
        // with the new value.
        m->apply();
    }
}

void SndControl::playMusic(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* m = musicSource.get();
    if (!m || (m->clip == clip && m->isPlaying())) return;
    m->clip = clip;
    m->play();
}

void SndControl::playMusic(int index) {
    // Same rule as playBackground(int): with three entries, 1 and 2 play if their clips are set,
    // while 0, -1 and 3 stop the music.
    if (const auto* clip = index >= 1 ? slot(musics, index) : nullptr)
        playMusic(*clip);
    else
        stopMusic();
}

void SndControl::stopMusic() {
    if (AudioSource* m = musicSource.get()) {
        m->stop();
        m->clip = nullptr;
        m->apply();
    }
}

// Only the clips are dropped; the stored mute and volume settings stay in force for whatever plays
// next.
void SndControl::restart() {
    stopBackground();
    stopMusic();
}

// ---- mute, volume, pause ---------------------------------------------------------------------

void SndControl::muteSnd(bool mute) {
    // Stored first and without regard to the sources, so the wish is kept when a source is
    // missing; pauseSnd() also reads it on resume.
    soundMute = mute;
    if (AudioSource* m = mainSource.get()) {
        m->mute = mute;
        m->apply();
    }
    if (AudioSource* gui = guiSourceOf()) {
        gui->mute = mute;
        gui->apply();
    }
}

void SndControl::muteMusic(bool mute) {
    if (AudioSource* m = musicSource.get()) {
        m->mute = mute;
        m->apply();
    }
    musicMute = mute;
}

void SndControl::setSoundVolume(float vol) {
    soundVolume = vol;
    // audio_ is null until awake() has run. A volume set before that is only stored, and
    // lateUpdate() brings the listener into line later.
    if (audio_ && audio_->masterVolume() != clampVolume(vol)) audio_->setMasterVolume(vol);
}

void SndControl::setMusicVolume(float vol) {
    musicVolume = vol;
    // An unchanged volume skips apply(), so repeated calls with the same value cost nothing more
    // than the comparison.
    if (AudioSource* m = musicSource.get(); m && m->volume != vol) {
        m->volume = vol;
        m->apply();
    }
}

void SndControl::pauseSnd(bool pause) {
    AudioSource* m = mainSource.get();
    if (!m) return;
    if (pause)
        m->pause();
    else
        m->unPause();
    // Scene emitters, inactive ones too: muted (and so held) on pause; on resume they follow the
    // stored sound-mute setting, which the settings pass here through MuteSnd.
    const bool resumeMuted = soundMute;
    // Pausing passes true whatever the setting. Resuming passes soundMute: with sounds muted the
    // emitters stay held, with sounds on they are released.
    for (SoundEmitter* e : world().findObjectsOfType<SoundEmitter>(true)) e->setMute(pause || resumeMuted);
}

void SndControl::pauseMus(bool pause) {
    if (AudioSource* m = musicSource.get()) {
        if (pause)
            m->pause();
        else
            m->unPause();
    }
}

// ---- test commands ---------------------------------------------------------------------------

void SndControl::playSndDebug() { playSnd(1, 1); }
void SndControl::playMusicDebug() { playMusic(1); }
void SndControl::playBackgroundDebug() { playBackground(1); }
void SndControl::stopSndDebug() {
    if (AudioSource* m = mainSource.get()) {
        m->setEnabled(false);
        m->setEnabled(true);
    }
}
void SndControl::stopMusicDebug() { stopMusic(); }
void SndControl::stopBackgroundDebug() { stopBackground(); }

void SndControl::describe(ClassInfo<SndControl>& c) {
    using S = SndControl;
    // The casts below select the index overloads, since the name alone would be ambiguous; the
    // clip overloads are not registered.
    c.field("soundMute", &S::soundMute)
        .field("soundVolume", &S::soundVolume)
        .field("musicMute", &S::musicMute)
        .field("musicVolume", &S::musicVolume)
        .field("sounds", &S::sounds)
        .field("backgrounds", &S::backgrounds)
        .field("musics", &S::musics)
        .field("mainSource", &S::mainSource)
        .field("musicSource", &S::musicSource)
        .method("playBackground", static_cast<void (S::*)(int)>(&S::playBackground))
        .method("stopBackground", &S::stopBackground)
        .method("playMusic", static_cast<void (S::*)(int)>(&S::playMusic))
        .method("stopMusic", &S::stopMusic)
        .method("playMusicOneShot", &S::playMusicOneShot)
        .method("muteSnd", &S::muteSnd)
        .method("muteMusic", &S::muteMusic)
        .method("pauseSnd", &S::pauseSnd)
        .method("pauseMus", &S::pauseMus)
        .method("setSoundVolume", &S::setSoundVolume)
        .method("setMusicVolume", &S::setMusicVolume)
        .method("restart", &S::restart)
        .method("playSndDebug", &S::playSndDebug)
        .method("playMusicDebug", &S::playMusicDebug)
        .method("playBackgroundDebug", &S::playBackgroundDebug)
        .method("stopSndDebug", &S::stopSndDebug)
        .method("stopMusicDebug", &S::stopMusicDebug)
        .method("stopBackgroundDebug", &S::stopBackgroundDebug);
}

}  // namespace tarvex
