// Plates as a player sees them: real hinges, springs and limits, real projectiles of each calibre.
#include "plate_range.h"

using namespace tarvex;
using namespace tarvex::test;

TEST(PlatePhysics, RaisedPlateRestsOnItsLimitAndStands) {
    PlateRange r;
    TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", 10));
    r.seconds(1);
    EXPECT_TRUE(p->isActive);
    EXPECT_TRUE(p->isReady);
    // The spring has let go by now, so in the ten seconds that follow the plate must stand on its
    // limit by itself, without being held up.
    EXPECT_FALSE(p->jointHinge->useSpring);
    EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOn, 1.0f);
    r.seconds(10);
    EXPECT_TRUE(p->isActive);
    EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOn, 1.0f);
}

TEST(PlatePhysics, EachCalibreDropsItsPlate) {
    struct Case {
        const char* calibre;
        float distance;
    };
    const Case cases[] = {
        {"projectiles/bullet_9mm", 25},      {"projectiles/bullet_38_357", 25}, {"projectiles/pellet_12ga", 15},
        {"projectiles/bullet_556", 100},     {"projectiles/bullet_762x39", 100}, {"projectiles/bullet_308", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calibre);
        // A new range for each calibre, so the counter starts at 0 and the 1 below is this shot's
        // own hit.
        PlateRange r;
        TargetPlate* p = PlateRange::plateOf(r.place("targets/knockdown_plate", c.distance));
        r.seconds(1);
        r.fire(c.calibre, PlateRange::faceOf(p));
        r.seconds(2);
        EXPECT_FALSE(p->isActive);
        EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOff, 3.0f);
        EXPECT_EQ(r.counter->hitsBooked(), 1);
    }
}

TEST(PlatePhysics, RackPlatesFallOneByOneAndTheLaneResetRaisesThem) {
    PlateRange r;
    r.equip(1);
    GameObject* rack = r.place("targets/plate_rack", 12);
    // The broadcast target is how resetPoints() below reaches the plates of the rack.
    r.counter->targetPlateBroadCast = rack;
    const std::vector<TargetPlate*> plates = PlateRange::platesOf(rack);
    ASSERT_EQ(plates.size(), 5u);
    r.seconds(1);
    for (size_t i = 0; i < plates.size(); ++i) {
        SCOPED_TRACE(i);
        r.fire("projectiles/bullet_9mm", PlateRange::faceOf(plates[i]));
        r.seconds(1.5f);
        // After shot i the plates 0 to i are down and the later ones stand: for i = 1, plates 0
        // and 1 are down and 2, 3 and 4 up. This also catches a neighbour knocked over or an
        // earlier plate that has risen again.
        for (size_t k = 0; k < plates.size(); ++k) EXPECT_EQ(plates[k]->isActive, k > i);
        EXPECT_LT(PlateRange::angleOf(plates[i]), -80);
    }
    EXPECT_EQ(r.counter->hitsBooked(), 5);
    EXPECT_TRUE(r.said("Plate Hit!"));
    EXPECT_FALSE(r.said("Placa")) << "the English variant only";
    r.counter->resetPoints(false);
    r.seconds(1.5f);
    for (TargetPlate* p : plates) {
        EXPECT_TRUE(p->isActive);
        EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOn, 1.5f);
    }
}

