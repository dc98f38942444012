// Reactions of struck objects: the spin or push a shot gives a body, where a hit effect is
// parented, and the simple mark placer.
#include "ballistics/bullet_hole.h"
#include "ballistics/hit_particles.h"
#include "ballistics/torque_bullet.h"
#include "impact_fixture.h"
#include "range.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

/// A free 1 kg cube of 1 m at the origin, no gravity, no damping, with a TorqueBullet.
struct Cube {
    Range r;
    Rigidbody* rb = nullptr;
    TorqueBullet* torque = nullptr;
    Cube() {
        GameObject* g = r.w.createObject("Cube");
        g->addComponent<BoxCollider>();
        rb = g->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->angularDrag = 0;
        rb->maxAngularVelocity = 100;
        torque = g->addComponent<TorqueBullet>();
        r.frames(1);  // the body exists and the component has found it
    }
};

}  // namespace

TEST(TorqueBullet, AnOffCentreShotSpinsTheBodyByItsMomentum) {
    struct Case {
        float intensity;
        const char* tag;
        float spin;  // rad/s about -y
    } cases[] = {
        // r = (0.5, 0, -0.5), |r| = 0.707; k = |r| × 0.002 kg × 300 m/s / 1 kg = 0.424; I = 1/6
        {1, "WepProjectile", 0.70710678f * 0.6f * 6},
        {2, "WepProjectile", 2 * 0.70710678f * 0.6f * 6},
        {0, "WepProjectile", 0},
        {1, "Untagged", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.intensity << " " << c.tag);
        Cube cube;
        cube.torque->intensityCoef = c.intensity;
        // a shot along +z strikes the right edge of the face towards the shooter
        cube.torque->onCollisionEnter(strike(striker(cube.r.w, 0.002f, c.tag), {0.5f, 0, -0.5f}, {0, 0, 1}, {0, 0, 300}));
        cube.r.frames(1);
        const Vec3 w = cube.rb->angularVelocity();
        EXPECT_NEAR(w.y, -c.spin, 1e-3f);  // the struck side turns away from the shooter
        EXPECT_NEAR(w.x, 0, 1e-4f);
        EXPECT_NEAR(w.z, 0, 1e-4f);
        EXPECT_NEAR(cube.rb->velocity().length(), 0, 1e-5f);  // a spin, no push
    }
}

TEST(TorqueBullet, AShotThroughTheCentreGivesNoSpinACustomPivotGivesAPushAlongTheShot) {
    Cube cube;
    cube.torque->onCollisionEnter(strike(striker(cube.r.w, 0.002f), {0, 0, -0.5f}, {0, 0, 1}, {0, 0, 300}));
    cube.r.frames(1);
    EXPECT_EQ(cube.rb->angularVelocity().length(), 0);

    GameObject* pivot = cube.r.w.createObject("Hinge");
    pivot->transform().localPosition = {0, 0.5f, 0};
    cube.torque->customPivot = pivot;
    // r = (0, -1, -0.5) from the pivot, |r| = 1.118; k = 1.118 × 0.6 = 0.671 N·s at the centre
    cube.torque->onCollisionEnter(strike(striker(cube.r.w, 0.002f), {0, -0.5f, -0.5f}, {0, 0, 1}, {0, 0, 300}));
    cube.r.frames(1);
    EXPECT_NEAR(cube.rb->velocity().z, 1.1180340f * 0.6f, 1e-3f);
    EXPECT_NEAR(cube.rb->velocity().x, 0, 1e-5f);
    EXPECT_NEAR(cube.rb->angularVelocity().length(), 0, 1e-4f);
}

TEST(TorqueBullet, AReallyShotTargetSpinsFurtherWithIt) {
    auto spinAfterShot = [](bool withTorque) {
        Range r;
        GameObject* g = r.w.createObject("Board");
        g->tag = "TargetRicochet";  // the projectile never books anything here
        g->transform().localPosition = {0, 0, 10};
        g->addComponent<BoxCollider>()->size = {1, 1, 0.05f};
        auto* rb = g->addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->maxAngularVelocity = 100;
        auto* t = g->addComponent<TorqueBullet>();
        t->isActive = withTorque;
        Bullet* b = r.shoot({.speed = 400, .mass = 0.01f, .gravity = false}, {0.4f, 0, 0});
        b->ricochetAng = 0;
        r.frames(5);
        return rb->angularVelocity().y;
    };
    const float plain = spinAfterShot(false), pushed = spinAfterShot(true);
    EXPECT_LT(pushed, plain - 0.5f);  // further about -y: the struck right side goes away
}

TEST(TorqueBullet, NothingWithoutABody) {
    Range r;
    GameObject* g = r.w.createObject("Static");
    g->addComponent<BoxCollider>();
    auto* t = g->addComponent<TorqueBullet>();
    r.frames(1);
    EXPECT_FALSE(t->rb);
    t->onCollisionEnter(strike(striker(r.w, 0.002f), {0.5f, 0, -0.5f}, {0, 0, 1}, {0, 0, 300}));  // tolerated
}

TEST(HitParticles, TheEffectGoesOnTheStrikerOrTheGivenParentFacingOutOfTheSurface) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        World w;
        GameObject* plate = w.createObject("Plate");
        GameObject* holder = w.createObject("Effects");
        auto* p = plate->addComponent<HitParticles>();
        p->particlePreFab = Template::load("ballistics/sparks");
        p->parentToHit = mode == 0;
        if (mode == 1) p->parentTo = &holder->transform();
        GameObject* shot = striker(w);
        p->onCollisionEnter(strike(shot, {1, 2, 3}, {0, 0, 1}, {0, 0, 300}));
        p->onCollisionEnter(strike(striker(w, 0.004f, "Untagged"), {1, 2, 3}, {0, 0, 1}, {0, 0, 300}));  // ignored
        std::vector<GameObject*> made;
        for (const auto& o : w.objects())
            if (o->name == "Sparks") made.push_back(o.get());
        ASSERT_EQ(made.size(), 1u);
        Transform* expected = mode == 0 ? &shot->transform() : mode == 1 ? &holder->transform() : nullptr;
        EXPECT_EQ(made[0]->transform().parent(), expected);
        EXPECT_NEAR(distance(made[0]->transform().position(), Vec3{1, 2, 3}), 0, 1e-5f);
        EXPECT_GT(dot(made[0]->transform().forward(), Vec3{0, 0, -1}), 0.9999f);
    }
}

TEST(BulletHole, AnActivePlacerMarksItsOwnObjectAtTheContact) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active);
        World w;
        GameObject* wall = w.createObject("Wall");
        wall->transform().localPosition = {0, 0, 5};
        auto* h = wall->addComponent<BulletHole>();
        h->isActive = active;
        h->impactHole = Template::load(TARVEX_TESTDATA_DIR "/ballistics/hole");
        GameObject* shot = striker(w);  // flying along +z
        h->onCollisionEnter(strike(shot, {0.2f, 0, 4.9f}, {0, 0, 1}, {0, 0, 300}));
        ASSERT_EQ(wall->transform().childCount(), active ? 1 : 0);
        if (!active) continue;
        Transform* m = wall->transform().child(0);
        EXPECT_NEAR(distance(m->position(), Vec3{0.2f, 0, 4.9f - 0.0001f}), 0, 1e-5f);
        EXPECT_GT(dot(m->forward(), Vec3{0, 0, 1}), 0.9999f);
    }
}
