#pragma once
// The game's one sound and music player. Every static operation does nothing without a live instance.
#include <memory>

#include "platform/core/class_registry.h"

namespace tarvex {

class AudioClip;

class SndControl : public Component {
public:
    static inline SndControl* current = nullptr;

    /// One-shot `sounds[index]` on the main source at volume `vol`.
    static void PlaySnd(int index, float vol);
    static void PlaySnd(const std::shared_ptr<AudioClip>& clip, float vol);
    /// One-shot `sounds[index]` on the interface source (goes on during the pause).
    static void PlaySndGui(int index, float vol);
    static void PlaySndGui(const std::shared_ptr<AudioClip>& clip, float vol);
    static void PlayBackground(int index);
    static void StopBackground();
    static void PlayMusic(int index);
    static void StopMusic();
    static void PlayMusicOneShot(int index);
    static void MuteSnd(bool mute);
    static void MuteMusic(bool mute);
    /// Pauses or resumes the main source and every scene sound emitter (interface sounds go on).
    static void PauseSound(bool pause);
    static void PauseMusic(bool pause);
    static void SetSoundVolume(float vol);
    static void SetMusicVolume(float vol);
    static void Restart();
};

}  // namespace tarvex
