#pragma once
// Plays sounds: a one-shot on a scene emitter, and one-shots, the ambient loop and the music on
// the sound controller.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "scripting/audio_obj.h"
#include "scripting/trigger_action_base.h"

namespace tarvex {

class SndObj : public TriggerActionBase {
public:
    Ref<AudioObj> audioObj;                   ///< emitter of oneShotClip
    std::shared_ptr<AudioClip> oneShotClip;   ///< once on audioObj
    std::shared_ptr<AudioClip> sndClip;       ///< once on the sound controller's main source
    int sndIndex = -1;                        ///< ≥ 0: that sound of the sound controller, once
    std::shared_ptr<AudioClip> backgroundClip;
    int backgroundIndex = -1;
    std::shared_ptr<AudioClip> musicClip;
    int musicIndex = -1;

    static void describe(ClassInfo<SndObj>& c);

protected:
    void action() override { playSounds(); }
    void playSounds();
};

}  // namespace tarvex
