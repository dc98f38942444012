#pragma once
// Saves and/or loads the game through the save controller (nothing without one).
#include <string>

#include "scripting/trigger_action_base.h"

namespace tarvex {

class SaveLoadObj : public TriggerActionBase {
public:
    bool save = false;
    bool load = false;           ///< a frame after the save when both are set
    bool useLastSlot = false;    ///< the slot of the last save or load instead of `slot`
    std::string slot;
    bool overrideScene = false;  ///< load into sceneIndex instead of the saved scene
    int sceneIndex = -1;
    bool skipMsg = true;         ///< suppress the controller's saved / loaded message

    Routine runCoroutine() override;

    static void describe(ClassInfo<SaveLoadObj>& c);
};

}  // namespace tarvex
