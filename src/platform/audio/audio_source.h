#pragma once
// A sound source as a component: a main clip that plays, loops, pauses and stops, plus one-shots
// that overlap it at their own volume. Its public fields are the wanted state: the source pushes
// them into its voice before each operation and once a frame, and a positional source follows its
// transform's world position every frame.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/class_registry.h"

namespace tarvex {

class AudioSystem;
class AudioVoice;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;  ///< the main clip; changing it stops the one playing
    bool playOnAwake = true;          ///< play the clip whenever the source becomes enabled
    bool loop = false;                ///< the main clip starts over at its end
    bool mute = false;                ///< silences the main clip and the one-shots (they go on)
    float volume = 1;                 ///< 0..1
    float pitch = 1;                  ///< playback speed, 1 = as recorded; kept at 0.05 or more
    float spatialBlend = 0;           ///< 0 plain 2D sound, 1 fully at this object's position
    float minDistance = 1;            ///< metres up to which a positional sound is at full volume
    float maxDistance = 500;          ///< metres beyond which it fades no further
    bool ignoreListenerVolume = false;  ///< the listener's master volume does not scale this source

    ~AudioSource() override;

    /// Starts the main clip from its start (and ends a pause). Nothing without a clip, or while
    /// the source is disabled or its object inactive.
    void play();
    /// Stops the main clip; one-shots in flight go on.
    void stop();
    /// Holds the main clip and every one-shot of this source where they are (other sources go on).
    void pause();
    /// Resumes what pause() held.
    void unPause();
    /// Plays `clip` once over whatever the source plays, at volume × `volumeScale` (default 1).
    /// Nothing without a clip, or while the source is disabled or its object inactive.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    /// True while the main clip plays (false when stopped, finished or paused).
    bool isPlaying() const;
    /// True while the source is paused.
    bool isPaused() const;
    /// True while `c` sounds on this source, as the main clip or as a one-shot.
    bool isClipPlaying(const std::shared_ptr<AudioClip>& c) const;
    /// Seconds into the main clip (0 when stopped).
    float time() const;
    /// Length of the main clip in seconds (0 without a clip).
    float clipLength() const { return clip ? clip->length() : 0.0f; }
    /// The voice behind the source, for inspection (made when the source is first used or
    /// inspected; brought up to date first while the source has never sounded).
    const AudioVoice* voice() const;

    /// Pushes the fields into the voice where they differ and follows the transform (called
    /// before each operation, and by the audio system once a frame once the source has sounded:
    /// a source never played, such as a round's ricochet source, costs nothing per frame).
    void apply();
    /// True once the source has played, paused or played a one-shot.
    bool hasSounded() const { return sounded_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(ClassInfo<AudioSource>& c) {
        c.field("clip", &AudioSource::clip)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("loop", &AudioSource::loop)
            .field("mute", &AudioSource::mute)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("spatialBlend", &AudioSource::spatialBlend)
            .field("minDistance", &AudioSource::minDistance)
            .field("maxDistance", &AudioSource::maxDistance)
            .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
            .method("play", &AudioSource::play)
            .method("stop", &AudioSource::stop)
            .method("pause", &AudioSource::pause)
            .method("unPause", &AudioSource::unPause);
    }

private:
    friend class AudioSystem;
    AudioVoice& ensureVoice();

    std::unique_ptr<AudioVoice> voice_;
    AudioSystem* system_ = nullptr;
    std::size_t systemIndex_ = 0;  ///< place in the audio system's list, for removal without a search
    bool sounded_ = false;
    // what was last pushed into the voice, so unchanged fields cost nothing
    float appliedMinDistance_ = -1, appliedMaxDistance_ = -1;
};

}  // namespace tarvex
