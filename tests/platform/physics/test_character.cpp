// The character controller: standing, walking, walls, steps, slopes, triggers.
#include <cmath>

#include "physics_fixture.h"

namespace tarvex::physics::testing {
namespace {

// Every test starts with the ground under user id 1 and a 2 m capsule under id 900 standing on it.
// Hits and events are told apart by these ids.
struct Character : PhysicsFixture {
    CharacterController* cc = nullptr;
    void SetUp() override {
        ground(1);
        CharacterDesc d;
        d.position = {0, 1.0f, 0};  // capsule centre at the origin: bottom at y = 0
        d.height = 2;
        d.radius = 0.5f;
        d.stepOffset = 0.3f;
        d.userId = 900;
        cc = world.createCharacter(d);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use cc without
        // checking it.
        ASSERT_NE(cc, nullptr);
    }
    /// Moves like a first-person body: `speed` m/s along `dir`, pressed down while grounded,
    /// falling under gravity otherwise.
    void walk(Vec3 dir, float speed, int n) {
        // The falling speed lives only as long as one call. A drop has to be walked in a single
        // call, because single-step calls would start again from zero each time.
        float vy = 0;
        for (int i = 0; i < n; ++i) {
            // The press of 2 m/s moves the capsule down 0.04 m per step. Without it a grounded
            // body would have no downward motion to find the floor with.
            vy = cc->isGrounded() ? -2.0f : vy - 9.81f * kDt;
            // move() takes a displacement, hence the factor kDt. The y of `dir` is not used.
            cc->move(Vec3{dir.x * speed, vy, dir.z * speed} * kDt);
            world.step(kDt);
        }
    }
    // The 1.0 is half the height of the capsule made in SetUp, so this is wrong for a controller
    // of another height.
    float bottom() const { return cc->position().y - 1.0f; }
};

TEST_F(Character, StandsOnTheGroundAndNeverSinks) {
    cc->setPosition({0, 3, 0});
    // The fall of 2 m takes about 32 steps, and the rest of the 100 are spent standing.
    walk({}, 0, 100);  // falls, lands, stays pressed down
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(bottom(), 0, 0.02f);
    walk({}, 0, 500);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(bottom(), 0, 0.02f);
    // Compared as a whole, so a stray side contact with the flat ground fails too.
    EXPECT_EQ(cc->collisionFlags(), CollisionBelow);
    ASSERT_FALSE(cc->hits().empty());
    EXPECT_EQ(cc->hits().back().userId, 1u);
    EXPECT_NEAR(cc->hits().back().normal.y, 1, 1e-3);
}

// Pressed onto the ground at rest, the body must report no movement at all: rounding in the sweeps
// left it an ulp up or down each step, a velocity that drove the walking head bob of a player
// standing still. Spots and shapes of a player body on the range.
TEST_F(Character, AtRestStaysExactlyInPlaceWithZeroVelocity) {
    struct Case {
        Vec3 at;
        float height, radius;
    };
    const Case cases[] = {
        {{-3.976773f, 0.915f, -1.068446f}, 1.8f, 0.4f},
        {{-3.987264f, 0.915f, -1.280085f}, 1.8f, 0.4f},
        {{-4, 0.915f, -3}, 1.8f, 0.4f},
        {{12.3456f, 0.9f, 7.891f}, 1.8f, 0.4f},
        {{0.1f, 1.0f, 0.2f}, 2.0f, 0.5f},
        {{-95.5f, 1.0f, 80.25f}, 2.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.z);
        CharacterDesc d;
        d.position = c.at;
        d.height = c.height;
        d.radius = c.radius;
        d.stepOffset = 0.3f;
        // The old controller is switched off, not destroyed. Some spots lie closer together than a
        // capsule is wide, and an enabled one would be in the way of the next.
        cc->setEnabled(false);
        cc = world.createCharacter(d);
        ASSERT_NE(cc, nullptr);
        walk({}, 0, 50);  // settle onto the ground
        const Vec3 rest = cc->position();
        int moving = 0;
        for (int i = 0; i < 300; ++i) {
            walk({}, 0, 1);
            // The comparison with zero is exact on purpose: a tolerance would hide the one-ulp
            // movements this test is there to catch.
            if (cc->velocity().x != 0 || cc->velocity().y != 0 || cc->velocity().z != 0) ++moving;
        }
        EXPECT_EQ(moving, 0);
        EXPECT_EQ(cc->position().y, rest.y);
        EXPECT_EQ(cc->position().x, rest.x);
        EXPECT_TRUE(cc->isGrounded());
    }
}

TEST_F(Character, WalksAtTheRequestedSpeed) {
    // A few steps on the spot first, so that the walk starts grounded.
    walk({}, 0, 5);
    walk({1, 0, 0}, 4, 50);
    EXPECT_NEAR(cc->position().x, 4, 0.05f);
    EXPECT_NEAR(bottom(), 0, 0.02f);
    EXPECT_NEAR(cc->velocity().x, 4, 0.05f);
}

TEST_F(Character, StopsAtAWallAndSlidesAlongIt) {
    staticBox({1, 3, 20}, {3, 1.5f, 0}, 20);  // wall face at x = 2.5
    walk({}, 0, 5);
    // Unhindered this would reach x = 4. The wall face at 2.5 less the radius of 0.5 stops the
    // centre at 2.0.
    walk({1, 0, 0}, 4, 50);
    EXPECT_NEAR(cc->position().x, 2.0f, 0.03f);
    EXPECT_TRUE(cc->collisionFlags() & CollisionSides);
    EXPECT_TRUE(cc->isGrounded());
    bool touchedWall = false;
    for (const ControllerHit& h : cc->hits()) touchedWall = touchedWall || h.userId == 20;
    EXPECT_TRUE(touchedWall);
    // at 45° into the wall it keeps the along-wall part of the motion
    float z0 = cc->position().z;
    // The wall takes the x part, and the z part of 4 · 0.707 m/s carries on for one second, about
    // 2.83 m. The wall reaches to z = 10, so its end is not met.
    walk(normalize({1, 0, 1}), 4, 50);
    EXPECT_NEAR(cc->position().x, 2.0f, 0.03f);
    EXPECT_NEAR(cc->position().z - z0, 4 * std::sqrt(0.5f), 0.1f);
}

TEST_F(Character, ClimbsStepsUpToItsStepOffset) {
    struct Case { float height; bool climbs; };
    for (Case c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.5f, false}}) {
        // The front face is at x = 1.5. A blocked capsule stops with its centre at 1.0, and a
        // climbing one ends near x = 3, still on the step, which reaches to 3.5.
        Collider* step = staticBox({2, c.height, 4}, {2.5f, c.height / 2, 0}, 30);
        // The controller is shared by all cases, so it goes back to the start each time.
        cc->setPosition({0, 1, 0});
        walk({}, 0, 5);
        walk({1, 0, 0}, 3, 50);
        if (c.climbs) {
            EXPECT_GT(cc->position().x, 2.0f) << c.height;
            EXPECT_NEAR(bottom(), c.height, 0.03f) << c.height;
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(cc->position().x, 1.1f) << c.height;
            EXPECT_NEAR(bottom(), 0, 0.03f) << c.height;
        }
        world.destroyCollider(step);
    }
}

