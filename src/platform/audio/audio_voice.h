#pragma once
// One sound source: a main clip (played, looped, paused, stopped) plus one-shots that overlap it.
// It is what an audio-source component drives; each voice pauses on its own, so game sounds can
// be held while interface sounds go on.
#include <memory>

#include "platform/audio/audio_device.h"

namespace tarvex {

class AudioClip;

class AudioVoice {
public:
    enum class State { Stopped, Playing, Paused };

    /// Lowest and highest pitch sent to OpenAL. OpenAL cannot play backwards, so a negative
    /// (or zero) pitch plays forwards at kMinPitch; the first such request is logged once.
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;

    /// A stopped voice on `device`, which must outlive it (a voice left behind by a closed device
    /// keeps its settings and plays nothing).
    explicit AudioVoice(AudioDevice& device);
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// The main clip. Setting a different clip stops the main clip; the same clip changes nothing.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    /// Whether the main clip starts over at its end (default false).
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    /// Silences the main clip and the one-shots without stopping them (default false).
    void setMute(bool mute);
    bool mute() const { return mute_; }
    /// Volume in [0, 1] (default 1); one-shots sound at this times their own scale.
    void setVolume(float volume);
    float volume() const { return volume_; }
    /// Playback speed and pitch, 1 = as recorded (default 1). A one-shot keeps the pitch that was
    /// set when it started.
    void setPitch(float pitch);
    float pitch() const { return pitch_; }
    /// The pitch actually used: pitch() clamped into [kMinPitch, kMaxPitch].
    float effectivePitch() const;
    /// 0 = plain 2D sound at the listener (default), 1 = fully positional at position(); in
    /// between the sound sits that fraction of the way from the listener to its position.
    void setSpatialBlend(float blend);
    float spatialBlend() const { return spatialBlend_; }
    /// World position (metres) of a positional voice.
    void setPosition(AudioVec3 position);
    AudioVec3 position() const { return position_; }
    /// Distance (metres) up to which a positional voice plays at full volume (default 1), and
    /// beyond which it fades no further (default 500).
    void setDistanceRange(float minDistance, float maxDistance);
    /// When set, the device's master volume does not scale this voice (default false).
    void setIgnoreListenerVolume(bool ignore);
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    /// The gain sent to the output: 0 when muted, else volume() times the device's master volume
    /// (unless this voice ignores it).
    float gain() const;

    /// Starts the main clip from its start (and releases a pause). Does nothing without a clip.
    void play();
    /// Stops the main clip; one-shots in flight go on.
    void stop();
    /// Holds the main clip and every one-shot of this voice where they are; one-shots started
    /// while paused wait too. Other voices are not affected.
    void pause();
    /// Resumes everything pause() held.
    void unpause();
    /// Plays `clip` once over whatever the voice plays, at volume() * volumeScale. The oldest
    /// one-shot of the device is cut when all its one-shot sources are busy.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// Cuts every one-shot of this voice.
    void stopOneShots();

    /// True while the main clip plays (false when stopped, finished or paused).
    bool isPlaying() const;
    /// True while the voice is paused.
    bool isPaused() const { return paused_; }
    /// The main clip's state: Paused only when it was playing when paused.
    State state() const;
    /// True while `clip` sounds on this voice, as the main clip or as a one-shot.
    bool isClipPlaying(const AudioClip* clip) const;
    /// One-shots of this voice sounding or held.
    int oneShotCount() const;

    /// Position of the main clip in seconds of clip (0 when stopped).
    float time() const;
    /// Moves a playing or paused main clip to `seconds` (clamped into the clip); ignored when stopped.
    void setTime(float seconds);

private:
    friend class AudioDevice;

    bool ensureSource();
    void applyGain() const;
    void applySpatial(unsigned source) const;
    void applyAll(unsigned source) const;
    void advance(float dt);     // manual clock step of the main clip
    void syncWithDevice();      // device clock: notice a clip that ended
    void detach();              // the device closes

    AudioDevice* device_;
    std::size_t index_ = 0;  // in the device's voice list
    unsigned source_ = 0;
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    AudioVec3 position_{};
    float minDistance_ = 1;
    float maxDistance_ = 500;
    bool ignoreListenerVolume_ = false;

    bool playing_ = false;  // the main clip was started and has not ended or been stopped
    bool paused_ = false;
    float time_ = 0;        // manual clock position of the main clip
};

}  // namespace tarvex
