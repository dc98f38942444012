#pragma once
// The world's audio service: owns the audio device of the world, keeps the sources and listeners,
// and once a frame (after late update) pushes their state into the device, places the listener
// and advances the device by the frame's unscaled time, so sounds go on while the game is paused.
//
// Headless worlds use OpenAL Soft's silent null driver (the state-only device when another
// device is already open); windowed ones the speakers. useDeviceOptions() overrides the choice
// for the worlds made afterwards (a test that renders through the wave writer).
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/math/math.h"
#include "platform/core/world.h"

namespace tarvex {

class AudioSource;
class AudioListener;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    /// A world point or direction in the device's frame. The world is left-handed (x right, y up,
    /// z forward), OpenAL right-handed, so z changes sign; without it left and right would swap.
    static AudioVec3 toDevice(Vec3 v) { return {v.x, v.y, -v.z}; }

    /// Output for the audio systems made from now on; nullopt returns to the default choice.
    static void useDeviceOptions(std::optional<AudioDeviceOptions> options);

    AudioDevice& device() { return *device_; }
    /// Master volume in [0, 1] (default 1): the listener's global volume.
    float masterVolume() const { return device_->masterVolume(); }
    void setMasterVolume(float volume) { device_->setMasterVolume(volume); }
    /// The listener that places the device's ears (the first enabled one), or null.
    AudioListener* activeListener() const;

    void render() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void add(AudioSource* s);
    void remove(AudioSource* s);
    void add(AudioListener* l) { listeners_.push_back(l); }
    void remove(AudioListener* l);

    static inline std::optional<AudioDeviceOptions> nextOptions_;

    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace tarvex
