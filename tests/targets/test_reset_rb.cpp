// Body resets: the three modes, world or local poses, kinematic bodies, short pose lists and the
// disable rule.
#include "plate_range.h"
#include "targets/reset_rb.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

// A ResetRb with two boxes in a world of its own. startPos and startRot hold world poses, whatever
// the two flags say, so they serve as the expected result of both variants.
struct Shelf {
    World w;
    GameObject* root = nullptr;
    ResetRb* reset = nullptr;
    Rigidbody* bodies[2] = {};
    Vec3 startPos[2];
    Quat startRot[2];

    /// Two boxes (the second kinematic) below a parent that is moved and turned.
    explicit Shelf(bool globalPos, bool globalRot) {
        root = w.createObject("Shelf");
        // Moved and turned, so that world and local poses differ: the first box, at local (-0.5,
        // 0.2, 0), is 1.2 m up and half a metre from the parent along world z. With an unturned
        // parent at the origin, mixing the two up would go unseen.
        root->transform().localPosition = {10, 1, 5};
        root->transform().localRotation = Quat::euler(0, 90, 0);
        reset = root->addComponent<ResetRb>();
        reset->globalPos = globalPos;
        reset->globalRot = globalRot;
        for (int i = 0; i < 2; ++i) {
            GameObject* g = w.createObject(i == 0 ? "Bottle" : "Pin", &root->transform());
            g->transform().localPosition = {static_cast<float>(i) - 0.5f, 0.2f, 0};
            g->transform().localRotation = Quat::euler(0, 0, 30.0f * static_cast<float>(i + 1));
            g->addComponent<BoxCollider>()->size = {0.1f, 0.3f, 0.1f};
            bodies[i] = g->addComponent<Rigidbody>();
            // Without gravity a body that has been stopped stays put, so poses can still be
            // compared to 1 mm after some steps.
            bodies[i]->useGravity = false;
            bodies[i]->isKinematic = i == 1;
        }
        // The boxes must exist and be in place by now: first the bodies are gathered, then their
        // poses are saved.
        reset->getRBInChildren();
        reset->getInitialValues();
        for (int i = 0; i < 2; ++i) {
            startPos[i] = bodies[i]->transform().position();
            startRot[i] = bodies[i]->transform().rotation();
        }
        w.runFrames(2, kStep);
    }
    // Puts both boxes about 2.2 m away and sets the one that is not kinematic moving. It drifts on
    // for the step run here, so tests read the knocked position after this call.
    void knockOver() {
        for (Rigidbody* b : bodies) {
            b->teleport(b->transform().position() + Vec3{0.7f, -0.4f, 2}, Quat::euler(80, 10, 0));
            if (!b->isKinematic) {
                b->setVelocity({1, 2, 3});
                b->setAngularVelocity({3, 0, 1});
            }
        }
        w.runFrames(1, kStep);
    }
};

}  // namespace

TEST(ResetRb, ModesWorldOrLocalAndKinematicBodies) {
    using M = ResetRb::resetMode;
    for (M mode : {M::Initial, M::Zero, M::None})
        for (bool global : {false, true}) {
            SCOPED_TRACE(static_cast<int>(mode));
            SCOPED_TRACE(global);
            Shelf s(global, global);
            s.reset->resetTo = mode;
            s.knockOver();
            Vec3 knocked[2];
            // None should leave the bodies at this place but still stop them, as the velocity
            // checks below hold for the three modes.
            for (int i = 0; i < 2; ++i) knocked[i] = s.bodies[i]->transform().position();
            s.reset->resetAll();
            // Zero puts both boxes on one point, where the next steps push them apart: poses are
            // checked as the reset leaves them, and after two steps for the other modes
            if (mode != M::Zero) s.w.runFrames(2, kStep);
            const Transform& parent = s.root->transform();
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i);
                const Rigidbody* b = s.bodies[i];
                Vec3 wantPos = knocked[i];
                Quat wantRot = b->transform().rotation();
                if (mode == M::Initial) {
                    wantPos = s.startPos[i];
                    wantRot = s.startRot[i];
                } else if (mode == M::Zero) {
                    // Zero means the world origin, or local zero, which is the parent's own pose:
                    // (10, 1, 5) turned by 90 degrees.
                    wantPos = global ? Vec3{} : parent.position();
                    wantRot = global ? Quat::identity() : parent.rotation();
                }
                EXPECT_LT(distance(b->transform().position(), wantPos), 1e-3f);
                EXPECT_LT(angleBetween(b->transform().rotation(), wantRot), 0.1f);
                EXPECT_LT(b->velocity().length(), 1e-3f);
                EXPECT_LT(b->angularVelocity().length(), 1e-3f);
                EXPECT_EQ(b->isKinematic, i == 1) << "kinematic state restored";
            }
        }
}

