#pragma once
// Moves the player to another level of the scene, by its object or by indices.
#include "scripting/trigger_action_base.h"

namespace tarvex {

class LevelObj : public TriggerActionBase {
public:
    bool navByIndex = false;
    int worldIndex = -1;
    int levelIndex = -1;
    int enterIndex = -1;
    bool navByTarget = false;
    Ref<GameObject> targetLevel;  ///< the object of the target level
    Ref<GameObject> enterPoint;   ///< optional entry point in that level
    bool fadeScreen = false;

    static void describe(ClassInfo<LevelObj>& c);

protected:
    void action() override;
};

}  // namespace tarvex
