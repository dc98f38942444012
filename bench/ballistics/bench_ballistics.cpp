// One physics step of 100, 1,000 and 10,000 .308 projectiles in flight over a range of steel
// plates, fired from one firing line: the whole engine (world, physics layer, the `Bullet`
// component's wind, drift, heading, expiry and contact rules) against the least work that flies
// the same rounds (each integrated and swept by one ray test, no components).
// Beside them, the template's flight on its G7 drag function against the same template on the
// body's linear drag, at 1,000 rounds.
//
// Both fire a volley, step it 25 times (450 m of flight) and fire again with timing paused. A
// round that strikes a plate ends in both.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ballistics/bullet.h"
#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kStepsPerVolley = 25;
constexpr int kTargets = 24;
// the .308 template's body
constexpr float kRadius = 0.0039f;
constexpr float kMass = 0.0097f;
constexpr float kDrag = 0.62f;
constexpr float kSpeed = 860;

struct Shot {
    float x, y;
    tarvex::Vec3 dir;
};

/// The same volley for both: a spread of muzzles and slightly different directions.
std::vector<Shot> volley(int n) {
    std::vector<Shot> shots;
    unsigned seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < n; ++i) {
        tarvex::Vec3 v{-4 + 8 * rnd(), -1 + 3 * rnd(), 880 + 40 * rnd()};
        shots.push_back({-5 + 10 * rnd(), 1 + 2 * rnd(), v.normalized()});
    }
    return shots;
}

/// Target i: a 0.3 m × 0.3 m × 5 mm plate, so that only a few of each volley strike one.
tarvex::Vec3 targetPosition(int i) {
    return {-5 + 10.0f * static_cast<float>(i % 6) / 5.0f, 1.5f, 50.0f + 20.0f * static_cast<float>(i)};
}

/// The minimal work for the same flight: each round integrated as the physics library does it
/// (v += g·dt, drag, x += v·dt) and swept by one ray test against the plates; a round that strikes
/// one ends there.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    btBoxShape plate{btVector3(0.15f, 0.15f, 0.0025f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<Shot> shots;
    std::vector<btVector3> position, velocity;
    std::vector<char> flying;
    btScalar dragPerStep = btPow(btScalar(1) - (1 - std::exp(-kDrag)), kDt);

    explicit BareScene(int n)
        : shots(volley(n)), position(static_cast<std::size_t>(n)), velocity(static_cast<std::size_t>(n)),
          flying(static_cast<std::size_t>(n)) {
        for (int i = 0; i < kTargets; ++i) {
            tarvex::Vec3 p = targetPosition(i);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&plate);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(o.get());
            statics.push_back(std::move(o));
        }
        world.updateAabbs();
        fire();
    }
    void fire() {
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const Shot& s = shots[i];
            position[i] = btVector3(s.x, s.y, 0);
            velocity[i] = btVector3(s.dir.x, s.dir.y, s.dir.z) * kSpeed;
            flying[i] = 1;
        }
    }
    void step() {
        const btVector3 g(0, -9.81f, 0);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            if (!flying[i]) continue;
            velocity[i] = (velocity[i] + g * kDt) * dragPerStep;
            btVector3 to = position[i] + velocity[i] * kDt;
            btCollisionWorld::ClosestRayResultCallback hit(position[i], to);
            world.rayTest(position[i], to, hit);
            if (hit.hasHit()) {
                position[i] = hit.m_hitPointWorld;
                flying[i] = 0;
            } else {
                position[i] = to;
            }
        }
    }
    std::size_t inFlight() const {
        std::size_t n = 0;
        for (char f : flying) n += f ? 1 : 0;
        return n;
    }
};

/// The .308 template as shipped (drag function) or, with `linearDrag`, on the body's linear drag.
template <bool linearDrag>
struct ProjectileSceneOf {
    tarvex::World world;
    tarvex::Template projectile = tarvex::Template::load("projectiles/bullet_308");
    std::vector<tarvex::Ref<tarvex::GameObject>> live;
    std::vector<Shot> shots;

    explicit ProjectileSceneOf(int n) : shots(volley(n)) {
        using namespace tarvex;
        for (int i = 0; i < kTargets; ++i) {
            GameObject* t = world.createObject("Plate");
            t->tag = "Target";
            t->transform().localPosition = targetPosition(i);
            t->addComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.005f};
        }
        fire();
    }
    void fire() {
        using namespace tarvex;
        for (auto& r : live)
            if (GameObject* g = r.get()) world.destroy(g);
        live.clear();
        for (const Shot& s : shots) {
            GameObject* g = world.instantiate(projectile, {s.x, s.y, 0}, Quat::lookRotation(s.dir));
            if (linearDrag)
                if (Bullet* b = g->getComponent<Bullet>()) b->dragModel.clear();
            live.emplace_back(g);
        }
        world.step(0);  // first run of the new projectiles and removal of the old ones, untimed
        world.system<PhysicsSystem>().realize();
    }
    void step() { world.step(kDt); }
    std::size_t inFlight() const {
        std::size_t n = 0;
        for (auto& r : live) n += r ? 1 : 0;
        return n;
    }
};

template <class Scene>
void runSteps(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    int step = 0;
    double flying = 0, volleys = 0;
    for (auto _ : state) {
        scene.step();
        if (++step == kStepsPerVolley) {
            state.PauseTiming();
            flying += static_cast<double>(scene.inFlight());
            volleys += 1;
            scene.fire();
            step = 0;
            state.ResumeTiming();
        }
    }
    if (volleys > 0) state.counters["inFlightAtVolleyEnd"] = flying / volleys;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareBulletStep(benchmark::State& state) { runSteps<BareScene>(state); }
void BM_ProjectileStep(benchmark::State& state) { runSteps<ProjectileSceneOf<true>>(state); }
void BM_DragFunctionStep(benchmark::State& state) { runSteps<ProjectileSceneOf<false>>(state); }

// at least two whole volleys at every size, so the first step of a volley weighs the same in each
BENCHMARK(BM_BareBulletStep)->Arg(100)->Arg(1000)->Arg(10000)->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectileStep)->Arg(100)->Arg(1000)->MinTime(0.5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectileStep)->Arg(10000)->Iterations(2 * kStepsPerVolley)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFunctionStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
