// One step of 1,000 fast continuous-detection bullets over a range with steel targets: Bullet on
// its own (the baseline) against the same scene through PhysicsWorld with contact gathering and
// the swept test included.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/physics_world.h"

namespace {

// At 880 to 920 m/s a bullet covers 17.6 to 18.4 m in one step, far more than a plate's 5 mm, so
// testing overlap only at the end of a step would let it pass through.
constexpr float kDt = 0.02f;
constexpr int kStepsPerVolley = 25;  // 450 m of flight, then the bullets are fired again
// Plates stand every 20 m from z = 50 to z = 510 and cycle through six x positions: plate 7 is at
// x = -3, z = 190.
constexpr int kTargets = 24;
constexpr float kRadius = 0.002f;
constexpr float kMass = 0.01f;

struct Shot {
    float x, y, vx, vy, vz;
};

/// The same volley for both: a spread of muzzles and slightly different directions.
std::vector<Shot> volley(int n) {
    std::vector<Shot> shots;
    unsigned seed = 12345;
    auto rnd = [&seed] {
        // Unsigned overflow wraps, so the fixed seed gives the same sequence in both scenes; bits
        // 8 to 23 divided by 65535 give 0 to 1, both ends included.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < n; ++i) {
        // A braced list is evaluated left to right, so each field gets a fixed draw; a draw of 0.5
        // makes x 0 and vz 900.
        shots.push_back({-5 + 10 * rnd(), 1 + 2 * rnd(), -4 + 8 * rnd(), -1 + 3 * rnd(), 880 + 40 * rnd()});
    }
    return shots;
}

/// Target i: a 1 m × 1 m × 5 mm plate.
void targetPose(int i, float* x, float* y, float* z) {
    *x = -5 + 10.0f * static_cast<float>(i % 6) / 5.0f;
    *y = 1.5f;
    *z = 50.0f + 20.0f * static_cast<float>(i);
}

// Members are constructed in declaration order and world takes the addresses of the four above it,
// so they must stay ahead of it.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape sphere{kRadius};
    // Bullet boxes take half extents; LayerScene passes twice these numbers for the same plate and
    // ground.
    btBoxShape plate{btVector3(0.5f, 0.5f, 0.0025f)};
    btBoxShape groundShape{btVector3(100, 0.5f, 400)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<Shot> shots;

    explicit BareScene(int n) : shots(volley(n)) {
        world.setGravity(btVector3(0, -9.81f, 0));
        auto addStatic = [this](btCollisionShape* s, btVector3 at) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(s);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            // Statics collide with everything except other statics, which keeps plate and ground
            // pairs out of the broadphase's work.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            statics.push_back(std::move(o));
        };
        addStatic(&groundShape, btVector3(0, -0.5f, 200));
        for (int i = 0; i < kTargets; ++i) {
            float x, y, z;
            targetPose(i, &x, &y, &z);
            addStatic(&plate, btVector3(x, y, z));
        }
        btVector3 inertia;
        sphere.calculateLocalInertia(kMass, inertia);
        for (int i = 0; i < n; ++i) {
            btRigidBody::btRigidBodyConstructionInfo ci(kMass, nullptr, &sphere, inertia);
            auto b = std::make_unique<btRigidBody>(ci);
            // The swept test runs only for motion above this threshold, here 1 mm per step; a
            // threshold of 0 would turn it off.
            b->setCcdMotionThreshold(0.5f * kRadius);
            b->setCcdSweptSphereRadius(0.9f * kRadius);
            b->setSleepingThresholds(0.05f, 0.05f);
            world.addRigidBody(b.get());
            bodies.push_back(std::move(b));
        }
        fire();
    }
    void fire() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const Shot& s = shots[i];
            btTransform t(btQuaternion::getIdentity(), btVector3(s.x, s.y, 0));
            btRigidBody* b = bodies[i].get();
            b->setWorldTransform(t);
            // setWorldTransform leaves the interpolation transform alone, so it is moved too;
            // otherwise it would still hold the end of the last flight.
            b->setInterpolationWorldTransform(t);
            b->setLinearVelocity(btVector3(s.vx, s.vy, s.vz));
            b->setAngularVelocity(btVector3(0, 0, 0));
            // A body that has gone to sleep would ignore its new velocity, so it is woken by
            // force.
            b->activate(true);
        }
    }
    // Zero substeps selects Bullet's variable step: each call simulates exactly one step of kDt,
    // with no time carried over.
    void step() { world.stepSimulation(kDt, 0, kDt); }
};

struct LayerScene {
    tarvex::physics::PhysicsWorld world;
    std::vector<tarvex::physics::RigidBody*> bodies;
    std::vector<Shot> shots;

    explicit LayerScene(int n) : shots(volley(n)) {
        using namespace tarvex::physics;
        ColliderDesc g;
        g.shape = ShapeDesc::box({200, 1, 800});
        g.pose.position = {0, -0.5f, 200};
        // Ids stay in separate ranges: ground 1, plates 10 to 33, bullets from 1000, with each
        // bullet's collider sharing its body's id.
        g.userId = 1;
        world.createCollider(g);
        for (int i = 0; i < kTargets; ++i) {
            ColliderDesc c;
            c.shape = ShapeDesc::box({1, 1, 0.005f});
            targetPose(i, &c.pose.position.x, &c.pose.position.y, &c.pose.position.z);
            c.userId = 10 + static_cast<std::uint64_t>(i);
            world.createCollider(c);
        }
        for (int i = 0; i < n; ++i) {
            BodyDesc b;
            b.mass = kMass;
            b.collisionDetection = CollisionDetection::Continuous;
            b.userId = 1000 + static_cast<std::uint64_t>(i);
            RigidBody* body = world.createBody(b);
            ColliderDesc c;
            c.shape = ShapeDesc::sphere(kRadius);
            c.userId = b.userId;
            world.createCollider(c, body);
            bodies.push_back(body);
        }
        fire();
    }
    void fire() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const Shot& s = shots[i];
            bodies[i]->setPose({{s.x, s.y, 0}, {}});
            bodies[i]->setVelocity({s.vx, s.vy, s.vz});
            bodies[i]->setAngularVelocity({});
        }
    }
    void step() {
        world.step(kDt);
        // Using the event count keeps the compiler from discarding the read.
        benchmark::DoNotOptimize(world.contactEvents().size());
    }
};

// Scene needs a constructor taking the bullet count, plus step() and fire(). Building the scene,
// which fires the first volley, falls outside the timed loop.
template <class Scene>
void runSteps(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    int step = 0;
    std::size_t events = 0;
    for (auto _ : state) {
        scene.step();
        // After 25 steps the bullets are sent back to the muzzles with the clock paused, so
        // resetting them is not counted as step time.
        if (++step == kStepsPerVolley) {
            state.PauseTiming();
            scene.fire();
            step = 0;
            state.ResumeTiming();
        }
    }
    (void)events;
    // An item is one bullet moved one step: with 1,000 bullets, a 500 µs step reads as 2 million
    // items per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareBulletStep(benchmark::State& state) { runSteps<BareScene>(state); }
void BM_PhysicsLayerStep(benchmark::State& state) { runSteps<LayerScene>(state); }

BENCHMARK(BM_BareBulletStep)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsLayerStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
