#pragma once
// Drives a bool parameter of animators (toggle, set, clear) or disables them, then plays sounds as
// SndObj. The flag is saved with the game.
#include <string>
#include <vector>

#include "platform/anim/animator_component.h"
#include "scripting/snd_obj.h"

namespace tarvex {

class AnimObj : public SndObj {
public:
    std::vector<Ref<AnimatorComponent>> animator;
    std::string boolString = "Flag";  ///< the bool parameter
    bool boolAnim = false;            ///< the flag last written
    bool setTrueAnim = false;
    bool setFalseAnim = false;
    bool toggleAnim = false;
    bool disableAnim = false;
    std::vector<Ref<AnimObj>> animObjs;  ///< flags kept in step with this one (see action)
    bool updateAnimOnEnable = false;     ///< write boolAnim into the animators when enabled

    void onEnable() override;
    TriggerActionBaseSaveData SaveData(TriggerActionBaseSaveData data) override;
    void LoadData(const TriggerActionBaseSaveData& data) override;

    static void describe(ClassInfo<AnimObj>& c);

protected:
    void action() override;
};

}  // namespace tarvex
