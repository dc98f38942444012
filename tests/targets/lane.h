#pragma once
// A tiny headless lane for the scoring tests: a counter with a target template below it, a console
// and string database whose messages are journaled, straight shots down +z, an optional arsenal
// and a scripted HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ballistics/bullet.h"
#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/rigidbody.h"
#include "targets/target_count.h"
#include "targets/target_hit.h"
#include "targets/target_hud.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex::test {

inline constexpr float kStep = 0.02f;  // one physics step per frame
inline constexpr float kRange = 10;    // m from the muzzle line to the target

/// A HUD that records what the counter shows and runs a countdown the test controls.
class ScriptedHud : public TargetHud {
public:
    std::vector<float> pointsShown;
    bool finalShown = false, timerShown = false, running = false;
    float timeLeft = 0;
    int pauses = 0;
    ScriptedHud() { current = this; }
    ~ScriptedHud() override { if (current == this) current = nullptr; }
    void pointsTarget(float p, bool) override { pointsShown.push_back(p); }
    void showFinal(bool s) override { finalShown = s; }
    void showTargetView(bool) override {}
    void setTimer(float seconds, bool start, bool) override { timeLeft = seconds; running = start; }
    void showTimer(bool a) override { timerShown = a; }
    void pauseTimer(bool) override { running = false; ++pauses; }
    bool hudTimerRunning() const override { return running; }
    float hudTimeLeft() const override { return timeLeft; }
};

struct Lane {
    World w;
    TargetCount* counter = nullptr;
    GameObject* target = nullptr;
    std::vector<std::string> messages;  ///< texts the console reported, in order
    WeaponControl* arsenal = nullptr;
    WeaponFPS* weapon = nullptr;

    /// A lane whose counter is current, with `targetTemplate` (under assets/) 10 m down +z.
    explicit Lane(const std::string& targetTemplate = "targets/paper_bullseye") {
        TargetHit::isLast = false;
        TargetHit::extraHits = 0;
        TargetHit::lastTime = 0;
        TargetHit::lastDisableTime = 0;
        GameObject* text = w.createObject("Text");
        text->addComponent<StringDataBase>();
        text->addComponent<ConsoleMsg>();
        w.addPlayerMessageListener([this](long long, const std::string& t, const std::string&) {
            if (!t.empty()) messages.push_back(t);
        });
        GameObject* lane = w.createObject("Lane");
        counter = lane->addComponent<TargetCount>();
        counter->useMagazine = false;
        if (!targetTemplate.empty())
            target = w.instantiate(Template::load(targetTemplate), {0, 0, kRange}, {}, &lane->transform());
        counter->setCurrentTarget();
        counter->resetPoints(false);
        // without an arsenal the reset leaves the zones alone: they adopt the counter here
        if (target) target->broadcastMessage("resetHit");
        frames(2);
    }
    ~Lane() {
        if (WeaponControl::current == arsenal) WeaponControl::current = nullptr;
        TargetCount::currentTargetCount = nullptr;
    }

    /// An arsenal with `pointsFactor` holding a weapon of `magazine` rounds.
    void equip(float pointsFactor, int magazine = 10) {
        GameObject* g = w.createObject("Arsenal");
        arsenal = g->addComponent<WeaponControl>();
        WeaponControl::current = arsenal;
        arsenal->pointsFactor = pointsFactor;
        GameObject* p = w.createObject("Pistol");
        weapon = p->addComponent<WeaponFPS>();
        weapon->magazine = magazine;
        arsenal->currentWeapon = weapon;
    }

    /// A shot counted by the lane and a projectile at (x, y) flying +z at 400 m/s.
    Bullet* shoot(float x, float y, bool countShot = true) {
        if (countShot) TargetCount::AddShot();
        GameObject* g = w.createObject("Shot");
        g->tag = "WepProjectile";
        g->transform().localPosition = {x, y, 0};
        auto* rb = g->addComponent<Rigidbody>();
        rb->mass = 0.008f;
        rb->drag = 0;
        rb->useGravity = false;
        rb->collisionDetectionMode = 1;
        g->addComponent<SphereCollider>()->radius = 0.0045f;
        auto* b = g->addComponent<Bullet>();
        b->startVel = 400;
        b->casualMode = true;
        b->useWind = false;
        b->lifeSpam = 0;
        b->velSpam = 0;
        b->makeHolePool = false;
        return b;
    }

    TargetHit* zone(const std::string& name) const {
        for (TargetHit* z : target->getComponentsInChildren<TargetHit>(true))
            if (z->gameObject().name == name) return z;
        return nullptr;
    }
    void frames(int n) { w.runFrames(n, kStep); }
    void seconds(float s) { w.runSeconds(s, kStep); }
    bool said(const std::string& text) const {
        for (const auto& m : messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace tarvex::test
