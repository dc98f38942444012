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
