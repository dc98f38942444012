// Fast projectiles: a 900 m/s bullet moves 18 m per step and must still strike thin targets,
// at any angle, and report where it struck.
#include <cmath>

#include "physics_fixture.h"

namespace tarvex::physics::testing {
namespace {

constexpr float kPi = 3.14159265f;

RigidBody* makeBullet(PhysicsWorld& world, Vec3 pos, Vec3 vel) {
        BodyDesc b;
        b.pose.position = pos;
        b.mass = 0.01f;
        b.userId = 1000;
        b.collisionDetection = CollisionDetection::ContinuousDynamic;
        RigidBody* body = world.createBody(b);
        ColliderDesc c;
        c.shape = ShapeDesc::sphere(0.002f);
        c.userId = 1001;
        world.createCollider(c, body);
        body->setVelocity(vel);
        return body;
}

struct Projectiles : PhysicsFixture {
    RigidBody* bullet(Vec3 pos, Vec3 vel) { return makeBullet(world, pos, vel); }
};

struct Shot {
    const char* target;
    float thickness;   // m
    float distance;    // m along the flight
    float angle;       // degrees between the flight and the target's normal
    float offset;      // m, sideways from the target's centre
    bool gravity;
    bool dynamicTarget;
};

TEST(ProjectileTable, StrikeThinTargetsAtAnyAngleAndReportTheTruePoint) {
    const Shot shots[] = {
        {"paper", 0.001f, 10, 0, 0, true, false},   {"paper", 0.001f, 10, 45, 0.1f, true, false},
        {"paper", 0.001f, 10, 80, 0, true, false},  {"paper", 0.001f, 25, 60, -0.15f, true, false},
        {"paper", 0.001f, 17.99f, 0, 0, true, false},  // just inside the first step's reach
        {"paper", 0.001f, 18.01f, 0, 0, true, false},  // just past it
        {"steel", 0.005f, 50, 0, 0, true, false},   {"steel", 0.005f, 100, 30, 0.2f, true, false},
        {"steel", 0.005f, 300, 60, 0, true, false}, {"steel", 0.005f, 500, 0, 0, true, false},
        {"steel", 0.005f, 500, 45, 0.3f, true, false}, {"steel", 0.005f, 500, 75, 0, true, false},
        {"steel", 0.005f, 500, 85, 0, false, false},   {"steel", 0.005f, 250, 20, 0, true, true},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(::testing::Message() << s.target << " at " << s.distance << " m, " << s.angle << " deg");
        PhysicsWorld world;  // a fresh world per shot
        const Vec3 muzzle{0, 10, 0};
        const Vec3 vel{0, 0, 900};
        // where the bullet crosses z = distance under semi-implicit Euler, as the world integrates
        Vec3 p = muzzle, v = vel;
        Vec3 g = s.gravity ? Vec3{0, -9.81f, 0} : Vec3{};
        int stepsToArrive = 0;
        while (true) {
            Vec3 nv = v + g * kDt;
            Vec3 np = p + nv * kDt;
            ++stepsToArrive;
            if (np.z >= s.distance) {
                float f = (s.distance - p.z) / (np.z - p.z);
                p = p + (np - p) * f;
                break;
            }
            p = np;
            v = nv;
        }
        Vec3 aim{0, p.y, s.distance};  // where the flight meets the struck face
        Quat rot = Quat::angleAxisRadians(s.angle * kPi / 180, {0, 1, 0});
        Vec3 normal = rotate(rot, {0, 0, -1});  // the struck face looks back at the shooter
        Vec3 right = rotate(rot, {1, 0, 0});
        // the face's centre sits `offset` beside the aim point; the box centre half a thickness behind
        Vec3 c = aim - right * s.offset - normal * (s.thickness / 2);
        RigidBody* targetBody = nullptr;
        if (s.dynamicTarget) {
            BodyDesc bd;
            bd.pose = {c, rot};
            bd.mass = 5;
            bd.useGravity = false;
            targetBody = world.createBody(bd);
            ColliderDesc cd;
            cd.shape = ShapeDesc::box({1, 1, s.thickness});
            cd.userId = 7;
            world.createCollider(cd, targetBody);
        } else {
            ColliderDesc cd;
            cd.shape = ShapeDesc::box({1, 1, s.thickness});
            cd.pose = {c, rot};
            cd.userId = 7;
            world.createCollider(cd);
        }
        RigidBody* b = makeBullet(world, muzzle, vel);
        b->setUseGravity(s.gravity);
        std::optional<ContactEvent> hit;
        int step = 0;
        for (; step < stepsToArrive + 2 && !hit; ++step) {
            world.step(kDt);
            for (const ContactEvent& e : PhysicsFixture::between(world.contactEvents(), 1001, 7)) {
                if (e.phase == ContactPhase::Enter) hit = e;
            }
        }
        ASSERT_TRUE(hit) << "no contact";
        if (targetBody) {  // struck during the step, it has moved on a little since: follow it
            Pose tp = targetBody->pose();
            normal = rotate(tp.rotation, {0, 0, -1});
            aim = aim + (tp.position - c);
        }
        EXPECT_EQ(step, stepsToArrive) << "contact in the step of arrival";
        ASSERT_GE(hit->pointCount, 1);
        EXPECT_TRUE(hit->swept);
        const ContactPoint& cp = hit->points[0];
        // on the struck face, where the flight line meets it
        EXPECT_NEAR(dot(cp.point - aim, normal), 0, 0.001f);
        Vec3 along = (cp.point - aim) - normal * dot(cp.point - aim, normal);
        EXPECT_LT(length(along), 0.001f / std::max(std::cos(s.angle * kPi / 180), 0.1f) + 0.002f);
        EXPECT_GT(dot(cp.normal, normal), std::cos(2 * kPi / 180));
        EXPECT_NEAR(hit->relativeVelocity.z, 900, 1);
        EXPECT_EQ(hit->bodyUserIdA, 1000u);
        // it did not come out behind the target
        world.step(kDt);
        if (targetBody) {
            EXPECT_GT(targetBody->velocity().z, 0.1f);  // the blow moved the target
            Pose tp = targetBody->pose();
            EXPECT_GT(dot(b->position() - tp.position, rotate(tp.rotation, {0, 0, -1})), 0);
        } else {
            EXPECT_GT(dot(b->position() - aim, normal), -0.01f);
        }
    }
}

TEST_F(Projectiles, CrossedTriggerReportsEnter) {
    staticBox({2, 2, 0.01f}, {0, 10, 9}, 8, {}, true);
    bullet({0, 10, 0}, {0, 0, 900});
    world.step(kDt);
    auto es = between(world.triggerEvents(), 1001, 8);
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(es[0].phase, ContactPhase::Enter);
    EXPECT_TRUE(es[0].swept);
    EXPECT_NEAR(es[0].points[0].point.z, 9 - 0.005f, 0.002f);
    world.step(kDt);
    es = between(world.triggerEvents(), 1001, 8);
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(es[0].phase, ContactPhase::Exit);
}

TEST_F(Projectiles, DiscreteBulletPassesThroughWhereContinuousStops) {
    staticBox({1, 1, 0.005f}, {0, 10, 100}, 7);
    RigidBody* b = bullet({0, 10, 0}, {0, 0, 900});
    b->setUseGravity(false);
    b->setCollisionDetection(CollisionDetection::Discrete);
    steps(8);
    EXPECT_GT(b->position().z, 120);
}

}  // namespace
}  // namespace tarvex::physics::testing
