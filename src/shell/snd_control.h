#pragma once
// The game's one sound and music player. It owns the main source (ambient background loops and
// one-shot sounds) and the music source (music loops), keeps the wanted mute and volume of both
// and re-imposes them every frame. Interface sounds play on the GUI source of GuiControl, which
// is never paused. Every static operation does nothing without a live instance.
//
// Slots of `sounds` (kept by any replacement list): 0 hover and small ticks, 1 click, 2 effect,
// 3 weapon bought, 4 ammunition bought, 5 refusal, 6 screen opened, 7 weapon selected.
// Index 0 of `backgrounds` and `musics` is never played: an index below 1 means "stop".
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/class_registry.h"

namespace tarvex {

class AudioClip;
class AudioSystem;

class SndControl : public Component {
public:
    static inline SndControl* current = nullptr;

    bool soundMute = false;     ///< wanted mute of the main source and of the GUI source
    float soundVolume = 1;      ///< wanted master volume (0..1), the listener's global volume
    bool musicMute = false;     ///< wanted mute of the music source
    float musicVolume = 1;      ///< wanted volume of the music source (0..1)
    std::vector<std::shared_ptr<AudioClip>> sounds;       ///< one-shot sounds by slot
    std::vector<std::shared_ptr<AudioClip>> backgrounds;  ///< ambient loops of the main source
    std::vector<std::shared_ptr<AudioClip>> musics;       ///< music loops of the music source
    Ref<AudioSource> mainSource;   ///< background loops and one-shots
    Ref<AudioSource> musicSource;  ///< music loops and music-volume samples

    // ---- static operations (nothing without `current`)
    /// One-shot `sounds[index]` on the main source at volume `vol`.
    static void PlaySnd(int index, float vol);
    /// One-shot of `clip` on the main source at volume `vol`.
    static void PlaySnd(const std::shared_ptr<AudioClip>& clip, float vol);
    /// One-shot `sounds[index]` on the interface source (goes on during the pause); on the main
    /// source when there is no interface source.
    static void PlaySndGui(int index, float vol);
    static void PlaySndGui(const std::shared_ptr<AudioClip>& clip, float vol);
    /// Loops `backgrounds[index]` on the main source; below 1, out of range or empty stops it.
    static void PlayBackground(int index);
    /// Loops `clip` on the main source (the clip already playing goes on undisturbed).
    static void PlayBackground(const std::shared_ptr<AudioClip>& clip);
    /// Stops the main source and clears its clip.
    static void StopBackground();
    /// Loops `musics[index]` on the music source; below 1, out of range or empty stops it.
    static void PlayMusic(int index);
    /// Loops `clip` on the music source (the clip already playing goes on undisturbed).
    static void PlayMusic(const std::shared_ptr<AudioClip>& clip);
    /// Stops the music source and clears its clip.
    static void StopMusic();
    /// One-shot `sounds[index]` on the music source, heard at the music volume.
    static void PlayMusicOneShot(int index);
    /// Mutes or unmutes sounds: the main and the interface source.
    static void MuteSnd(bool mute);
    static void MuteMusic(bool mute);
    /// Pauses or resumes the main source and every scene sound emitter (interface sounds go on).
    static void PauseSound(bool pause);
    static void PauseMusic(bool pause);
    /// The master volume (0..1); it never scales the music.
    static void SetSoundVolume(float vol);
    static void SetMusicVolume(float vol);
    /// Stops background and music.
    static void Restart();

    // ---- instance operations
    void playSnd(int index, float vol);
    void playSnd(bool playOnGui, int index, float vol);
    /// Plays `clip` once on the GUI source when `playOnGui` and there is one, else on the main source.
    void playSnd(const std::shared_ptr<AudioClip>& clip, float vol, bool playOnGui);
    void playBackground(int index);
    void playBackground(const std::shared_ptr<AudioClip>& clip);
    void stopBackground();
    void playMusic(int index);
    void playMusic(const std::shared_ptr<AudioClip>& clip);
    void stopMusic();
    void playMusicOneShot(int index);
    void muteSnd(bool mute);
    void muteMusic(bool mute);
    void pauseSnd(bool pause);
    void pauseMus(bool pause);
    void setSoundVolume(float vol);
    void setMusicVolume(float vol);
    void restart();

    // ---- test commands
    void playSndDebug();         ///< sounds[1] at volume 1
    void playMusicDebug();       ///< musics[1]
    void playBackgroundDebug();  ///< backgrounds[1]
    void stopSndDebug();         ///< disables and re-enables the main source, cutting every one-shot
    void stopMusicDebug();
    void stopBackgroundDebug();

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

    static void describe(ClassInfo<SndControl>& c);

private:
    AudioSystem* audio_ = nullptr;
};

}  // namespace tarvex