TEST(ResetRb, ResetsOnDisableOnlyWhenAskedAndTheCheckSkipIsOneShot) {
    Shelf s(false, false);
    s.reset->resetTo = ResetRb::resetMode::Initial;
    s.knockOver();
    s.reset->setEnabled(false);
    s.w.runFrames(1, kStep);
    // Not asked to reset, the box is still about 2.2 m off, more than the 1 m checked.
    EXPECT_GT(distance(s.bodies[0]->transform().position(), s.startPos[0]), 1);
    s.reset->setEnabled(true);
    s.reset->resetOnDisable = true;
    s.reset->setEnabled(false);
    s.w.runFrames(1, kStep);
    EXPECT_LT(distance(s.bodies[0]->transform().position(), s.startPos[0]), 1e-3f);
    EXPECT_FALSE(s.reset->skipDisableCheck);
}

TEST(ResetRb, ShortPoseListsStopTheRestAndLogTheObjectOnce) {
    Shelf s(false, false);
    s.reset->resetTo = ResetRb::resetMode::Initial;
    // One rotation for two bodies: the first has its full pose and is reset, the second must be
    // left as it lies.
    s.reset->initRot.resize(1);
    s.knockOver();
    const Vec3 knocked = s.bodies[1]->transform().position();
    LogLines log;
    s.reset->resetAll();
    // The second box is kinematic and was given no velocity, so its knocked position holds through
    // these steps.
    s.w.runFrames(2, kStep);
    EXPECT_LT(distance(s.bodies[0]->transform().position(), s.startPos[0]), 1e-3f);
    EXPECT_LT(distance(s.bodies[1]->transform().position(), knocked), 1e-3f);
    EXPECT_EQ(log.count("ResetRb 'Shelf'"), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ResetRb, CounterResetRestoresTheLaneBodies) {
    PlateRange r;
    r.equip(1);
    Shelf s(true, true);
    (void)s;
    // the counter calls its bodies by name, as a scene wires it
    GameObject* g = r.w.createObject("Bottles", &r.counter->transform());
    auto* reset = g->addComponent<ResetRb>();
    reset->resetTo = ResetRb::resetMode::Initial;
    reset->globalPos = reset->globalRot = true;
    GameObject* bottle = r.w.createObject("Bottle", &g->transform());
    bottle->transform().localPosition = {0, 0.5f, 8};
    bottle->addComponent<BoxCollider>()->size = {0.1f, 0.3f, 0.1f};
    auto* body = bottle->addComponent<Rigidbody>();
    reset->getRBInChildren();
    // Saved before a frame runs, so the pose is the 0.5 m set above and not one the bottle has
    // fallen to.
    reset->getInitialValues();
    // With this link resetPoints() reaches the body reset; the test does not call resetAll()
    // itself.
    r.counter->resetRb = reset;
    r.frames(2);
    body->teleport({3, 0.05f, 9}, Quat::euler(90, 0, 0));
    r.frames(1);
    r.counter->resetPoints(false);
    r.frames(1);
    EXPECT_LT(distance(bottle->transform().position(), {0, 0.5f, 8}), 0.01f);
}
