// Hinges: limits, spring, motor and breaking.
#include <cmath>

#include "physics_fixture.h"

namespace tarvex::physics::testing {
namespace {

// The hinge tests share this plate, which stands upright at angle 0. A positive angle tips its top
// towards +z, a negative one towards -z.
struct Hinges : PhysicsFixture {
    /// A 1 m × 1 m × 0.05 m plate of `mass` kg standing on a hinge along x at its bottom edge.
    RigidBody* plate(float mass = 5) {
        BodyDesc bd;
        bd.mass = mass;
        bd.pose.position = {0, 2, 0};
        bd.userId = 500;
        RigidBody* b = world.createBody(bd);
        ColliderDesc c;
        c.shape = ShapeDesc::box({1, 1, 0.05f});
        // Half the plate's 1 m height, so the body origin lies on the bottom edge and the zero
        // anchor from hingeFor() puts the hinge line there.
        c.pose.position = {0, 0.5f, 0};
        c.userId = 501;
        world.createCollider(c, b);
        return b;
    }
    HingeDesc hingeFor(RigidBody* b) {
        HingeDesc h;
        h.body = b;
        h.anchor = {0, 0, 0};
        h.axis = {1, 0, 0};
        h.userId = 77;
        return h;
    }
};

TEST_F(Hinges, LimitsHoldAFallingPlate) {
    RigidBody* b = plate();
    HingeDesc d = hingeFor(b);
    d.useLimits = true;
    // At -90 the plate lies flat towards -z; at 10 it leans slightly towards +z.
    d.limits = {-90, 10};
    HingeJoint* h = world.createHinge(d);
    ASSERT_NE(h, nullptr);
    b->addForceAtPosition({0, 0, -5}, {0, 3, 0}, ForceMode::Impulse);  // tip it backwards (-z): negative angle
    float lowest = 0;
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        // Sampled after every step, because the final angle alone would hide a swing that overshot
        // the limit and came back.
        lowest = std::min(lowest, h->angle());
    }
    EXPECT_NEAR(h->angle(), -90, 3);
    EXPECT_GT(lowest, -95);
    // the hinge point stays where it was
    EXPECT_NEAR(b->position().y, 2, 0.01f);
    EXPECT_NEAR(b->position().z, 0, 0.01f);
}

TEST_F(Hinges, SpringRaisesAndHoldsThePlate) {
    RigidBody* b = plate(2);
    HingeDesc d = hingeFor(b);
    d.useSpring = true;
    d.spring = {200, 20, 5};
    HingeJoint* h = world.createHinge(d);
    // The turn is about the body origin, which is also the anchor, so the hinge point stays put.
    // No step follows before the check below: angle() must read the new pose at once, -1.2 · 180 /
    // π ≈ -68.75°.
    b->setRotation(Quat::angleAxisRadians(-1.2f, {1, 0, 0}));  // lying back, about -69°
    EXPECT_NEAR(h->angle(), -68.75f, 0.5f);
    steps(300);
    // gravity torque m·g·0.5·sin(θ) pulls it over a little past the 5° target
    EXPECT_NEAR(h->angle(), 5, 5);
    EXPECT_NEAR(h->velocity(), 0, 1);
    // Changed on the live hinge. The plate already leans a few degrees, so once the spring is off
    // its own weight brings it down.
    h->setUseSpring(false);
    steps(200);
    EXPECT_GT(std::fabs(h->angle()), 45);  // let go, it falls
}

TEST_F(Hinges, MotorTurnsAtItsTargetSpeed) {
    BodyDesc bd;
    bd.useGravity = false;
    RigidBody* wheel = world.createBody(bd);
    ColliderDesc c;
    c.shape = ShapeDesc::box({1, 1, 0.1f});
    world.createCollider(c, wheel);
    HingeDesc d;
    d.body = wheel;
    d.axis = {0, 0, 1};
    d.useMotor = true;
    d.motor = {90, 100};
    HingeJoint* h = world.createHinge(d);
    steps(50);
    EXPECT_NEAR(h->velocity(), 90, 2);
    // The hinge reports degrees per second and the body radians: 90 · π / 180 ≈ 1.571 rad/s.
    EXPECT_NEAR(wheel->angularVelocity().z, 90 * 3.14159265f / 180, 0.05f);
}

TEST_F(Hinges, ConnectedBodiesTurnRelativeToEachOther) {
    BodyDesc bd;
    bd.useGravity = false;
    bd.pose.position = {0, 5, 0};
    RigidBody* base = world.createBody(bd);
    ColliderDesc c;
    c.shape = ShapeDesc::box({1, 1, 1});
    world.createCollider(c, base);
    bd.pose.position = {0, 6.5f, 0};
    RigidBody* arm = world.createBody(bd);
    world.createCollider(c, arm);
    HingeDesc d;
    d.body = arm;
    d.connectedBody = base;
    // The anchor is in the arm's frame: 6.5 - 0.75 = 5.75, halfway across the gap between the
    // base's top at 5.5 and the arm's bottom at 6. On the base the same point is 5 + 0.75, which
    // the last check uses.
    d.anchor = {0, -0.75f, 0};
    d.axis = {0, 0, 1};
    HingeJoint* h = world.createHinge(d);
    // Only the arm is pushed and neither body is fixed, so the angle has to be measured between
    // the two.
    arm->addTorque({0, 0, 1}, ForceMode::Impulse);
    steps(10);
    EXPECT_GT(h->angle(), 1);
    // the two stay joined at the anchor
    Vec3 anchorOnArm = transformPoint(arm->pose(), {0, -0.75f, 0});
    Vec3 anchorOnBase = transformPoint(base->pose(), {0, 0.75f, 0});
    EXPECT_NEAR(length(anchorOnArm - anchorOnBase), 0, 0.02f);
}

TEST_F(Hinges, BreaksUnderLoadAndReportsOnce) {
    struct Case { float mass; float breakForce; bool breaks; };
    // A 10 kg plate weighs about 98 N, which lies between the two break forces: 50 gives way under
    // it, 500 holds.
    for (Case k : {Case{10, 50, true}, Case{10, 500, false}}) {
        RigidBody* b = plate(k.mass);
        HingeDesc d = hingeFor(b);
        d.breakForce = k.breakForce;
        HingeJoint* h = world.createHinge(d);
        int reports = 0;
        for (int i = 0; i < 50; ++i) {
            world.step(kDt);
            // Read after every step, so a report that was repeated or lingered over the 50 steps
            // would raise the count above 1.
            for (const JointBreakEvent& e : world.jointBreaks()) {
                EXPECT_EQ(e.joint, h);
                EXPECT_EQ(e.userId, 77u);
                EXPECT_GT(e.force, k.breakForce);
                ++reports;
            }
        }
        EXPECT_EQ(reports, k.breaks ? 1 : 0) << k.breakForce;
        EXPECT_EQ(h->isBroken(), k.breaks);
        // There is no ground in this test. One second of free fall is about 4.9 m, which takes the
        // body from y 2 to well below 0.
        if (k.breaks) EXPECT_LT(b->position().y, 0);  // fell free
        else EXPECT_NEAR(b->position().y, 2, 0.01f);
        // Destroying the body must take its hinge along, broken or whole. The pointer h is not
        // used after this.
        world.destroyBody(b);
        EXPECT_EQ(world.hingeCount(), 0u);
    }
}

TEST_F(Hinges, BreakTorqueIsAboutTheAnchor) {
    RigidBody* b = plate(2);
    HingeDesc d = hingeFor(b);
    d.axis = {0, 1, 0};  // a vertical hinge carries the plate's weight as force, not torque
    d.breakTorque = 1000;
    HingeJoint* h = world.createHinge(d);
    steps(20);
    EXPECT_FALSE(h->isBroken());
    h->setBreakTorque(5);  // the weight's moment about the anchor is small; the pull sideways is not
    // 200 N at the top edge, 1 m above the anchor, makes a moment of 200 N·m about x. A hinge that
    // turns only about y has to carry it, far over the limit of 5.
    b->addForceAtPosition({0, 0, 200}, {0, 3, 0}, ForceMode::Force);
    world.step(kDt);
    EXPECT_TRUE(h->isBroken());
}

TEST_F(Hinges, BadDescriptionsAreRefused) {
    HingeDesc d;
    EXPECT_EQ(world.createHinge(d), nullptr);
    d.body = plate();
    d.axis = {0, 0, 0};
    EXPECT_EQ(world.createHinge(d), nullptr);
    // Each fault is put right before the next is tried, so here only the joint from a body to
    // itself is left to refuse.
    d.axis = {1, 0, 0};
    d.connectedBody = d.body;
    EXPECT_EQ(world.createHinge(d), nullptr);
}

}  // namespace
}  // namespace tarvex::physics::testing
