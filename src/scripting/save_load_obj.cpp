/*
 * Saves, loads or does both in one run, with a frame between the two. Message suppression goes
 * through SaveCalls, while the save and load themselves call SaveGameControl directly. Without a
 * controller the run still ends normally and its after-list fires.
 */
#include "scripting/save_load_obj.h"

#include "save/save_game_control.h"
#include "scripting/pending_calls.h"

namespace tarvex {

TARVEX_COMPONENT(SaveLoadObj);

void SaveLoadObj::describe(ClassInfo<SaveLoadObj>& c) {
    c.base<TriggerActionBase>()
     .field("save", &SaveLoadObj::save)
     .field("load", &SaveLoadObj::load)
     .field("useLastSlot", &SaveLoadObj::useLastSlot)
     .field("slot", &SaveLoadObj::slot)
     .field("overrideScene", &SaveLoadObj::overrideScene)
     .field("sceneIndex", &SaveLoadObj::sceneIndex)
     .field("skipMsg", &SaveLoadObj::skipMsg);
}

Routine SaveLoadObj::runCoroutine() {
    if (waitTime > 0) co_await wait(waitTime);
    if (SaveGameControl::current) {
        // Resolved once, before the save, so a save followed by a load uses the same slot for
        // both.
        const std::string slotName = useLastSlot ? SaveCalls::LastSaveSlot() : slot;
        if (save) {
            if (skipMsg) SaveCalls::SkipNextMsg(true);
            SaveGameControl::SaveGame(slotName);
            co_await nextFrame();
        }
        // Tested again because the controller may have gone during the frame after the save.
        if (load && SaveGameControl::current) {
            // Each request covers one message, so the load needs its own.
            if (skipMsg) SaveCalls::SkipNextMsg(true);
            SaveGameControl::LoadGame(slotName, overrideScene ? sceneIndex : -1);
        }
    }
    co_await nextFrame();
    endRun();
}

}  // namespace tarvex
