#pragma once
// The ears of the world: the first enabled listener on an active object places the device's
// listener at its transform each frame. The master volume belongs to the world's audio system
// and exists with or without a listener; the statics here reach it.
#include "platform/core/class_registry.h"

namespace tarvex {

class World;
class AudioSystem;

class AudioListener : public Component {
public:
    ~AudioListener() override;

    /// The master volume of `world` (0..1, default 1), the listener's global volume.
    static float volume(World& world);
    /// Sets the master volume of `world`: it scales every source that does not ignore it.
    static void setVolume(World& world, float volume);

    void awake() override;

    static void describe(ClassInfo<AudioListener>&) {}

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace tarvex
