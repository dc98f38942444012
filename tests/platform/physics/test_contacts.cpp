// Contact and trigger events per collider pair, layers, compound children.
#include "physics_fixture.h"

namespace tarvex::physics::testing {
namespace {

using Contacts = PhysicsFixture;

TEST_F(Contacts, EnterStayExitWithImpactVelocity) {
    ground(1);
    RigidBody* b = ball({0, 3, 0}, 0.5f, 1, 100);
    std::vector<ContactEvent> enter;
    int step = 0;
    for (; step < 200 && enter.empty(); ++step) {
        world.step(kDt);
        // between() turns each event so that the first id given is side A. Asking for 100 first
        // makes the velocities and normals below those of the ball, whichever way the world
        // reported the pair.
        enter = between(world.contactEvents(), 100, 1);
    }
    ASSERT_EQ(enter.size(), 1u);
    const ContactEvent& e = enter[0];
    EXPECT_EQ(e.phase, ContactPhase::Enter);
    EXPECT_FALSE(e.trigger);
    EXPECT_EQ(e.bodyA, b);
    // A static collider belongs to no body, so its side has a null body and is known by the
    // collider's user id only.
    EXPECT_EQ(e.bodyB, nullptr);
    EXPECT_EQ(e.bodyUserIdA, 100u);
    // fell 2.5 m: about sqrt(2·g·2.5) = 7 m/s downwards just before the impact
    EXPECT_NEAR(e.relativeVelocity.y, -7.0f, 0.3f);
    EXPECT_GT(e.velocityA.y, -1.0f);  // stopped by the contact
    ASSERT_GE(e.pointCount, 1);
    EXPECT_NEAR(e.points[0].normal.y, 1, 1e-3);
    EXPECT_NEAR(e.points[0].point.y, 0, 0.02f);

    world.step(kDt);
    auto stay = between(world.contactEvents(), 100, 1);
    ASSERT_EQ(stay.size(), 1u);
    EXPECT_EQ(stay[0].phase, ContactPhase::Stay);

    // Moving the ball away ends the contact without a bounce. The next step reports one Exit,
    // which carries no points since nothing touches any more, and the step after it reports
    // nothing.
    b->setPosition({0, 5, 0});
    world.step(kDt);
    auto exit = between(world.contactEvents(), 100, 1);
    ASSERT_EQ(exit.size(), 1u);
    EXPECT_EQ(exit[0].phase, ContactPhase::Exit);
    EXPECT_EQ(exit[0].pointCount, 0);
    world.step(kDt);
    EXPECT_TRUE(between(world.contactEvents(), 100, 1).empty());
}

TEST_F(Contacts, FlippedEventSeesTheOtherSide) {
    ground(1);
    // The centre is 5 cm lower than the radius, so the ball already overlaps the ground and the
    // first step yields a contact.
    ball({0, 0.45f, 0}, 0.5f, 1, 100);
    world.step(kDt);
    auto es = between(world.contactEvents(), 1, 100);  // seen from the ground
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(es[0].userIdA, 1u);
    EXPECT_NEAR(es[0].points[0].normal.y, -1, 1e-3);  // out of the ball, towards the ground
}

TEST_F(Contacts, DestroyedColliderDropsItsPairsQuietly) {
    ground(1);
    RigidBody* b = ball({0, 0.45f, 0}, 0.5f, 1, 100);
    steps(2);
    ASSERT_FALSE(between(world.contactEvents(), 100, 1).empty());
    // Unlike a ball that moves away, a destroyed one gives no Exit event, so nobody is handed an
    // event about a body that is gone.
    world.destroyBody(b);
    world.step(kDt);
    EXPECT_TRUE(world.contactEvents().empty());
}

TEST_F(Contacts, TriggerReportsOverlapWithoutResponse) {
    ground(1);
    staticBox({4, 1, 4}, {0, 5, 0}, 50, {}, true);
    RigidBody* b = ball({0, 8, 0}, 0.25f, 1, 100);
    std::vector<ContactPhase> phases;
    for (int i = 0; i < 150; ++i) {
        world.step(kDt);
        for (const ContactEvent& e : between(world.triggerEvents(), 100, 50)) {
            EXPECT_TRUE(e.trigger);
            // Repeated phases are folded into one, so the list shows the order of phases however
            // many steps the overlap lasts.
            if (phases.empty() || phases.back() != e.phase) phases.push_back(e.phase);
        }
        // A trigger pair must appear among the trigger events only.
        EXPECT_TRUE(between(world.contactEvents(), 100, 50).empty());
    }
    EXPECT_EQ(phases, (std::vector<ContactPhase>{ContactPhase::Enter, ContactPhase::Stay, ContactPhase::Exit}));
    EXPECT_LT(b->position().y, 1.0f);  // fell through the trigger onto the ground
}

TEST_F(Contacts, TriggerOnABodyFollowsIt) {
    BodyDesc bd;
    bd.useGravity = false;
    bd.pose.position = {-5, 1, 0};
    RigidBody* b = world.createBody(bd);
    ColliderDesc sensor;
    sensor.shape = ShapeDesc::sphere(0.5f);
    sensor.isTrigger = true;
    sensor.userId = 60;
    // The sensor is the body's only collider. At 0.1 m per step it has a gap of 4 m to close,
    // about 40 steps, well within the 100 allowed.
    world.createCollider(sensor, b);
    staticBox({1, 1, 1}, {0, 1, 0}, 61);
    b->setVelocity({5, 0, 0});
    bool entered = false;
    for (int i = 0; i < 100 && !entered; ++i) {
        world.step(kDt);
        for (const ContactEvent& e : between(world.triggerEvents(), 60, 61)) entered = e.phase == ContactPhase::Enter;
    }
    EXPECT_TRUE(entered);
    EXPECT_NEAR(b->velocity().x, 5, 1e-4);  // a trigger gives no response
}

TEST_F(Contacts, LayerMatrixLetsBodiesPass) {
    ground(1, 3);
    RigidBody* b = ball({0, 2, 0}, 0.5f, 1, 100);
    // The layer is changed after the collider was attached, so the change has to reach colliders
    // the body already has.
    b->setLayer(4);
    world.setLayerCollision(3, 4, false);
    // Set as (3, 4) and asked as (4, 3): the matrix must be symmetric.
    EXPECT_FALSE(world.layersCollide(4, 3));
    EXPECT_EQ(world.layerCollisionMask(3) & (1u << 4), 0u);
    steps(60);
    // The ground is 1 m thick, so a centre below -1 is past its underside and not just sunk into
    // it.
    EXPECT_LT(b->position().y, -1.0f);
    EXPECT_TRUE(world.contactEvents().empty());

    world.setLayerCollision(3, 4, true);
    // A fresh ball is needed, as the first is already beneath the ground.
    RigidBody* c = ball({5, 2, 0}, 0.5f, 1, 101);
    c->setLayer(4);
    steps(60);
    EXPECT_NEAR(c->position().y, 0.5f, 0.05f);
}

TEST_F(Contacts, CompoundChildReportsItsOwnId) {
    ground(1);
    BodyDesc bd;
    bd.pose.position = {0, 3, 0};
    RigidBody* b = world.createBody(bd);
    ColliderDesc c;
    c.shape = ShapeDesc::box({1, 0.2f, 1});
    c.userId = 201;
    c.pose.position = {0, 0, 0};
    world.createCollider(c, b);
    c.shape = ShapeDesc::box({0.2f, 1, 0.2f});
    c.userId = 202;  // the leg below: it touches first
    // The leg reaches from 0.1 to 1.1 m below the body's origin. It lands when the origin is at
    // 1.1 m, with the plate's underside still a metre up, so an event with id 201 would mean that
    // the children's ids are mixed up or that the body tipped over.
    c.pose.position = {0, -0.6f, 0};
    world.createCollider(c, b);
    bool legTouched = false, topTouched = false;
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        for (const ContactEvent& e : world.contactEvents()) {
            if (e.phase != ContactPhase::Enter) continue;
            legTouched = legTouched || e.userIdA == 202 || e.userIdB == 202;
            topTouched = topTouched || e.userIdA == 201 || e.userIdB == 201;
            EXPECT_TRUE(e.bodyA == b || e.bodyB == b);
        }
    }
    EXPECT_TRUE(legTouched);
    EXPECT_FALSE(topTouched);
}

TEST_F(Contacts, DisabledColliderTakesNoPart) {
    ground(1);
    Collider* plate = staticBox({4, 0.1f, 4}, {0, 2, 0}, 70);
    RigidBody* b = ball({0, 3, 0}, 0.25f, 1, 100);
    steps(60);
    EXPECT_NEAR(b->position().y, 2.3f, 0.05f);  // resting on the plate
    // The ball has been lying on the plate and may be asleep. Disabling its support has to wake
    // it, or it would hang in the air.
    plate->setEnabled(false);
    steps(60);
    EXPECT_NEAR(b->position().y, 0.25f, 0.05f);  // woken and fallen to the ground
    plate->setEnabled(true);
    EXPECT_TRUE(plate->enabled());
}

}  // namespace
}  // namespace tarvex::physics::testing
