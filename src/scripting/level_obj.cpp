/*
 * Asks the level registry for another level when the inherited trigger routine reaches action. The
 * request goes through LevelCalls, so it comes to nothing while no level controller is live.
 */
#include "scripting/level_obj.h"

#include "scripting/pending_calls.h"

namespace tarvex {

TARVEX_COMPONENT(LevelObj);

void LevelObj::describe(ClassInfo<LevelObj>& c) {
    c.base<TriggerActionBase>()
     .field("navByIndex", &LevelObj::navByIndex)
     .field("worldIndex", &LevelObj::worldIndex)
     .field("levelIndex", &LevelObj::levelIndex)
     .field("enterIndex", &LevelObj::enterIndex)
     .field("navByTarget", &LevelObj::navByTarget)
     .field("targetLevel", &LevelObj::targetLevel)
     .field("enterPoint", &LevelObj::enterPoint)
     .field("fadeScreen", &LevelObj::fadeScreen);
}

void LevelObj::action() {
    // The target wins when both switches are on. With navByTarget set but no targetLevel, the
    // indices are used if navByIndex is on; otherwise nothing happens.
    if (navByTarget && targetLevel)
        LevelCalls::LoadLevel(targetLevel.get(), enterPoint.get(), fadeScreen);
    else if (navByIndex)
        LevelCalls::LoadLevel(worldIndex, levelIndex, enterIndex, fadeScreen);
}

}  // namespace tarvex
