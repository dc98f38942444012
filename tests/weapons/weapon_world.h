#pragma once
// A headless world holding one weapon, with scripted input by frame number, for weapon scenarios.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "player/input_android.h"
#include "shell/main_control.h"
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

struct WeaponWorld {
    World world;
    WeaponFPS* wep = nullptr;
    std::vector<std::string> log;

    WeaponWorld() {
        MainControl::ResetStatics();
        MainControl::GameMode(1);
        InputAndroid::resetAll();
        SettingsControl::android = false;
        ShotProbe::frames.clear();
        ShotProbe::times.clear();
        Log::setSink([this](Log::Level, std::string_view line) { log.emplace_back(line); });
    }
    ~WeaponWorld() { Log::setSink({}); }

    /// A raised weapon with its own counts, configured by `setup`, then equipped with fresh data.
    WeaponFPS& make(const std::function<void(WeaponFPS&)>& setup) {
        GameObject* g = world.createObject("weapon");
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
    /// Feeds "fN verb key" lines, frame numbers counted from the next step (1 = next step).
    void script(const std::string& lines) {
        std::string out;
        long long base = world.time().frameCount();
        size_t pos = 0;
        while (pos < lines.size()) {
            size_t end = lines.find('\n', pos);
            std::string l = lines.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? lines.size() : end + 1;
            if (l.empty()) continue;
            size_t sp = l.find(' ');
            long long f = std::stoll(l.substr(1, sp - 1)) + base;
            out += "f" + std::to_string(f) + l.substr(sp) + "\n";
        }
        world.setInputScript(InputScript::parse(out).value());
    }
    void frames(int n) { world.runFrames(n, 1.0f / 60); }
    int shots() const { return static_cast<int>(ShotProbe::frames.size()); }
};

}  // namespace tarvex::test
