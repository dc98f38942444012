#pragma once
// A sound (and optionally a console message and object switches) when something strikes this
// object, and a sound when its joint breaks. Plays through a scene sound emitter.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"

namespace tarvex {

class AudioClip;
class AudioObj;

class HitSnd : public Component {
public:
    std::string tagString;               ///< tag of striking objects; empty: any object
    bool isActive = true;                ///< reacts
    Ref<AudioObj> sndObj;                ///< the emitter that plays the sounds
    std::shared_ptr<AudioClip> hitSND;   ///< impact sound
    std::shared_ptr<AudioClip> breakSND; ///< joint-break sound
    float pitch = -1;                    ///< > 0 fixed; -1 slightly random below 1
    bool useDeltaPitch = false;          ///< random pitch around -pitch by ±deltaPitch
    float deltaPitch = -0.015f;          ///< pitch spread
    bool showMsg = false;                ///< show msgString on the console
    std::string msgString = "Hit!";
    float msgTime = 0.75f;               ///< s
    bool EnableOnHit = false;            ///< switch objects on a hit
    std::vector<Ref<GameObject>> enableObjs;   ///< activated on a hit
    std::vector<Ref<GameObject>> disableObjs;  ///< deactivated on a hit (only when enableObjs is not empty)
    float deltaTime = 0.1f;              ///< s, least interval between two reactions
    float lastTime = 0;                  ///< s, game time of the last reaction

    /// The pitch a hit sound gets from the pitch fields; empty: the source's pitch is left alone.
    /// `draw(a, b)` gives a uniform number between a and b.
    template <class Draw>
    static std::optional<float> pitchFor(float pitch, bool useDeltaPitch, float deltaPitch, Draw&& draw) {
        if (useDeltaPitch && pitch <= 0) return draw(-deltaPitch, deltaPitch) - pitch;
        if (!useDeltaPitch && pitch == -1) return 1 + draw(-0.15f, 0.0f) / 10;
        if (pitch > 0) return pitch;
        return std::nullopt;
    }

    /// Plays `audioClip` on the emitter at volume 1 with the pitch rule; nothing without clip or emitter.
    void playSnd(const std::shared_ptr<AudioClip>& audioClip);

    void onCollisionEnter(const Collision& col) override;
    void onJointBreak(float breakForce) override;

    static void describe(ClassInfo<HitSnd>& c);
};

}  // namespace tarvex
