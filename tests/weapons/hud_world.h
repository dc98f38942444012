#pragma once
// A headless world with a main camera under the camera control and a player holding one weapon, for
// the weapon motion and HUD scenarios; or the shipped arsenal with a slot under the player and the
// HUD template.
#include <functional>

#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "player/player_fps.h"
#include "shell/cam_control.h"
#include "weapon_world.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_slot.h"
#include "weapons/wep_gui.h"

namespace tarvex::test {

struct HudWorld : WeaponWorld {
    Camera* cam = nullptr;
    PlayerFPS* player = nullptr;
    WeaponControl* wc = nullptr;
    WepGUI* hud = nullptr;

    HudWorld() {
        WeaponControl::configFirstTime = true;
        WeaponControl::equipFirstTime = false;
        GameObject* c = world.createObject("Main Camera");
        c->tag = "MainCamera";
        cam = c->addComponent<Camera>();
        cam->fieldOfView = 60;
        world.createObject("CameraControl")->addComponent<CameraControl>();
        player = world.createObject("Player")->addComponent<PlayerFPS>();
    }

    /// A raised weapon held by the player, with its own counts and no sway, configured by `setup`.
    WeaponFPS& hold(const std::function<void(WeaponFPS&)>& setup) {
        return make(
            [&](WeaponFPS& w) {
                w.amplitude = w.aim = w.swing = 0;
                if (setup) setup(w);
            },
            &player->transform());
    }

    /// The shipped arsenal with a slot on the player, weapon `index` selected, and the HUD.
    WeaponFPS* arsenal(int index) {
        world.instantiate(Template::load("weapons/weapon_control"));
        wc = WeaponControl::current;
        world.createObject("Slot", &player->transform())->addComponent<WeaponSlot>();
        world.instantiate(Template::load("weapons/hud"));
        hud = WepGUI::instance;
        WeaponControl::CreateWeapon(index, false);
        frames(20);
        return wc ? wc->currentWeapon.get() : nullptr;
    }
};

}  // namespace tarvex::test
