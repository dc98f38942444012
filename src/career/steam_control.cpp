#include "career/steam_control.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tarvex {

TARVEX_COMPONENT(SteamControl);

void SteamControl::SetAchievement(const std::string&) {}
void SteamControl::SetScore(int) {}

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
