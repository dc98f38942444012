// Flight: the integrator's drop, wind, the real-ballistics spread, the drift bound, expiry, tracers.
#include <cmath>

#include "platform/core/random.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_voice.h"
#include "range.h"
#include "weapons/weapon_control.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

/// Makes `wc` the live arsenal for the test's lifetime.
struct ArsenalScope {
    explicit ArsenalScope(WeaponControl* wc) { WeaponControl::current = wc; }
    ~ArsenalScope() { WeaponControl::current = nullptr; }
};

}  // namespace

TEST(BulletFlight, CasualDropFollowsTheSemiImplicitEulerStep) {
    for (int n : {5, 25, 60}) {
        SCOPED_TRACE(n);
        Range r;
        Bullet* b = r.shoot({.speed = 300}, {0, 100, 0});
        r.frames(n);
        const double drop = 100.0 - b->transform().position().y;
        const double dt = kStep;
        const double euler = kG * dt * dt * n * (n + 1) / 2;  // v_k = -g k dt, summed over the steps
        const double t = n * dt;
        const double exact = kG * t * t / 2;
        EXPECT_NEAR(drop, euler, euler * 0.001);
        EXPECT_LE(std::fabs(drop - exact) / exact, 1.0 / n + 0.001);
        EXPECT_FLOAT_EQ(b->transform().position().x, 0);  // casual: no drift at all
        // the nose follows the flight path
        Vec3 v = b->bulletRB->velocity();
        EXPECT_GT(dot(b->transform().forward(), v.normalized()), 0.99999f);
        // the path is summed at the start of each step, up to where the last step began
        const float chord = distance(b->currentPosition, Vec3{0, 100, 0});
        EXPECT_GE(b->flightDistance, chord - 0.001f);  // the arc is a little longer than its chord
        EXPECT_NEAR(b->flightDistance, chord, chord * 1e-4f);
    }
}

TEST(BulletFlight, WindPushesDownwindAndNothingWithoutADirection) {
    struct Case {
        const char* name;
        Vec3 dir;
        bool useWind;
        bool fromArsenal;
        float expectX;  // sign and size, in units of the unit-direction drift
    };
    const Case cases[] = {
        {"downwind +x", {1, 0, 0}, true, false, 1},
        {"long direction -x", {-3, 0, 0}, true, false, -1},
        {"zero direction", {0, 0, 0}, true, false, 0},
        {"wind off", {1, 0, 0}, false, false, 0},
        {"lane wind from the arsenal", {0, 0, 2}, true, true, 0},  // along the flight: no sideways push
        {"lane wind from the arsenal, across", {1, 0, 0}, true, true, 1},
    };
    const float windVel = 10, windDrag = 1e-3f, mass = 0.01f;
    const int n = 25;
    // q stays about 1, so the push is a constant acceleration windVel² windDrag / m under the step
    const double a = windVel * windVel * windDrag / mass;
    const double expected = a * kStep * kStep * n * (n + 1) / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        WeaponControl* wc = r.w.createObject("Arsenal")->addComponent<WeaponControl>();
        wc->realBallistics = false;
        wc->useWind = c.useWind;
        wc->windVel = windVel;
        wc->windDir = c.dir;
        ArsenalScope scope(c.fromArsenal ? wc : nullptr);
        Bullet* b = r.shoot({.speed = 200, .mass = mass, .gravity = false}, {0, 1, 0});
        b->windDrag = windDrag;
        if (!c.fromArsenal) {
            b->useWind = c.useWind;
            b->windVel = windVel;
            b->windDir = c.dir;
        }
        r.frames(n);
        const float x = b->transform().position().x;
        if (c.expectX == 0) EXPECT_FLOAT_EQ(x, 0);
        else EXPECT_NEAR(x, c.expectX * expected, expected * 0.02);
        EXPECT_TRUE(b->casualMode);
    }
}

