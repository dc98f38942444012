#pragma once
// A tiny headless range for projectile tests: plates with a contact log, projectiles built in code
// or from the calibre templates, one physics step per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ballistics/bullet.h"
#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"

namespace tarvex::test {

inline constexpr float kStep = 0.02f;  // the engine's physics step: one per frame below
inline constexpr float kG = 9.81f;

/// Records the contacts its object hears about, with the frame they came in.
class HitLog : public Component {
public:
    std::vector<Collision> hits;
    std::vector<long long> frames;
    std::vector<std::string> tags;  ///< the striking object's tag (it may be gone since)
    void onCollisionEnter(const Collision& c) override {
        hits.push_back(c);
        tags.push_back(c.gameObject ? c.gameObject->tag : std::string());
        frames.push_back(time().frameCount());
    }
};

struct Shot {
    float speed = 100;       ///< m/s
    float mass = 0.01f;      ///< kg
    float drag = 0;          ///< 1/s
    bool gravity = true;
    float radius = 0.004f;   ///< m
};

struct Range {
    World w;

    /// A static box (full edge lengths `size`) at `pos`, turned by `rot`, with a contact log.
    HitLog* plate(const std::string& name, const std::string& tag, Vec3 pos, Vec3 size, Quat rot = {}) {
        GameObject* g = w.createObject(name);
        g->tag = tag;
        g->transform().localPosition = pos;
        g->transform().localRotation = rot;
        g->addComponent<BoxCollider>()->size = size;
        return g->addComponent<HitLog>();
    }

    /// A projectile built in code, pointing along `rot`'s forward axis; casual ballistics, no wind,
    /// no drift, no expiry unless the test sets them before the first frame.
    Bullet* shoot(const Shot& s, Vec3 pos, Quat rot = {}) {
        GameObject* g = w.createObject("Shot");
        g->tag = "WepProjectile";
        g->transform().localPosition = pos;
        g->transform().localRotation = rot;
        auto* rb = g->addComponent<Rigidbody>();
        rb->mass = s.mass;
        rb->drag = s.drag;
        rb->useGravity = s.gravity;
        rb->collisionDetectionMode = 1;
        g->addComponent<SphereCollider>()->radius = s.radius;
        auto* b = g->addComponent<Bullet>();
        b->startVel = s.speed;
        b->casualMode = true;
        b->useWind = false;
        b->lifeSpam = 0;
        b->velSpam = 0;
        return b;
    }

    /// A projectile from a calibre template under assets/projectiles.
    Bullet* fire(const std::string& calibre, Vec3 pos, Quat rot = {}) {
        GameObject* g = w.instantiate(Template::load("projectiles/" + calibre), pos, rot);
        return g ? g->getComponent<Bullet>() : nullptr;
    }

    void frames(int n) { w.runFrames(n, kStep); }
};

}  // namespace tarvex::test
