#include "career/steam_control.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(SteamControl);

void SteamControl::SetAchievement(const std::string& achievement) {
    if (!current || !current->useAchievements || achievement.empty()) return;
    current->achieved.push_back(achievement);
    if (current->printDebug) Log::info("achievement set: " + achievement);
}

void SteamControl::SetScore(int value) {
    if (!current || !current->useScoreBoard) return;
    current->score = value;
    if (current->printDebug) Log::info("score posted to " + current->boardName + ": " + std::to_string(value));
}

void SteamControl::awake() {
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    world().dontDestroyOnLoad(&gameObject());
}

void SteamControl::onDestroy() {
    if (current == this) current = nullptr;
}

}  // namespace tarvex