TEST(BulletFlight, RealBallisticsSpreadsMassSpeedAndDriftRates) {
    Random::seed(7);
    Range r;
    std::vector<Bullet*> shots;
    for (int i = 0; i < 40; ++i) {
        Bullet* b = r.shoot({.speed = 400, .mass = 0.01f, .gravity = false}, {static_cast<float>(i), 1, 0});
        b->casualMode = false;
        b->aCoef = 0;  // no drift force: the speed stays the muzzle speed
        shots.push_back(b);
    }
    r.frames(1);
    float minV = 1e9f, maxV = 0;
    for (Bullet* b : shots) {
        const float v = b->bulletRB->velocity().length();
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
        EXPECT_GE(b->bulletRB->mass, 0.0095f);
        EXPECT_LE(b->bulletRB->mass, 0.0105f);
        EXPECT_GE(std::fabs(b->_wCoef), 47.5f);
        EXPECT_LE(std::fabs(b->_wCoef), 52.5f);
        EXPECT_LE(std::fabs(b->fCoef), 6.28f);
        EXPECT_FLOAT_EQ(b->initVelSquare, 400 * 400);  // without the spread
    }
    EXPECT_GE(minV, 400 * 0.95f - 0.01f);
    EXPECT_LE(maxV, 400 * 1.05f + 0.01f);
    EXPECT_GT(maxV - minV, 5);  // really spread
}

TEST(BulletFlight, DriftGrowsWithDistanceAndWrapsAroundItsBound) {
    Random::seed(3);
    {   // under the bound: the drift ramps in over 10 × effectRange metres
        Range r;
        Bullet* b = r.shoot({.speed = 200, .mass = 0.01f, .gravity = false}, {0, 1, 0});
        b->casualMode = false;
        b->variation = 0;
        b->aCoef = 0.05f;
        b->effectRange = 10;  // full after 100 m, half a second
        float largest = 0;
        for (int i = 0; i < 50; ++i) {
            r.frames(1);
            const float v2 = dot(b->bulletRB->velocity(), b->bulletRB->velocity());
            const float ramp = clamp01(b->flightDistance / 100.001f);
            EXPECT_LE(std::fabs(b->_aCoef), 0.05f * ramp * v2 / (200 * 200) + 1e-6f);
            largest = std::max(largest, std::fabs(b->_aCoef));
        }
        EXPECT_GT(largest, 0.03f);
        EXPECT_NE(b->transform().position().x, 0);  // it did drift
    }
    {   // a drift far beyond the weight wraps around instead of sticking at the bound
        Range r;
        Bullet* b = r.shoot({.speed = 200, .mass = 0.01f, .gravity = false}, {0, 1, 0});
        b->casualMode = false;
        b->aCoef = 1000;
        b->maxG = 1;
        b->effectRange = 0;  // full from the first millimetre
        const float bound = 0.01f * 1 * kG + 0.001f;
        int small = 0;
        for (int i = 0; i < 60; ++i) {
            r.frames(1);
            const float m = b->bulletRB->mass;
            EXPECT_LT(std::fabs(b->_aCoef), m * kG + 0.001f + 1e-6f);
            if (i > 0 && std::fabs(b->_aCoef) < bound / 2) ++small;
        }
        EXPECT_GT(small, 10);  // a clamp would leave nearly every step at the bound
    }
}

