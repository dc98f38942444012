#pragma once
// A headless lane for missiles: a current counter (no target), a ground slab below y = 0, missiles
// built in code with a seeker child, and the engine log kept for the flight diagnostics.
#include <functional>
#include <string>
#include <vector>

#include "missiles/detect_explosion.h"
#include "missiles/missile.h"
#include "missiles/missile_launcher.h"
#include "platform/core/random.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/rigidbody.h"
#include "support/test_world.h"
#include "targets/lane.h"

namespace tarvex::test {

struct MissileWorld : TestWorld {
    Lane lane{""};
    World& w = lane.w;

    MissileWorld() {
        drive(w);
        frameTime = kStep;
        Random::seed(11);
    }

    /// A 200 m square slab whose top is at y = 0.
    GameObject* ground() {
        GameObject* g = w.createObject("Ground");
        g->transform().localPosition = {0, -0.5f, 0};
        g->addComponent<BoxCollider>()->size = {400, 1, 400};
        return g;
    }
    /// A missile at `at` facing `forward`, configured by `setup` before it is enabled (under
    /// `parent` when given, which then may hold a launcher).
    Missile* missile(Vec3 at, Vec3 forward, const std::function<void(Missile&)>& setup = {},
                     Transform* parent = nullptr) {
        GameObject* g = w.createObject("Missile", parent);
        g->setActive(false);
        g->transform().setPosition(at);
        g->transform().setRotation(Quat::lookRotation(forward));
        auto* rb = g->addComponent<Rigidbody>();
        rb->mass = 1;
        rb->useGravity = false;
        rb->drag = 0;
        auto* c = g->addComponent<CapsuleCollider>();
        c->radius = 0.05f;
        c->height = 0.3f;
        auto* m = g->addComponent<Missile>();
        GameObject* seeker = w.createObject("Seeker", &g->transform());
        m->tracker = &seeker->transform();
        m->coll = c;
        m->rigidBody = rb;
        m->reloadMode = Missile::ReloadMode::Manual;
        m->dispersion = 0;
        m->displayConsoleMsg = true;
        if (setup) setup(*m);
        g->setActive(true);
        return m;
    }
    /// A kinematic box with a detector of `type`, tagged "Target".
    GameObject* aircraft(const std::string& name, Vec3 at, Missile::TargetType type = Missile::TargetType::Air) {
        GameObject* g = w.createObject(name);
        g->tag = "Target";
        g->transform().setPosition(at);
        g->addComponent<Rigidbody>()->isKinematic = true;
        g->addComponent<BoxCollider>()->size = {2, 1, 2};
        g->addComponent<DetectExplosion>()->targetType = type;
        return g;
    }
    void steps(int n) { frames(n); }  // one physics step per frame
};

}  // namespace tarvex::test
