// A target running to and fro between two end objects: the blend clock over physics steps, the arc
// the blend of position vectors takes, the phase taken when enabled, and the rotation blend.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/move_ping_pong.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

using namespace tarvex;

namespace {

struct Lane {
    World w;
    GameObject* target = w.createObject("Target");
    GameObject* left = w.createObject("Left");
    GameObject* right = w.createObject("Right");
    MovePingPong* mover = nullptr;

    Lane(Vec3 a, Vec3 b, float factor, float phase = 0) {
        left->transform().setPosition(a);
        right->transform().setPosition(b);
        GameObject* g = w.createObject("Mover");
        g->setActive(false);
        mover = g->addComponent<MovePingPong>();
        mover->moveObj = Ref<Transform>(&target->transform());
        mover->fromObj = Ref<Transform>(&left->transform());
        mover->toObj = Ref<Transform>(&right->transform());
        mover->translateFactor = factor;
        mover->t1 = phase;
        g->setActive(true);
    }
    Vec3 at() const { return target->transform().position(); }
};

}  // namespace

TEST(MovePingPong, PingPongRunsZeroToOneAndBackEveryTwoUnits) {
    struct Case {
        float x, v;
    };
    for (const Case& c : {Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.5f, 0.5f}, Case{2, 0}, Case{3, 1},
                          Case{4.75f, 0.75f}, Case{-0.5f, 0.5f}, Case{-1, 1}}) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(MovePingPong::pingPong(c.x), c.v, 1e-5f);
    }
}

TEST(MovePingPong, BlendsDirectionAndLengthOfTheEndsFromTheOrigin) {
    // a quarter turn with lengths 2 and 4: half way the direction is at 45 degrees and the length 3
    const Vec3 mid = MovePingPong::slerpVectors({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(mid.length(), 3, 1e-4f);
    EXPECT_NEAR(mid.x, mid.z, 1e-4f);
    EXPECT_NEAR(mid.y, 0, 1e-5f);
    // parallel ends blend linearly; opposite ends still give a finite point of the blended length
    const Vec3 along = MovePingPong::slerpVectors({1, 1, 1}, {3, 3, 3}, 0.25f);
    EXPECT_NEAR((along - Vec3{1.5f, 1.5f, 1.5f}).length(), 0, 1e-4f);
    const Vec3 opposite = MovePingPong::slerpVectors({0, 0, 5}, {0, 0, -5}, 0.5f);
    EXPECT_TRUE(std::isfinite(opposite.x) && std::isfinite(opposite.y) && std::isfinite(opposite.z));
    EXPECT_NEAR(opposite.length(), 5, 1e-3f);
    EXPECT_NEAR(opposite.z, 0, 1e-3f);
}

TEST(MovePingPong, RunsAcrossTheLaneAndBackAtItsFactor) {
    // ends 3 m apart across a lane 30 m out; a factor of 1/3 crosses in 3 s (1 m/s)
    Lane lane({-5.5f, 1.3f, 30}, {-2.5f, 1.3f, 30}, 1.0f / 3);
    lane.w.runSeconds(0.04f, 0.02f);
    EXPECT_LT(distance(lane.at(), {-5.5f, 1.3f, 30}), 0.05f);  // starts at the first end
    lane.w.runSeconds(1.5f, 0.02f);
    const Vec3 half = lane.at();
    EXPECT_NEAR(half.x, -4, 0.05f);
    EXPECT_NEAR(half.y, 1.3f, 0.01f);
    EXPECT_NEAR(half.z, 30, 0.05f);  // the arc far from the origin keeps near the line
    lane.w.runSeconds(1.5f, 0.02f);
    EXPECT_LT(distance(lane.at(), {-2.5f, 1.3f, 30}), 0.05f);  // the other end after 3 s
    lane.w.runSeconds(3, 0.02f);
    EXPECT_LT(distance(lane.at(), {-5.5f, 1.3f, 30}), 0.05f);  // and back
}

TEST(MovePingPong, TakesItsPhaseWhenEnabledAndFollowsMovedEnds) {
    Lane lane({-1, 1, 10}, {1, 1, 10}, 0.5f, 0.5f);
    lane.w.runSeconds(0.02f, 0.02f);
    EXPECT_NEAR(lane.at().x, 0, 0.05f);  // starts half way
    lane.w.runSeconds(1, 0.02f);
    EXPECT_NEAR(lane.at().x, 1, 0.05f);
    // the ends ride a carrier: moved out to 20 m, the target runs between them there
    lane.left->transform().setPosition({-1, 1, 20});
    lane.right->transform().setPosition({1, 1, 20});
    lane.w.runSeconds(0.04f, 0.02f);
    EXPECT_NEAR(lane.at().z, 20, 0.05f);
}

TEST(MovePingPong, BlendsTheEndsRotationsWithTheOffset) {
    Lane lane({-1, 1, 10}, {1, 1, 10}, 1);
    lane.mover->translate = false;
    lane.mover->rotate = true;
    lane.mover->rotateFactor = 1;
    lane.mover->rotateOffSet = {0, 0, 0};
    lane.left->transform().setRotation(Quat::euler(0, -40, 0));
    lane.right->transform().setRotation(Quat::euler(0, 40, 0));
    lane.w.runSeconds(0.5f, 0.02f);
    const float yaw = lane.target->transform().eulerAngles().y;
    EXPECT_NEAR(yaw > 180 ? yaw - 360 : yaw, 0, 2);
    EXPECT_EQ(lane.at(), Vec3{});  // translation off: the position is left alone
    lane.w.runSeconds(0.5f, 0.02f);
    EXPECT_NEAR(lane.target->transform().eulerAngles().y, 40, 2);
}

TEST(MovePingPong, DoesNothingWithoutItsObjects) {
    Lane lane({-1, 1, 10}, {1, 1, 10}, 1);
    lane.mover->fromObj = Ref<Transform>();
    lane.w.runSeconds(0.5f, 0.02f);
    EXPECT_EQ(lane.at(), Vec3{});
    EXPECT_EQ(lane.mover->time1, 0);
}
