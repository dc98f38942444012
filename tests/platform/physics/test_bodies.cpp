// Integration, drag, force modes, explosions, kinematic motion and mass properties.
#include <cmath>

#include "physics_fixture.h"

namespace tarvex::physics::testing {
namespace {

using Bodies = PhysicsFixture;

// With dt = 0.02 and 100 steps the stepped sum gives 9.81 · 0.0004 · 5050 ≈ 19.82 m, while the
// continuous ½·g·t² gives 19.62 m. The tolerance of 0.1 % (about 0.02 m) is tight enough to tell
// the two apart, so changing the order in which velocity and position are updated fails here.
TEST_F(Bodies, FreeFallFollowsSemiImplicitEuler) {
    RigidBody* b = ball({0, 1000, 0});
    // ball() zeroes the angular drag only, and the closed form below has no term for linear drag.
    b->setLinearDrag(0);
    const int n = 100;
    steps(n);
    // v_k = k·g·dt, x_N = Σ v_k·dt = g·dt²·N(N+1)/2
    float predicted = 9.81f * kDt * kDt * n * (n + 1) / 2.0f;
    float fallen = 1000.0f - b->position().y;
    EXPECT_NEAR(fallen, predicted, predicted * 0.001f);
    EXPECT_NEAR(b->velocity().y, -9.81f * kDt * n, 9.81f * kDt * n * 0.001f);
}

// Gravity is replaced before the first step, so no trace of the default pull may show in y. Body a
// gains -2 · 0.02 · 10 = -0.4 m/s along z, and b, which has gravity off, stays at rest.
TEST_F(Bodies, GravityOffAndWorldGravityChange) {
    RigidBody* a = ball({0, 100, 0});
    RigidBody* b = ball({10, 100, 0});
    b->setUseGravity(false);
    world.setGravity({0, 0, -2});
    steps(10);
    EXPECT_NEAR(a->velocity().z, -2 * kDt * 10, 1e-4);
    EXPECT_NEAR(a->velocity().y, 0, 1e-6);
    EXPECT_NEAR(length(b->velocity()), 0, 1e-6);
}

// Drag has to follow the exact exponential, not the linear factor 1 - drag·dt. At drag 10 over 10
// steps, exp(-2) leaves 1.353 m/s of the 10, but 0.8 to the tenth would leave 1.074, far outside
// the 0.1 % allowed.
TEST_F(Bodies, LinearDragDecaysExponentially) {
    struct Case { float drag; int n; };
    for (Case c : {Case{0.5f, 50}, Case{2.0f, 25}, Case{10.0f, 10}}) {
        RigidBody* b = ball({0, 100, 0});
        b->setUseGravity(false);
        b->setLinearDrag(c.drag);
        b->setVelocity({10, 0, 0});
        steps(c.n);
        float expected = 10.0f * std::exp(-c.drag * kDt * c.n);
        EXPECT_NEAR(b->velocity().x, expected, expected * 1e-3f) << "drag " << c.drag;
        // The next case puts its ball at the same spot, so this one has to go first or the two
        // would overlap.
        world.destroyBody(b);
    }
}

TEST_F(Bodies, AngularDragDecaysExponentially) {
    RigidBody* b = ball({0, 100, 0});
    b->setUseGravity(false);
    b->setAngularDrag(1.0f);
    b->setAngularVelocity({0, 5, 0});
    // One second at drag 1 leaves 5/e ≈ 1.839 rad/s. Multiplying by 0.98 on each step would end
    // near 1.821, which the tolerance also rejects.
    steps(50);
    EXPECT_NEAR(b->angularVelocity().y, 5.0f * std::exp(-1.0f), 5e-3);
}

TEST_F(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case { ForceMode mode; float expectedDv; };
    const float mass = 4, value = 8;
    // With mass 4 and value 8 the expected changes are 0.04, 0.16, 2 and 8 m/s. Force and Impulse
    // divide by the mass, Force and Acceleration scale with dt, so no two modes can be mixed up
    // unnoticed.
    for (Case c : {Case{ForceMode::Force, value / mass * kDt}, Case{ForceMode::Acceleration, value * kDt},
                   Case{ForceMode::Impulse, value / mass}, Case{ForceMode::VelocityChange, value}}) {
        RigidBody* b = ball({0, 100, 0}, 0.5f, mass);
        b->setUseGravity(false);
        b->addForce({value, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b->velocity().x, c.expectedDv, 1e-4) << int(c.mode);
        steps(1);  // continuous modes last one step only
        EXPECT_NEAR(b->velocity().x, c.expectedDv, 1e-4) << int(c.mode);
        world.destroyBody(b);
    }
}

TEST_F(Bodies, TorqueModesChangeSpinAsDocumented) {
    // solid sphere, r = 0.5, m = 4: I = 0.4·m·r² = 0.4
    struct Case { ForceMode mode; float expected; };
    const float inertia = 0.4f, value = 2;
    // The same pattern as for forces, with the inertia in place of the mass: 0.1, 0.04, 5 and 2
    // rad/s.
    for (Case c : {Case{ForceMode::Force, value / inertia * kDt}, Case{ForceMode::Acceleration, value * kDt},
                   Case{ForceMode::Impulse, value / inertia}, Case{ForceMode::VelocityChange, value}}) {
        RigidBody* b = ball({0, 100, 0}, 0.5f, 4);
        b->setUseGravity(false);
        EXPECT_NEAR(b->inertiaTensor().y, inertia, 1e-4);
        b->addTorque({0, value, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(b->angularVelocity().y, c.expected, 1e-3) << int(c.mode);
        world.destroyBody(b);
    }
}

TEST_F(Bodies, RelativeForceUsesBodyAxes) {
    RigidBody* b = ball({0, 100, 0});
    b->setUseGravity(false);
    b->setRotation(Quat::angleAxisRadians(3.14159265f / 2, {0, 1, 0}));  // body +x points to world -z
    // No step follows, so the velocity change has to be visible as soon as the call returns.
    b->addRelativeForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(b->velocity().z, -1, 1e-5);
    EXPECT_NEAR(b->velocity().x, 0, 1e-5);
}

TEST_F(Bodies, ForceAtPositionAlsoTurns) {
    RigidBody* b = ball({0, 100, 0}, 0.5f, 4);
    b->setUseGravity(false);
    // The push acts at the ball's surface, 0.5 m from its centre along +x. The linear part is the
    // same as for a central push, 1 / 4 = 0.25 m/s, and the lever arm adds a spin of -1.25 rad/s.
    b->addForceAtPosition({0, 0, 1}, {0.5f, 100, 0}, ForceMode::Impulse);
    EXPECT_NEAR(b->velocity().z, 0.25f, 1e-5);
    // r × J = (0.5,0,0) × (0,0,1) = (0,-0.5,0); ω = τ / I
    EXPECT_NEAR(b->angularVelocity().y, -0.5f / 0.4f, 1e-4);
}

TEST_F(Bodies, ExplosionPushesAwayFadesAndLifts) {
    RigidBody* near = ball({2, 100, 0}, 0.5f, 1, 1);
    RigidBody* far = ball({8, 100, 0}, 0.5f, 1, 2);
    for (RigidBody* b : {near, far}) {
        b->setUseGravity(false);
        // The strength fades linearly with the distance to the centre of the ball, not to its
        // surface: at 2 m of a 5 m radius, 10 · 0.6 = 6. Measured to the surface at 1.5 m it would
        // be 7.
        b->addExplosionForce(10, {0, 100, 0}, 5, 0, ForceMode::Impulse);
    }
    EXPECT_NEAR(near->velocity().x, 10 * (1 - 2.0f / 5), 1e-4);
    EXPECT_NEAR(length(far->velocity()), 0, 1e-6);  // beyond the radius

    // This ball shares its place with the near one, which does no harm because the test never
    // steps the world.
    RigidBody* lifted = ball({2, 100, 0}, 0.5f, 1, 3);
    lifted->setUseGravity(false);
    lifted->addExplosionForce(10, {0, 100, 0}, 0, 2, ForceMode::VelocityChange);
    Vec3 v = lifted->velocity();
    EXPECT_NEAR(length(v), 10, 1e-4);  // radius 0: full force
    EXPECT_GT(v.y, 0);
    EXPECT_NEAR(v.y / v.x, 1.0f, 1e-4);  // centre lowered by 2 m at 2 m distance: 45°
}

TEST_F(Bodies, KinematicBodyIsMovedByPoseAndPushes) {
    ground();
    BodyDesc kd;
    kd.isKinematic = true;
    kd.pose.position = {-3, 0.5f, 0};
    RigidBody* pusher = world.createBody(kd);
    ColliderDesc box;
    box.shape = ShapeDesc::box({1, 1, 1});
    box.userId = 7;
    world.createCollider(box, pusher);
    RigidBody* b = ball({0, 0.5f, 0}, 0.5f, 1, 8);
    steps(20);
    EXPECT_NEAR(pusher->position().y, 0.5f, 1e-6);  // no gravity on a kinematic body
    // Each pose is 0.05 m further on, which is 2.5 m/s. After 50 steps the box centre is at x =
    // -0.5 and its front face at 0, so a ball of radius 0.5 must have its centre near 0.5 or
    // beyond. The check at 0.4 leaves room for slight penetration.
    for (int i = 0; i < 50; ++i) {
        pusher->movePose({{-3 + 0.05f * float(i + 1), 0.5f, 0}, {}});
        world.step(kDt);
    }
    EXPECT_NEAR(pusher->position().x, -0.5f, 1e-5);
    EXPECT_GT(b->position().x, 0.4f);  // pushed along
    EXPECT_NEAR(pusher->velocity().x, 0.05f / kDt, 1e-3);  // the velocity its motion implies
    pusher->addForce({1000, 0, 0}, ForceMode::Impulse);  // ignored
    EXPECT_NEAR(pusher->velocity().x, 0.05f / kDt, 1e-3);
}

TEST_F(Bodies, KinematicToggleKeepsPoseAndStartsAtRest) {
    RigidBody* b = ball({0, 10, 0});
    steps(10);
    // The ball is falling at about 2 m/s by now. That speed must be dropped, not kept aside and
    // given back when the body turns dynamic again.
    b->setKinematic(true);
    Vec3 held = b->position();
    steps(10);
    EXPECT_NEAR(b->position().y, held.y, 1e-5);
    b->setKinematic(false);
    EXPECT_NEAR(length(b->velocity()), 0, 1e-6);
    steps(1);
    EXPECT_LT(b->position().y, held.y);
}

TEST_F(Bodies, MaxAngularVelocityClampsSpin) {
    RigidBody* b = ball({0, 100, 0});
    b->setUseGravity(false);
    // The angular drag from ball() is zero, so the drop from 30 to 7 rad/s can come from this
    // limit alone.
    b->setMaxAngularVelocity(7);
    b->setAngularVelocity({0, 30, 0});
    steps(1);
    EXPECT_NEAR(length(b->angularVelocity()), 7, 1e-3);
}

TEST_F(Bodies, CentreOfMassAndInertiaFromColliders) {
    BodyDesc bd;
    bd.mass = 2;
    bd.useGravity = false;
    bd.pose.position = {0, 50, 0};
    RigidBody* b = world.createBody(bd);
    ColliderDesc c;
    c.shape = ShapeDesc::box({1, 1, 1});
    // The two cubes sit at mirrored offsets, so their shares of the mass centre cancel out. The
    // world is never stepped here: mass centre and inertia must be current as soon as the
    // colliders are attached.
    c.pose.position = {-1, 0, 0};
    world.createCollider(c, b);
    c.pose.position = {1, 0, 0};
    world.createCollider(c, b);
    EXPECT_NEAR(b->centerOfMass().x, 0, 1e-6);
    // two unit cubes of 1 kg at ±1: Ixx = 2·(1/6), Iyy = Izz = 2·(1/6 + 1)
    EXPECT_NEAR(b->inertiaTensor().x, 2.0f / 6, 1e-3);
    EXPECT_NEAR(b->inertiaTensor().y, 2.0f / 6 + 2, 1e-3);
    EXPECT_NEAR(b->position().y, 50, 1e-6);

    b->setCenterOfMass({1, 0, 0});
    EXPECT_NEAR(b->position().x, 0, 1e-5);  // the frame stays; only the mass centre moves
    EXPECT_NEAR(b->worldCenterOfMass().x, 1, 1e-5);
    b->setInertiaTensor({1, 2, 3});
    // Scaling the tensor with the mass, from 2 to 5 kg, would turn the 3 into 7.5.
    b->setMass(5);
    EXPECT_NEAR(b->inertiaTensor().z, 3, 1e-6);  // set by hand: kept
}

TEST_F(Bodies, SleepingBodyWakesOnForce) {
    ground();
    RigidBody* b = ball({0, 0.5f, 0});
    // Four seconds at rest are enough for the body to fall asleep.
    steps(200);
    EXPECT_TRUE(b->isSleeping());
    // The wake-up must come with the call itself, before any step. The step after it then lifts
    // the ball by nearly 10 · 0.02 = 0.2 m, to about 0.7.
    b->addForce({0, 10, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(b->isSleeping());
    steps(1);
    EXPECT_GT(b->position().y, 0.6f);
}

TEST_F(Bodies, BadInputIsRefused) {
    RigidBody* b = ball({0, 10, 0});
    // Non-finite values must leave the body's state as it was. A single NaN that got in would
    // spread to the position, which is checked after a valid step.
    b->setVelocity({NAN, 0, 0});
    b->addForce({INFINITY, 0, 0});
    b->setPose({{NAN, 0, 0}, {}});
    b->setMass(-5);
    EXPECT_GT(b->mass(), 0);
    // A negative or NaN time step must change nothing, and the world must still take a normal step
    // afterwards.
    world.step(-1);
    world.step(NAN);
    world.step(kDt);
    EXPECT_TRUE(isFinite(b->position()));
    EXPECT_NEAR(b->position().x, 0, 1e-6);
    // createCollider answers null for a descriptor it refuses. Here the box has no height, and in
    // the next call the shape is fine but the layer, 40, is out of range.
    EXPECT_EQ(world.createCollider(ColliderDesc{ShapeDesc::box({1, 0, 1}), {}, false, 0, 0, 0.6f, 0}), nullptr);
    EXPECT_EQ(world.createCollider(ColliderDesc{ShapeDesc::sphere(1), {}, false, 0, 40, 0.6f, 0}), nullptr);
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 2 points past the end of the two vertices.
    mesh->indices = {0, 1, 2};
    EXPECT_EQ(world.createCollider(ColliderDesc{ShapeDesc::triangleMesh(mesh), {}, false, 0, 0, 0.6f, 0}), nullptr);
}

}  // namespace
}  // namespace tarvex::physics::testing