TEST(BulletFlight, ExpiresByAgeAndBySpeedAndBooksAMiss) {
    struct Case {
        const char* name;
        float lifeSpam, velSpam, speed, drag;
        float aliveAt, goneAt;  // s; goneAt < 0: still flying at aliveAt
    };
    const Case cases[] = {
        {"age", 0.5f, 0, 300, 0, 0.46f, 0.54f},
        {"no age limit", 0, 0, 300, 0, 5.0f, -1},
        {"slowed by drag below velSpam", 0, 50, 100, 2, 0.32f, 0.38f},  // 100 e^(-2t) = 50 at 0.347 s
        {"muzzle speed below velSpam", 3, 50, 10, 0, 0, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        Bullet* b = r.shoot({.speed = c.speed, .drag = c.drag, .gravity = false}, {0, 1, 0});
        b->lifeSpam = c.lifeSpam;
        b->velSpam = c.velSpam;
        Ref<GameObject> shot = &b->gameObject();
        const long long misses = Bullet::missesBooked;
        if (c.aliveAt > 0) {
            r.frames(static_cast<int>(std::lround(c.aliveAt / kStep)));
            ASSERT_TRUE(shot);
            EXPECT_EQ(Bullet::missesBooked, misses);
        }
        if (c.goneAt < 0) continue;
        r.frames(static_cast<int>(std::lround((c.goneAt - c.aliveAt) / kStep)));
        EXPECT_FALSE(shot);
        EXPECT_EQ(Bullet::missesBooked, misses + 1);
    }
}

namespace {

class TrailRenderer : public Component {};
/// A stand-in sound source: records what the projectile tells it.
class MeshStandIn : public Component {};

}  // namespace

TARVEX_COMPONENT(TrailRenderer);

TEST(BulletFlight, TracersTrailAndRicochetSoundComeOnTime) {
    for (float tracerTime : {0.0f, 0.025f}) {
        SCOPED_TRACE(tracerTime);
        Range r;
        Bullet* b = r.shoot({.speed = 300, .gravity = false}, {0, 1, 0});
        GameObject& g = b->gameObject();
        auto* trail = g.addComponent<TrailRenderer>();
        trail->setEnabled(false);
        auto* mesh = g.addComponent<MeshStandIn>();
        auto* source = g.addComponent<AudioSource>();
        source->playOnAwake = false;
        std::vector<float> whine(44100, 0.2f);
        source->clip = AudioClip::fromSamples("whine", whine, 1, 44100);
        GameObject* tracer = r.w.createObject("Tracer", &g.transform());
        tracer->setActive(false);
        // what the template's creation would have wired: the trail is found by its class name
        b->awake();
        b->tracer = tracer;
        b->meshTracer = mesh;
        b->bulletSource = source;
        b->tracerTime = tracerTime;
        Bullet::showTrail = true;
        r.w.step(0.01f);
        Bullet::showTrail = false;
        EXPECT_EQ(b->trail.get(), trail);
        EXPECT_TRUE(trail->enabled());
        EXPECT_EQ(tracer->activeSelf(), tracerTime == 0);
        EXPECT_FALSE(mesh->enabled());
        r.w.runFrames(2, 0.01f);  // 0.03 s: started at 0.01 s, so the fixed 0.025 s delay runs on
        EXPECT_FALSE(mesh->enabled());
        r.w.step(0.01f);  // 0.04 s
        EXPECT_TRUE(mesh->enabled());
        EXPECT_TRUE(tracer->activeSelf());
        r.w.runFrames(45, 0.01f);  // 0.49 s
        EXPECT_FALSE(source->isPlaying());
        r.w.runFrames(5, 0.01f);  // 0.54 s: the whine has started at 0.5 s
        EXPECT_TRUE(source->isPlaying());
        EXPECT_GE(source->pitch, 0.875f);
        EXPECT_LE(source->pitch, 1.3f);
    }
}

TEST(BulletAuthoring, MassTextAndMuzzleMomentum) {
    Range r;
    Bullet* b = r.shoot({.mass = 0.0097f}, {0, 1, 0});
    b->startVel = 860;
    b->GetFromRBContext();
    EXPECT_EQ(b->massName, "9.7");
    b->massName = " 8 ";
    b->SetToRBContext();
    EXPECT_FLOAT_EQ(b->bulletRB->mass, 0.008f);
    b->CalculateMVContext();
    EXPECT_FLOAT_EQ(b->mvRecoil, 6.88f);
    b->massName = "8 g";  // refused: mass and momentum stay
    b->SetToRBContext();
    b->CalculateMVContext();
    EXPECT_FLOAT_EQ(b->bulletRB->mass, 0.008f);
    EXPECT_FLOAT_EQ(b->mvRecoil, 6.88f);
}
