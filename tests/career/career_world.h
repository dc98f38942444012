#pragma once
// A headless range for career and drill tests: message console and string database, a career
// (with results and menu canvases), an arsenal holding one weapon, and one lane counter. The lane
// counter's figures are set by the test, standing for the shots of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "career/drill_script.h"
#include "career/enable_game_progress.h"
#include "career/game_progress.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "shell/main_control.h"
#include "support/test_world.h"
#include "targets/target_count.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex::test {

inline constexpr float kDt = 1.0f / 60;

/// Notes every change of the game mode, once per frame.
class ModeRecorder : public Component {
public:
    std::vector<int> modes;
    void update() override {
        if (modes.empty() || modes.back() != MainControl::gameMode) modes.push_back(MainControl::gameMode);
    }
};

class CareerWorld : public ::testing::Test, public TestWorld {
protected:
    void SetUp() override {
        drive(w);
        frameTime = kDt;
        MainControl::ResetStatics();
        EnableGameProgress::overrideToWeapons = false;
        ConsoleMsg::hooks = {};
        collectMessages();
        GameObject* con = w.createObject("Console");
        GameObject* panel = w.createObject("Panel", &con->transform());
        Text* text = w.createObject("Text", &panel->transform())->addComponent<Text>();
        con->addComponent<StringDataBase>();
        console = con->addComponent<ConsoleMsg>();
        console->console_Panel = panel;
        console->console_msg = text;
        recorder = w.createObject("Recorder")->addComponent<ModeRecorder>();
    }
    void TearDown() override {
        WeaponControl::current = nullptr;
        TargetCount::currentTargetCount = nullptr;
    }

    Canvas* canvas(const std::string& name) {
        return w.createObject(name)->addComponent<Canvas>();
    }

    /// The career, created with the scene's starting record.
    GameProgress& makeCareer(int version = 17, int money = 100) {
        GameObject* g = w.createObject("GameProgress");
        g->setActive(false);
        gp = g->addComponent<GameProgress>();
        gp->initialRecord = {version, money};
        gp->resultsCanvas = canvas("Results");
        gp->levelCanvas = canvas("Levels");
        gp->weaponsCanvas = canvas("Weapons");
        gp->inspectCanvas = canvas("Inspect");
        g->setActive(true);
        return *gp;
    }

    /// An arsenal holding a raised weapon with `rounds` in it and `reserve` more (own counts).
    WeaponFPS& makeArsenal(int rounds = 10, int reserve = 20, int magazine = 10) {
        GameObject* a = w.createObject("WeaponControl");
        wc = a->addComponent<WeaponControl>();
        WeaponControl::current = wc;
        GameObject* g = w.createObject("weapon");
        g->setActive(false);
        wep = g->addComponent<WeaponFPS>();
        wep->useControl = false;
        wep->useLight = false;
        wep->magazine = magazine;
        wep->ammo = rounds;
        wep->ammoTotal = reserve;
        g->setActive(true);
        wc->currentWeapon = wep;
        wc->currentIndex = 1;
        wc->weaponsString = {"", "101_Pistol"};
        return *wep;
    }

    /// The lane: a counter and a drill at (world, level) that starts when `start` is called.
    DrillScript& makeLane(int world = 1, int level = 1) {
        GameObject* lane = w.createObject("Lane");
        tc = lane->addComponent<TargetCount>();
        tc->active = true;
        GameObject* d = w.createObject("Drill", &lane->transform());
        d->setActive(false);
        drill = d->addComponent<DrillScript>();
        drill->runOnEnable = false;
        drill->world = world;
        drill->level = level;
        drill->targetCount = tc;
        d->setActive(true);
        return *drill;
    }

    /// Runs frames until `pred` holds; false after `seconds`.
    template <class P>
    bool runUntil(P pred, float seconds = 60) {
        return TestWorld::runUntil(pred, static_cast<int>(seconds / kDt));
    }

    struct Figures {
        float points = 0, rawPoints = 0, maxPointRef = 100;
        bool percentageMode = false, bothMode = false, percentageShowOnly = false;
    };
    /// Starts the drill, waits for the shooting phase, books the figures and ends the counter;
    /// true when the run came to its end.
    bool runDrill(const Figures& f) {
        drill->triggerScript();
        if (!runUntil([&] { return drill->isShooting; })) return false;
        TargetCount* c = TargetCount::currentTargetCount;
        if (!c) return false;
        c->points = f.points;
        c->rawPoints = f.rawPoints;
        c->maxPointRef = f.maxPointRef;
        c->percentageMode = f.percentageMode;
        c->bothMode = f.bothMode;
        c->percentageShowOnly = f.percentageShowOnly;
        c->active = false;
        return runUntil([&] { return !drill->isRunning; });
    }

    float cell(int world, int level) const { return gp->gameProgressData.worldLevelScore.at(world, level, 0); }
    bool said(const std::string& part) const { return anyContains(messages, part); }

    World w;
    std::vector<std::string>& messages = playerMessages;
    ConsoleMsg* console = nullptr;
    ModeRecorder* recorder = nullptr;
    GameProgress* gp = nullptr;
    WeaponControl* wc = nullptr;
    WeaponFPS* wep = nullptr;
    TargetCount* tc = nullptr;
    DrillScript* drill = nullptr;
};

}  // namespace tarvex::test
