// Missile flight: life span and range, fuzes, lost targets, lead, the turn rate, and what a blast
// does to the ground, a zone and an explosion detector.
#include <algorithm>
#include <cmath>

#include "missile_world.h"
#include "platform/core/game_object.h"
#include "targets/target_plate.h"

using namespace tarvex;
using namespace tarvex::test;
using Mode = Missile::MissileMode;

namespace {

constexpr Vec3 kUp{0, 20, 0};  // launch point, well above the ground

}  // namespace

// Each case flies one missile in open air and says at which step it must have exploded, and what the
// engine log says about it.
TEST(MissileFlight, EachWayOfEndingAFlight) {
    struct Case {
        const char* what;
        std::function<void(Missile&)> setup;
        Vec3 aim;          // laser spot or target position, relative to the launch point
        bool withTarget;   // homing: a target object at `aim`
        int notBefore, by; // steps (0.02 s)
        const char* line;
    };
    const Case cases[] = {
        {"life span 1 s", [](Missile& m) { m.lifeSpan = 1; }, {}, false, 49, 51, ": Exploded - Life Span"},
        {"range 30 m", [](Missile& m) { m.maxRange = 30; m.launchSpeed = 100; }, {}, false, 14, 17,
         ": Exploded - Life Span"},
        {"laser without fuze flies through its spot", [](Missile& m) { m.mode = Mode::Laser; m.proximityFuze = 0;
             m.lifeSpan = 1; m.launchSpeed = 50; }, {0, 0, 10}, false, 49, 51, ": Exploded - Life Span"},
        {"laser fuze at its spot", [](Missile& m) { m.mode = Mode::Laser; m.proximityFuze = 1; m.launchSpeed = 50; },
         {0, 0, 10}, false, 9, 12, ": Exploded - Proximity Fuze."},
        {"homing without target: 1 s after activation", [](Missile& m) { m.mode = Mode::Homing; m.launchSpeed = 20; },
         {}, false, 50, 53, ": Auto Exploded after Losing Track."},
        {"homing target leaving the cone inside the blast radius", [](Missile& m) { m.mode = Mode::Homing;
             m.launchSpeed = 20; m.expRadius = 10; m.proximityFuze = 0; }, {8, 0, 1}, true, 1, 3,
         ": Exploded just before losing track!"},
        {"homing target leaving the cone farther out", [](Missile& m) { m.mode = Mode::Homing; m.launchSpeed = 20;
             m.expRadius = 10; }, {40, 0, 5}, true, 50, 54, ": Auto Exploded after Losing Track."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissileWorld t;
        Missile* m = t.missile(kUp, Vec3::forward(), c.setup);
        if (c.withTarget) m->target = &t.aircraft("Target", kUp + c.aim)->transform();
        m->launch();
        if (m->mode == Mode::Laser) m->targetPos = kUp + c.aim;
        int step = 0;
        while (!m->isExploded && step < 200) {
            t.steps(1);
            ++step;
        }
        EXPECT_GE(step, c.notBefore);
        EXPECT_LE(step, c.by);
        EXPECT_TRUE(t.logged(std::string("Missile") + c.line)) << (t.log.empty() ? "" : t.log.back());
        if (c.withTarget && std::string(c.line) == ": Auto Exploded after Losing Track.") {
            EXPECT_TRUE(t.logged("Missile: Lost Track!"));
        }
    }
}

TEST(MissileFlight, HomingWithoutLeadMeasuresNoTargetSpeed) {
    for (float lead : {0.0f, 10.0f}) {
        SCOPED_TRACE(lead);
        MissileWorld t;
        Missile* m = t.missile(kUp, Vec3::forward(), [lead](Missile& x) {
            x.mode = Mode::Homing;
            x.targetLead = lead;
            x.launchSpeed = 30;
            x.lifeSpan = 0.5f;
        });
        GameObject* a = t.aircraft("Mover", kUp + Vec3{0, 0, 200});
        m->target = &a->transform();
        m->launch();
        for (int i = 0; i < 10; ++i) {
            a->transform().setPosition(a->transform().position() + Vec3{0.2f, 0, 0});  // 10 m/s sideways
            t.steps(1);
        }
        if (lead == 0) {
            EXPECT_EQ(m->targetSpeed, Vec3{});
            EXPECT_NEAR((m->targetPos - a->transform().position()).length(), 0, 1e-3f);
        } else {
            EXPECT_NEAR(m->targetSpeed.x, 10, 0.5f);
            EXPECT_GT(m->targetPos.x - a->transform().position().x, 0.5f);  // aims ahead of it
        }
    }
}

// The spin step sets the angular velocity every step, so steering never builds up: the nose turns
// at mass × maneuverability rad/s however long the seeker stays deflected.
TEST(MissileFlight, AGuidedMissileTurnsAtMassTimesManeuverability) {
    for (float mass : {1.0f, 2.0f}) {
        SCOPED_TRACE(mass);
        MissileWorld t;
        Missile* m = t.missile(kUp, Vec3::forward(), [mass](Missile& x) {
            x.mode = Mode::Laser;
            x.launchSpeed = 20;
            x.thrust = 0;
            x.gimbalAngle = 180;
            x.proximityFuze = 0;
            x.maneuverability = 0.5f;
            x.rigidBody->mass = mass;
        });
        m->launch();
        m->targetPos = kUp + Vec3{1000, 0, 0};  // far to the right: the seeker stays deflected
        t.steps(3);
        const Vec3 f0 = m->transform().forward();
        t.steps(20);  // 0.4 s
        const Vec3 f1 = m->transform().forward();
        // each seeker axis is clamped on its own: the rate lies between the limit and √2 times it
        // as the rolling missile sees the spot on one axis or on both
        const float rate = Missile::angleBetween(f0, f1) * 3.14159265f / 180 / 0.4f;
        EXPECT_GT(rate, mass * 0.5f * 0.95f);
        EXPECT_LT(rate, mass * 0.5f * 1.45f);
        EXPECT_GT(f1.x, f0.x);  // towards the spot
        EXPECT_NEAR(m->rigidBody->velocity().length(), 20, 0.5f);
        EXPECT_GT(dot(m->rigidBody->velocity().normalized(), f1), 0.999f);  // velocity along the nose
    }
}

TEST(MissileFlight, AHomingMissileHitsATargetCrossingItsPath) {
    MissileWorld t;
    Missile* m = t.missile(kUp, Vec3::forward(), [](Missile& x) {
        x.mode = Mode::Homing;
        x.maneuverability = 3;
        x.launchSpeed = 20;
        x.proximityFuze = 2;
        x.expRadius = 6;
    });
    GameObject* a = t.aircraft("Mig", kUp + Vec3{-20, 5, 150});
    m->target = &a->transform();
    m->launch();
    float closest = 1e9f;
    for (int i = 0; i < 250 && !m->isExploded; ++i) {
        a->transform().setPosition(a->transform().position() + Vec3{0.6f, 0, 0});  // 30 m/s across
        t.steps(1);
        closest = std::min(closest, (m->transform().position() - a->transform().position()).length());
    }
    ASSERT_TRUE(m->isExploded);
    EXPECT_LT(closest, 6);
}

// ---- blasts --------------------------------------------------------------------------------------

TEST(MissileBlast, TheGroundBooksOneMissAndTheBlastPushesBodies) {
    MissileWorld t;
    t.ground();
    GameObject* box = t.w.createObject("Crate");
    box->transform().setPosition({3, 0.5f, 5});
    auto* rb = box->addComponent<Rigidbody>();
    box->addComponent<BoxCollider>();
    Missile* m = t.missile({0, 3, 0}, Vec3{0, -0.5f, 1}.normalized(), [](Missile& x) { x.launchSpeed = 20; });
    m->launch();
    for (int i = 0; i < 60 && !m->isExploded; ++i) t.steps(1);
    ASSERT_TRUE(m->isExploded);
    EXPECT_FALSE(m->gameObject().activeSelf());
    EXPECT_EQ(t.lane.counter->missesBooked(), 2);  // the ground and the crate: neither is a zone
    EXPECT_GT(rb->velocity().length(), 0.1f);
    // Manual: back into the slot (none here) as a ready missile, still inactive
    t.steps(2);
    EXPECT_FALSE(m->isExploded);
    EXPECT_FALSE(m->rocketIsOn);
}

TEST(MissileBlast, AKnockDownPlateFallsAndIsNoMiss) {
    MissileWorld t;
    t.ground();
    GameObject* rig = t.w.instantiate(Template::load("targets/knockdown_plate"), {0, 0, 8}, Quat::identity());
    ASSERT_NE(rig, nullptr);
    auto* plate = rig->getComponentInChildren<TargetPlate>();
    ASSERT_NE(plate, nullptr);
    t.steps(20);
    ASSERT_TRUE(plate->isActive);
    const int before = t.lane.counter->missesBooked();
    // into the ground just short of the plate: ground, stand and plate are all in the blast
    Missile* m = t.missile({0, 2, 0}, Vec3{0, -2, 7.5f}.normalized(), [](Missile& x) { x.launchSpeed = 20; });
    m->launch();
    for (int i = 0; i < 60 && !m->isExploded; ++i) t.steps(1);
    ASSERT_TRUE(m->isExploded);
    t.steps(5);
    EXPECT_FALSE(plate->isActive) << "the plate goes down";
    // only what is neither a zone nor a plate books a miss: the ground and the plate's stand
    EXPECT_EQ(t.lane.counter->missesBooked() - before, 2);
}

TEST(MissileBlast, WithoutForceTheBlastShowsItsEffectAndBooksNothing) {
    MissileWorld t;
    t.ground();
    Missile* m = t.missile({0, 1, 0}, Vec3{0, -1, 1}.normalized(), [](Missile& x) {
        x.launchSpeed = 20;
        x.expForce = 0;
        x.explosionPrefab = Template::load("missiles/explosion");
    });
    m->launch();
    for (int i = 0; i < 60 && !m->isExploded; ++i) t.steps(1);
    ASSERT_TRUE(m->isExploded);
    EXPECT_EQ(t.lane.counter->missesBooked(), 0);
    EXPECT_NE(t.w.find("Explosion"), nullptr);
}

// An aircraft as the lane builds it: detector, zone that only blasts score, and a wreck that takes
// its place.
TEST(MissileBlast, AnAircraftScoresOnceWithoutAMissAndLeavesItsWreckInPlace) {
    MissileWorld t;
    GameObject* a = t.aircraft("Mig", {0, 20, 30});
    auto* zone = a->addComponent<TargetHit>();
    zone->exploOnlyMode = true;
    zone->disableOnHits = 1;
    zone->hits = 1;
    zone->points = 5;
    zone->showMsg = false;
    zone->targetCount = t.lane.counter;
    GameObject* wreck = t.w.createObject("Wreck", &a->transform());
    wreck->setActive(false);
    auto* d = a->getComponent<DetectExplosion>();
    d->disableObjs = {a};
    d->enableObjs = {wreck};
    d->swapParents = &wreck->transform();
    d->sendHit = true;  // a second path to the zone: it still scores once
    d->targetHit = zone;
    Missile* m = t.missile({0, 20, 0}, Vec3::forward(), [](Missile& x) {
        x.mode = Mode::Homing;
        x.launchSpeed = 30;
        x.expRadius = 5;
    });
    m->target = &a->transform();
    const Vec3 where = a->transform().position();
    m->launch();
    for (int i = 0; i < 100 && !m->isExploded; ++i) t.steps(1);
    ASSERT_TRUE(m->isExploded);
    t.steps(3);
    EXPECT_FLOAT_EQ(t.lane.counter->rawPoints, 5);
    EXPECT_EQ(t.lane.counter->hitsBooked(), 1);
    EXPECT_EQ(t.lane.counter->missesBooked(), 0);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(wreck->activeInHierarchy());
    EXPECT_EQ(wreck->transform().parent(), nullptr);
    EXPECT_EQ(a->transform().parent(), &wreck->transform());
    EXPECT_NEAR((wreck->transform().position() - where).length(), 0, 1e-3f);
}

TEST(DetectExplosion, TriggerRunsTheReactionWithoutItsMessageAndTypesMatch) {
    using T = Missile::TargetType;
    EXPECT_TRUE(DetectExplosion::Matches(T::Air, T::Air));
    EXPECT_TRUE(DetectExplosion::Matches(T::All, T::Land));
    EXPECT_TRUE(DetectExplosion::Matches(T::Air, T::All));
    EXPECT_FALSE(DetectExplosion::Matches(T::Air, T::Land));
    EXPECT_FALSE(DetectExplosion::Matches(T::None, T::All));
    EXPECT_FALSE(DetectExplosion::Matches(T::All, T::None));

    MissileWorld t;
    GameObject* a = t.aircraft("Mig", {0, 20, 30});
    GameObject* lamp = t.w.createObject("Lamp");
    auto* d = a->getComponent<DetectExplosion>();
    d->toggleObjs = {lamp};
    d->sendMsg = true;
    d->stringMsg = "Trigger";  // to a receiver that has no such method: nothing happens
    d->sendMsgTargets = {lamp};
    d->Trigger();
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(d->skipMsg);  // one shot, cleared by the reaction
    d->detectOnly = true;
    d->hitExplosion();
    EXPECT_FALSE(lamp->activeSelf());  // detect only: no reaction
}

// ---- the shipped templates -----------------------------------------------------------------------

TEST(MissileTemplates, EachFliesToWhatItIsAimedAtAndExplodesThere) {
    struct Case {
        const char* path;
        Mode mode;
    };
    for (const Case& c : {Case{"missiles/unguided_missile", Mode::Unguided}, Case{"missiles/laser_missile", Mode::Laser},
                          Case{"missiles/homing_missile", Mode::Homing}, Case{"missiles/homing_rocket", Mode::Homing}}) {
        SCOPED_TRACE(c.path);
        MissileWorld t;
        t.ground();
        GameObject* wall = t.w.createObject("Wall");
        wall->transform().setPosition({0, 20, 150});
        wall->addComponent<BoxCollider>()->size = {60, 40, 1};
        GameObject* a = t.aircraft("Mig", {15, 25, 120});
        GameObject* g = t.w.instantiate(Template::load(c.path), kUp, Quat::identity());
        ASSERT_NE(g, nullptr);
        auto* m = g->getComponent<Missile>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->mode, c.mode);
        EXPECT_TRUE(m->rigidBody && m->coll && m->nozzle);
        EXPECT_EQ(m->tracker.get() != nullptr, c.mode != Mode::Unguided);
        if (m->tracker) {
            EXPECT_NE(m->tracker.get(), &m->transform());
        }
        if (c.mode == Mode::Homing) m->target = &a->transform();
        m->launch();
        Ref<Missile> flying = m;  // the rocket is destroyed after its blast
        Vec3 last = kUp;
        for (int i = 0; i < 300 && flying && !flying->isExploded; ++i) {
            if (c.mode == Mode::Laser) flying->targetPos = {-10, 22, 149.5f};  // the launcher's spot on the wall
            last = flying->transform().position();
            t.steps(1);
        }
        ASSERT_TRUE(!flying || flying->isExploded);
        const Vec3 aim = c.mode == Mode::Homing ? a->transform().position()
                         : c.mode == Mode::Laser ? Vec3{-10, 22, 149.5f} : Vec3{0, 20, 149.5f};
        EXPECT_LT((last - aim).length(), c.mode == Mode::Unguided ? 15.0f : 12.0f);
    }
}
