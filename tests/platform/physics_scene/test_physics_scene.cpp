/*
 * Runs physics through whole scenes: each test fills a World with objects carrying colliders,
 * bodies, hinges or a character controller, then checks transforms, queries or logged events. Most
 * tests advance frames in between, while the raycast test queries straight after setup. ContactLog
 * turns contact callbacks into strings that has() looks up, and Launcher acts from start() to
 * cover values set before the simulation has the body. The Physics queries name no World, so a
 * test keeps only one alive at a time.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/physics/scene/character_controller.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/hinge_joint.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/physics/scene/rigidbody.h"

using namespace tarvex;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Records the contacts and triggers its object hears about.
class ContactLog : public Component {
public:
    // Entries are a kind and an object name, such as "enter Ground", in the order the callbacks
    // arrive. has() compares whole strings, so the wording must match the tests exactly.
    std::vector<std::string> events;
    // Overwritten by each collision enter, like the tag below, so only the latest contact is kept.
    // Exits and triggers leave both alone.
    Vec3 lastRelative;
    std::string lastOtherTag;
    void onCollisionEnter(const Collision& c) override {
        // A collision may come without an object; it is then logged as "?" and its tag is left
        // empty.
        events.push_back("enter " + (c.gameObject ? c.gameObject->name : std::string("?")));
        lastRelative = c.relativeVelocity;
        lastOtherTag = c.gameObject ? c.gameObject->tag : "";
    }
    void onCollisionExit(const Collision& c) override {
        events.push_back("exit " + (c.gameObject ? c.gameObject->name : std::string("?")));
    }
    void onTriggerEnter(Component& other) override { events.push_back("trigger enter " + other.gameObject().name); }
    void onTriggerExit(Component& other) override { events.push_back("trigger exit " + other.gameObject().name); }
};

/// Sets its body's velocity in start(), before the body exists in the simulation.
class Launcher : public Component {
public:
    Vec3 v;
    // The Rigidbody is used unchecked, so the object must have one by the time start() runs.
    void start() override { getComponent<Rigidbody>()->setVelocity(v); }
};

GameObject* ground(World& w) {
    GameObject* g = w.createObject("Ground");
    // Half of the 1 m thickness, which puts the top surface at y 0. The heights expected in the
    // tests count from there.
    g->transform().localPosition = {0, -0.5f, 0};
    g->addComponent<BoxCollider>()->size = {100, 1, 100};
    return g;
}

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(ScenePhysics, BodyFallsLandsAndBothSidesHearTheContact) {
    World w;
    GameObject* floor = ground(w);
    auto* floorLog = floor->addComponent<ContactLog>();
    GameObject* box = w.createObject("Box");
    box->transform().localPosition = {0, 2, 0};
    box->addComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    box->addComponent<Rigidbody>()->mass = 2;
    auto* boxLog = box->addComponent<ContactLog>();
    // The 1.75 m drop takes about 0.6 s; the rest of the two seconds lets the box settle.
    w.runSeconds(2, kDt);
    EXPECT_NEAR(box->transform().position().y, 0.25f, 0.03f);  // resting on the ground
    EXPECT_TRUE(has(boxLog->events, "enter Ground"));
    EXPECT_TRUE(has(floorLog->events, "enter Box"));
    // it fell about 1.75 m: impact speed sqrt(2 g h) ≈ 5.9 m/s
    EXPECT_NEAR(boxLog->lastRelative.length(), 5.86f, 0.5f);
}

TEST(ScenePhysics, VelocitySetBeforeTheFirstStepIsKept) {
    World w;
    GameObject* shot = w.createObject("Shot");
    shot->addComponent<SphereCollider>()->radius = 0.01f;
    auto* rb = shot->addComponent<Rigidbody>();
    rb->useGravity = false;
    shot->addComponent<Launcher>()->v = {0, 0, 100};
    w.runFrames(30, kDt);  // 0.5 s
    // 100 m/s for 0.5 s is 50 m. One frame covers about 1.67 m, so the 1 m tolerance would catch
    // even a single frame run without the velocity.
    EXPECT_NEAR(shot->transform().position().z, 50, 1.0f);
}

TEST(ScenePhysics, RaycastsAnswerWithObjectsAndRespectLayers) {
    World w;
    ground(w);
    GameObject* target = w.createObject("Target");
    target->tag = "Target";
    target->layer = 8;
    target->transform().localPosition = {0, 1, 10};
    target->addComponent<BoxCollider>()->size = {1, 1, 0.01f};
    // No frame has run yet: a collider must answer queries as soon as it is set up.
    auto hit = Physics::raycast({0, 1, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject(), target);
    EXPECT_NEAR(hit->point.z, 9.995f, 1e-3);
    // With layer 8 masked out nothing is left to hit, since the ray runs 1 m above the ground.
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, 100, ~(1u << 8)));
    // The sphere's lowest point is at y 0.5, so the ground is not counted.
    EXPECT_EQ(Physics::overlapSphere({0, 1, 10}, 0.5f).size(), 1u);
}

TEST(ScenePhysics, CompoundChildKeepsItsOwnObjectAndTag) {
    World w;
    GameObject* floor = ground(w);
    auto* log = floor->addComponent<ContactLog>();
    GameObject* body = w.createObject("Dummy");
    body->transform().localPosition = {0, 1, 0};
    body->addComponent<Rigidbody>();
    // The child gets a collider but no Rigidbody, so its shape belongs to the parent's body while
    // contacts must still name the child.
    GameObject* head = w.createObject("Head", &body->transform());
    head->tag = "Hostage";
    head->transform().localPosition = {0, -0.5f, 0};
    head->addComponent<SphereCollider>()->radius = 0.2f;
    w.runSeconds(1.5f, kDt);
    EXPECT_TRUE(has(log->events, "enter Head"));
    EXPECT_EQ(log->lastOtherTag, "Hostage");
    // The head's centre starts at 1 - 0.5 = 0.5 and its underside at 0.3. After falling that 0.3 m
    // the parent is at about 0.7.
    EXPECT_LT(body->transform().position().y, 0.75f);  // the body fell with its child
}

TEST(ScenePhysics, TriggerVolumesSeeTheWalkingCharacter) {
    World w;
    ground(w);
    GameObject* lane = w.createObject("LaneTrigger");
    lane->transform().localPosition = {0, 1, 5};
    auto* box = lane->addComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    auto* log = lane->addComponent<ContactLog>();
    // The player gets neither a Rigidbody nor a separate collider: the controller alone must set
    // off the trigger.
    GameObject* player = w.createObject("Player");
    player->transform().localPosition = {0, 1.05f, 0};
    auto* cc = player->addComponent<CharacterController>();
    cc->height = 1.8f;
    cc->radius = 0.4f;
    for (int i = 0; i < 120; ++i) {  // 2 s at 5 m/s along +z
        // The small downward part keeps the character pressed to the floor, which the grounded
        // check relies on. Forward it covers 120 · 5 / 60 = 10 m, right through the trigger
        // between z 4 and 6.
        cc->move({0, -0.1f, 5 * kDt});
        w.step(kDt);
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().z, 10, 0.2f);
    EXPECT_TRUE(has(log->events, "trigger enter Player"));
    EXPECT_TRUE(has(log->events, "trigger exit Player"));
}

TEST(ScenePhysics, DestroyedColliderLeavesNoContactsBehind) {
    World w;
    ground(w);
    GameObject* box = w.createObject("Box");
    box->transform().localPosition = {0, 0.3f, 0};
    box->addComponent<BoxCollider>();
    box->addComponent<Rigidbody>();
    // Gives the box time to touch the ground, so that it is destroyed while a contact is live.
    w.runFrames(10, kDt);
    w.destroy(box);
    w.runFrames(10, kDt);  // must not touch the freed body (ASan)
    // The ground is still there to be hit, so the result can be read. The freed box is only
    // compared by address, never followed.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10)->gameObject() == box);
}

TEST(ScenePhysics, HingeOfADeactivatedObjectIsMadeAgainWhenItComesBack) {
    // the body leaves the simulation with its object, and its hinge with it: the hinge component
    // must not keep the freed hinge, and works again from the pose the object comes back in
    World w;
    GameObject* door = w.createObject("Door");
    door->transform().localPosition = {0, 1, 0};
    door->addComponent<BoxCollider>()->size = {0.8f, 2, 0.05f};
    auto* body = door->addComponent<Rigidbody>();
    body->useGravity = false;
    auto* hinge = door->addComponent<HingeJoint>();
    hinge->axis = {0, 1, 0};
    hinge->useSpring = true;
    hinge->spring = 50;
    hinge->damper = 1;
    hinge->targetPosition = 40;
    w.runFrames(60, kDt);
    EXPECT_NEAR(hinge->angle(), 40, 2);
    door->setActive(false);
    // Checked without running a frame: the hinge must be let go during setActive() itself.
    EXPECT_EQ(hinge->backend(), nullptr);
    // Changed while there is no hinge behind the component. The field must keep the value and hand
    // it to the hinge made on return, as the final angle of -30 shows.
    hinge->targetPosition = -30;
    hinge->applySettings();  // nothing to set while away
    // Turned back before the hinge is made again, so that -30 counts from the same rest pose as
    // the earlier 40.
    door->transform().localRotation = Quat::identity();
    door->setActive(true);
    ASSERT_NE(hinge->backend(), nullptr);
    w.runFrames(90, kDt);
    EXPECT_NEAR(hinge->angle(), -30, 2);
}

// After a step the body and its transform agree; every way of moving a body between steps must
// still reach the simulation, even one that ends with the transform where the step left it.
TEST(ScenePhysics, BodyMovedBetweenStepsEndsWhereItsTransformSays) {
    struct Case {
        const char* name;
        void (*move)(Rigidbody&, Vec3 away);
        // False for movePosition(), which leaves the transform alone when called; the lasting move
        // at the end is then skipped.
        bool movesTheTransform;
    };
    const Case cases[] = {
        {"transform", [](Rigidbody& rb, Vec3 away) { rb.transform().setPosition(away); }, true},
        {"teleport", [](Rigidbody& rb, Vec3 away) { rb.teleport(away, rb.transform().rotation()); }, true},
        {"movePosition", [](Rigidbody& rb, Vec3 away) { rb.movePosition(away); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* g = w.createObject("Ball");
        g->transform().localPosition = {0, 5, 0};
        g->addComponent<SphereCollider>()->radius = 0.1f;
        auto* rb = g->addComponent<Rigidbody>();
        rb->useGravity = false;
        w.runFrames(3, kDt);
        // With gravity off the ball has not moved, and body and transform agree here.
        const Vec3 rest = g->transform().position();
        // moved away, then the transform put back exactly where the last step left it
        c.move(*rb, {3, 5, 0});
        // The transform now equals what the last step wrote. Comparing it with that pose would
        // show no change and could leave the body at x 3, so the write itself has to count. For
        // movePosition() it must also override the pending target.
        g->transform().setPosition(rest);
        w.runFrames(3, kDt);
        // Body and transform are checked separately, because either could be right while the other
        // is left behind.
        EXPECT_NEAR(rb->position().x, rest.x, 1e-5f);
        EXPECT_NEAR(g->transform().position().x, rest.x, 1e-5f);
        if (!c.movesTheTransform) continue;
        // and moved for good
        c.move(*rb, {3, 5, 0});
        w.runFrames(3, kDt);
        EXPECT_NEAR(g->transform().position().x, 3, 1e-5f);
        EXPECT_NEAR(rb->position().x, 3, 1e-5f);
    }
}
