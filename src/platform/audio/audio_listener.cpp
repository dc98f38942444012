/*
 * Registers a listener with its world's audio system on waking and withdraws it on destruction;
 * the volume calls go straight to that system.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(AudioListener);

AudioListener::~AudioListener() {
    // Null if awake() never ran.
    if (system_) system_->remove(this);
}

float AudioListener::volume(World& world) { return world.system<AudioSystem>().masterVolume(); }

void AudioListener::setVolume(World& world, float volume) { world.system<AudioSystem>().setMasterVolume(volume); }

void AudioListener::awake() {
    system_ = &world().system<AudioSystem>();
    system_->add(this);
}

}  // namespace tarvex
