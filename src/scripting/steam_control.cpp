/*
 * Keeps a single instance in current, through which the static achievement call reaches the log
 * and the list. Repeated names are stored again.
 */
#include "scripting/steam_control.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(SteamControl);

void SteamControl::SetAchievement(const std::string& achievement) {
    if (current) current->setAchievement(achievement);
}

void SteamControl::SetScore(int /*value*/) {}

void SteamControl::setAchievement(const std::string& achievement) {
    Log::info("Achievement: " + achievement);
    achieved.push_back(achievement);
}

void SteamControl::awake() {
    if (current && current != this) {
        // A second instance removes its whole game object, not just this component.
        world().destroy(&gameObject());
        return;
    }
    current = this;
}

void SteamControl::onDestroy() {
    // A destroyed duplicate must not clear the pointer to the first instance.
    if (current == this) current = nullptr;
}

}  // namespace tarvex
