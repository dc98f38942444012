#include "shell/snd_control.h"

namespace tarvex {

// Until the sound controller is built, no instance is ever live: every operation is silent.
void SndControl::PlaySnd(int, float) {}
void SndControl::PlaySnd(const std::shared_ptr<AudioClip>&, float) {}
void SndControl::PlaySndGui(int, float) {}
void SndControl::PlaySndGui(const std::shared_ptr<AudioClip>&, float) {}
void SndControl::PlayBackground(int) {}
void SndControl::StopBackground() {}
void SndControl::PlayMusic(int) {}
void SndControl::StopMusic() {}
void SndControl::PlayMusicOneShot(int) {}
void SndControl::MuteSnd(bool) {}
void SndControl::MuteMusic(bool) {}
void SndControl::PauseSound(bool) {}
void SndControl::PauseMusic(bool) {}
void SndControl::SetSoundVolume(float) {}
void SndControl::SetMusicVolume(float) {}
void SndControl::Restart() {}

}  // namespace tarvex
