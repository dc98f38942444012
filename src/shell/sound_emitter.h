#pragma once
// A sound emitter of a scene (its own positional source), as the sound controller sees it: muted
// and held while the game is paused, set back to the stored sound-mute state on resume.
#include "platform/core/class_registry.h"

namespace tarvex {

class SoundEmitter : public Component {
public:
    /// Mutes and pauses (true), or unmutes and resumes (false), the emitter's source.
    virtual void setMute(bool mute) = 0;
};

}  // namespace tarvex