TEST_F(Character, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case { float degrees; bool climbs; };
    for (Case c : {Case{20, true}, Case{60, false}}) {
        // The centre of the box is worked out backwards so that, after turning by this angle, the
        // lower edge of its top face lies exactly at (2, 0). The terms with 10 undo half the
        // length and those with 0.25 half the thickness, which leaves no lip at the foot.
        float a = c.degrees * 3.14159265f / 180;
        // a long ramp rising along +x, its foot at x = 2
        Collider* ramp = staticBox({20, 0.5f, 10}, {2 + 10 * std::cos(a) + 0.25f * std::sin(a), 10 * std::sin(a) - 0.25f * std::cos(a), 0}, 31,
                                   Quat::angleAxisRadians(a, {0, 0, 1}));
        cc->setPosition({0, 1, 0});
        walk({}, 0, 5);
        walk({1, 0, 0}, 3, 100);
        if (c.climbs) {
            EXPECT_GT(cc->position().x, 5) << c.degrees;
            EXPECT_GT(bottom(), 1.0f) << c.degrees;
        } else {
            EXPECT_LT(cc->position().x, 2.5f) << c.degrees;
            EXPECT_LT(bottom(), 0.4f) << c.degrees;
        }
        world.destroyCollider(ramp);
    }
}

TEST_F(Character, WalksOnATriangleMeshFloor) {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Both triangles are wound so that their right-hand normals point up, towards the character.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    ColliderDesc d;
    d.shape = ShapeDesc::triangleMesh(mesh);
    // The mesh hangs 5 m above the ground box, so falling through it would show as a bottom near 0
    // and not go unnoticed.
    d.pose.position = {0, 5, 0};
    d.userId = 40;
    world.createCollider(d);
    cc->setPosition({0, 7, 0});
    walk({}, 0, 30);
    walk({0, 0, 1}, 3, 100);
    EXPECT_NEAR(bottom(), 5, 0.03f);
    EXPECT_NEAR(cc->position().z, 6, 0.1f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Character, HitsItsHeadOnACeiling) {
    staticBox({4, 0.2f, 4}, {0, 2.6f, 0}, 50);  // underside at 2.5, the head at 2
    walk({}, 0, 5);
    // One metre up in a single move with only 0.5 m of headroom: the sweep has to stop at the
    // ceiling and report it.
    std::uint8_t flags = cc->move({0, 1.0f, 0});
    EXPECT_TRUE(flags & CollisionAbove);
    EXPECT_NEAR(cc->position().y + 1, 2.5f, 0.03f);
}

TEST_F(Character, EntersTriggersAndIsSeenByRays) {
    staticBox({1, 2, 1}, {3, 1, 0}, 60, {}, true);
    walk({}, 0, 5);
    bool entered = false;
    for (int i = 0; i < 60 && !entered; ++i) {
        // One step at a time, because Enter is reported in a single step and the events are those
        // of the latest step.
        walk({1, 0, 0}, 3, 1);
        for (const ContactEvent& e : between(world.triggerEvents(), 900, 60)) entered = e.phase == ContactPhase::Enter;
    }
    EXPECT_TRUE(entered);
    // The walk ends as the capsule's front reaches the trigger at x = 2.5. Its centre is still
    // about half a metre short of it, so the ray meets the capsule first.
    auto h = world.raycast({cc->position().x, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->userId, 900u);
    cc->setEnabled(false);
    EXPECT_EQ(cc->move({1, 0, 0}), CollisionNone);
    // The same ray must now pass through where the disabled character stands and reach the ground.
    h = world.raycast({cc->position().x, 10, 0}, {0, -1, 0}, 20, {.triggers = QueryTriggers::Ignore});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->userId, 1u);
}

TEST_F(Character, BlocksDynamicBodies) {
    walk({}, 0, 5);
    // Dropped exactly along the capsule's axis, so that it can balance on the round top: 2 m plus
    // its radius of 0.25.
    RigidBody* b = ball({0, 4, 0}, 0.25f, 1, 70);
    walk({}, 0, 100);
    EXPECT_NEAR(b->position().y, 2.25f, 0.2f);  // resting on the capsule's top
}

}  // namespace
}  // namespace tarvex::physics::testing
