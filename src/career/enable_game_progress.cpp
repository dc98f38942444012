/*
 * On being enabled, opens one career screen or closes them all, guided by a static flag that a
 * refused drill leaves behind for the next menu scene.
 */
#include "career/enable_game_progress.h"

#include "career/game_progress.h"
#include "platform/core/game_object.h"

namespace tarvex {

TARVEX_COMPONENT(EnableGameProgress);

void EnableGameProgress::onEnable() {
    if (!onEnable_) return;
    // first match wins
    if (!activateOnEnable) {
        GameProgress::SetScreen(false);
    } else if (levelOnEnable && !(acceptOverride && overrideToWeapons)) {
        GameProgress::LevelScreen(true);
    } else if (weaponsOnEnable) {
        // The flag is used up here too, or a later visit would be redirected to the weapons.
        overrideToWeapons = false;
        GameProgress::WeaponScreen(true);
    } else if (acceptOverride && overrideToWeapons) {
        overrideToWeapons = false;
        GameProgress::WeaponScreen(true);
    } else {
        GameProgress::SetScreen(true);
    }
    if (autoDisable) gameObject().setActive(false);
}

void EnableGameProgress::onDisable() {
    if (onDisable_) GameProgress::SetScreen(false);
}

}  // namespace tarvex