TEST(PlatePhysics, DuelingTreePaddleIsDrivenOverTheTopAndStays) {
    PlateRange r;
    r.equip(1);
    GameObject* tree = r.place("targets/dueling_tree", 10);
    r.counter->targetPlateBroadCast = tree;
    const std::vector<TargetPlate*> paddles = PlateRange::platesOf(tree);
    ASSERT_EQ(paddles.size(), 6u);
    r.seconds(1.5f);
    for (TargetPlate* p : paddles) EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOn, 2.0f);
    for (int i : {0, 3}) {
        SCOPED_TRACE(i);
        TargetPlate* p = paddles[static_cast<size_t>(i)];
        // The face is read before the shot, since the sign of x tells the side: 0.3 before and
        // -0.3 after would give -0.09, below 0. This takes the post to stand at x = 0.
        const Vec3 before = PlateRange::faceOf(p);
        r.fire("projectiles/bullet_9mm", before);
        r.seconds(3);
        EXPECT_FALSE(p->isActive);
        EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOff, 3.0f);
        // it now hangs on the other side of the post
        EXPECT_LT(PlateRange::faceOf(p).x * before.x, 0);
    }
    // Five more seconds show that a paddle shot over stays there and that the four others were not
    // dragged along.
    r.seconds(5);
    for (size_t i = 0; i < paddles.size(); ++i) {
        SCOPED_TRACE(i);
        const bool shot = i == 0 || i == 3;
        EXPECT_NEAR(PlateRange::angleOf(paddles[i]), shot ? paddles[i]->springPosOff : paddles[i]->springPosOn, 3.0f);
    }
    r.counter->resetPoints(false);
    r.seconds(2);
    for (TargetPlate* p : paddles) EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOn, 3.0f);
}

TEST(PlatePhysics, SwingerAndGongSwingWhenHitAndSettleBack) {
    for (const char* templ : {"targets/swinger", "targets/hinged_gong"}) {
        SCOPED_TRACE(templ);
        PlateRange r;
        TargetPlate* p = PlateRange::plateOf(r.place(templ, 15));
        r.seconds(1);
        EXPECT_NEAR(PlateRange::angleOf(p), 0, 0.5f);
        r.fire("projectiles/bullet_38_357", PlateRange::faceOf(p));
        float swing = 0;
        // The largest angle of 50 frames is kept, in either direction, because a swinging plate
        // passes 0 again and a single reading could miss the swing.
        for (int f = 0; f < 50; ++f) {
            r.frames(1);
            swing = std::max(swing, std::fabs(PlateRange::angleOf(p)));
        }
        EXPECT_GT(swing, 5);
        EXPECT_EQ(r.counter->hitsBooked(), 1);
        r.seconds(9);
        EXPECT_NEAR(PlateRange::angleOf(p), 0, 2.0f);
        EXPECT_TRUE(p->isActive);
        // armed again: the next shot scores too
        r.fire("projectiles/bullet_38_357", PlateRange::faceOf(p));
        r.seconds(0.5f);
        EXPECT_EQ(r.counter->hitsBooked(), 2);
    }
}

TEST(PlatePhysics, PopUpComesUpAtRandomStaysAWhileAndDrops) {
    PlateRange r;
    r.equip(1);
    GameObject* root = r.place("targets/hinged_popup", 10);
    TargetPlate* p = PlateRange::plateOf(root);
    r.counter->targetPlateBroadCast = root;
    r.seconds(1);
    EXPECT_FALSE(p->isActive);
    EXPECT_LT(PlateRange::angleOf(p), -80);
    r.counter->resetPoints(false);
    int upAt = -1, downAt = -1;
    // -1 marks an event not seen yet. The latest rise (about 175 frames) and the longest stay
    // (about 200) end well before frame 500, and the loop stops at the drop.
    for (int f = 1; f <= 500 && downAt < 0; ++f) {
        r.frames(1);
        if (upAt < 0 && p->isActive) upAt = f;
        if (upAt >= 0 && !p->isActive) downAt = f;
        // 40 frames after the rise the plate has had time to settle and, with a stay of at least
        // 99, has not dropped yet.
        if (upAt >= 0 && downAt < 0 && f == upAt + 40) { EXPECT_NEAR(PlateRange::angleOf(p), p->springPosOn, 2.0f); }
    }
    ASSERT_GT(upAt, 0);
    // At 50 frames a second 3.5 s is 175 frames, with one more allowed; the stay of 2 to 4 s below
    // is 100 to 200, with one allowed at either end.
    EXPECT_LE(upAt, 176);  // enableDelay 2 + 1.5
    ASSERT_GT(downAt, 0);
    EXPECT_GE(downAt - upAt, 99);   // disableDelay 3 - 1
    EXPECT_LE(downAt - upAt, 201);  // 3 + 1
}
