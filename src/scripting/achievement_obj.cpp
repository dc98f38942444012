/*
 * Passes the configured achievement name to SteamControl when the trigger action runs; an empty
 * name skips the call.
 */
#include "scripting/achievement_obj.h"

#include "career/steam_control.h"

namespace tarvex {

TARVEX_COMPONENT(AchievementObj);

void AchievementObj::describe(ClassInfo<AchievementObj>& c) {
    c.base<TriggerActionBase>().field("achievement", &AchievementObj::achievement);
}

void AchievementObj::action() {
    if (!achievement.empty()) SteamControl::SetAchievement(achievement);
}

}  // namespace tarvex
