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
        GameObject* g = world.createObject("weapon", &player->transform());
        g->setActive(false);
        wep = g->addComponent<WeaponFPS>();
        wep->useControl = false;
        wep->useLight = false;
        wep->ammo = -1;
        wep->projectile = Template::load(TARVEX_TESTDATA_DIR "/weapons/probe_round");
        wep->amplitude = wep->aim = wep->swing = 0;
        if (setup) setup(*wep);
        g->setActive(true);
        wep->equip(false, true);
        return *wep;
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
