#pragma once
// A headless world holding one weapon, with scripted input by frame number, for weapon scenarios.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "player/input_android.h"
#include "shell/main_control.h"
#include "support/test_world.h"
#include "text/settings_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex::test {

/// Records the frame and game time at which each projectile appears.
class ShotProbe : public Component {
public:
    static inline std::vector<long long> frames;
    static inline std::vector<double> times;
    void awake() override {
        frames.push_back(time().frameCount());
        times.push_back(now());
        world().destroy(&gameObject());
    }
};

struct WeaponWorld : TestWorld {
    World world;
    WeaponFPS* wep = nullptr;

    WeaponWorld() {
        drive(world);
        MainControl::ResetStatics();
        MainControl::GameMode(1);
        InputAndroid::resetAll();
        SettingsControl::android = false;
        ShotProbe::frames.clear();
        ShotProbe::times.clear();
    }

    /// A raised weapon with its own counts (under `parent` when given), configured by `setup`,
    /// then equipped with fresh data.
    WeaponFPS& make(const std::function<void(WeaponFPS&)>& setup, Transform* parent = nullptr) {
        GameObject* g = world.createObject("weapon", parent);
        g->setActive(false);
        wep = g->addComponent<WeaponFPS>();
        wep->useControl = false;
        wep->useLight = false;
        wep->ammo = -1;
        wep->projectile = Template::load(TARVEX_TESTDATA_DIR "/weapons/probe_round");
        if (setup) setup(*wep);
        g->setActive(true);
        wep->equip(false, true);
        return *wep;
    }
    int shots() const { return static_cast<int>(ShotProbe::frames.size()); }
};

}  // namespace tarvex::test
