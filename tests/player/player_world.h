#pragma once
// A headless world with a floor and the player template, play mode on, default bindings, and
// input scripted by frame offsets from now.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/scene/character_controller.h"
#include "platform/physics/scene/collider.h"
#include "player/fpc.h"
#include "player/input_android.h"
#include "player/input_gui_button.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "shell/main_control.h"
#include "support/test_world.h"
#include "text/settings_control.h"

namespace tarvex::test {

inline constexpr float kDt = 0.02f;  // one physics step per frame

/// Resets the process-wide state the player reads.
inline void resetStatics() {
    MainControl::ResetStatics();
    MainControl::GameMode(1);
    InputAndroid::resetAll();
    SettingsControl::android = false;
    SettingsControl::muteSound = false;
    Inputs::holdBindings(false);
    Inputs::defaultKeyMapping(false);
    InputGuiButton::current = nullptr;
    PlayerFPS::selectedPlayer = nullptr;
}

struct PlayerWorld : TestWorld {
    World world;
    GameObject* player = nullptr;
    FPC* fpc = nullptr;
    PlayerFPS* pfps = nullptr;
    Transform* camera = nullptr;

    explicit PlayerWorld(WorldOptions options = {}) : world(std::move(options)) {
        drive(world);
        frameTime = kDt;
        resetStatics();
    }
    ~PlayerWorld() override { resetStatics(); }

    void floor(Vec3 size = {400, 1, 400}) {
        GameObject* g = world.createObject("Ground");
        g->transform().localPosition = {0, -0.5f, 0};
        g->addComponent<BoxCollider>()->size = size;
    }

    /// The player template on a floor (centred, top at y = 0), settled for a second.
    void spawn(Vec3 at = {0, 0.92f, 0}, Vec3 floorSize = {400, 1, 400}) {
        floor(floorSize);
        player = world.instantiate(Template::load("player/player"), at, Quat::identity());
        fpc = player->getComponent<FPC>();
        pfps = player->getComponent<PlayerFPS>();
        camera = player->transform().find("Camera");
        run(50);
    }

    void run(int n) { frames(n); }
    Vec3 pos() const { return player->transform().position(); }
};

}  // namespace tarvex::test
