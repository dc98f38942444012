/*
 * Forwards each call of a scripted action to the function a controller has put in the matching
 * slot. Every wrapper tests both the controller's current pointer and the slot. The slots are
 * static and are not cleared here, so a filled slot alone does not show that its controller is
 * still live.
 */
#include "scripting/pending_calls.h"

#include "adventure/inv_control.h"
#include "player/player_fps.h"
#include "save/save_game_control.h"
#include "shell/level_control.h"

namespace tarvex {

void InventoryCalls::RemoveItem(int item) {
    if (InvControl::current && removeItem) removeItem(item);
}
void InventoryCalls::AddItem(int item) {
    if (InvControl::current && addItem) addItem(item);
}
void InventoryCalls::InvLastPage(bool quickShow) {
    if (InvControl::current && invLastPage) invLastPage(quickShow);
}
void InventoryCalls::FlashLastSlot() {
    if (InvControl::current && flashLastSlot) flashLastSlot();
}
void InventoryCalls::LockInventory(bool locked) {
    if (InvControl::current && lockInventory) lockInventory(locked);
}
void InventoryCalls::InvAutoSelect(int item) {
    if (InvControl::current && invAutoSelect) invAutoSelect(item);
}

void PlayerCalls::LookTo(Transform* target, float lookVelocity) {
    // A null target is dropped here, so the slot function can rely on a real one.
    if (PlayerFPS::selectedPlayer && lookTo && target) lookTo(target, lookVelocity);
}
// Waiting loops such as LookToObj's poll this; false for a missing player lets them finish.
bool PlayerCalls::IsLooking() { return PlayerFPS::selectedPlayer && isLooking && isLooking(); }

void LevelCalls::LoadLevel(int world, int level, int enter, bool fadeScreen) {
    if (LevelControl::current && loadLevelIndex) loadLevelIndex(world, level, enter, fadeScreen);
}
void LevelCalls::LoadLevel(GameObject* level, GameObject* enterPoint, bool fadeScreen) {
    // A null level is dropped, while a null enterPoint is passed on as "no entry point".
    if (LevelControl::current && loadLevelTarget && level) loadLevelTarget(level, enterPoint, fadeScreen);
}

std::string SaveCalls::LastSaveSlot() {
    // The condition groups as (current && lastSaveSlot), so the slot is called when both are set.
    return SaveGameControl::current && lastSaveSlot ? lastSaveSlot() : std::string();
}
void SaveCalls::SkipNextMsg(bool skip) {
    if (SaveGameControl::current && setSkipNextMsg) setSkipNextMsg(skip);
}

}  // namespace tarvex
