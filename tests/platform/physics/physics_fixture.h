#pragma once
// A tiny world for physics tests: ground, helpers to add bodies and to step.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/physics_world.h"

namespace tarvex::physics::testing {

constexpr float kDt = 0.02f;

struct PhysicsFixture : ::testing::Test {
    PhysicsWorld world;

    /// A static box whose top face is at y = 0, 200 m square.
    Collider* ground(std::uint64_t id = 1, int layer = 0) {
        ColliderDesc d;
        d.shape = ShapeDesc::box({200, 1, 200});
        d.pose.position = {0, -0.5f, 0};
        d.userId = id;
        d.layer = layer;
        return world.createCollider(d);
    }
    Collider* staticBox(Vec3 size, Vec3 pos, std::uint64_t id, Quat rot = {}, bool trigger = false) {
        ColliderDesc d;
        d.shape = ShapeDesc::box(size);
        d.pose = {pos, rot};
        d.userId = id;
        d.isTrigger = trigger;
        return world.createCollider(d);
    }
    RigidBody* ball(Vec3 pos, float radius = 0.5f, float mass = 1, std::uint64_t id = 100) {
        BodyDesc b;
        b.pose.position = pos;
        b.mass = mass;
        b.userId = id;
        b.angularDrag = 0;
        RigidBody* body = world.createBody(b);
        ColliderDesc c;
        c.shape = ShapeDesc::sphere(radius);
        c.userId = id;
        world.createCollider(c, body);
        return body;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }
    /// Events of this step between the colliders with these user ids (either order).
    static std::vector<ContactEvent> between(std::span<const ContactEvent> events, std::uint64_t a, std::uint64_t b) {
        std::vector<ContactEvent> out;
        for (const ContactEvent& e : events) {
            if (e.userIdA == a && e.userIdB == b) out.push_back(e);
            else if (e.userIdA == b && e.userIdB == a) out.push_back(e.flipped());
        }
        return out;
    }
};

}  // namespace tarvex::physics::testing
