// Hit zones on the target templates: rings and zones score once, pellets by their factor, hostages
// penalize, misses are booked once per projectile, budgets, groups and the closing window.
#include "lane.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

constexpr float kFaceY = 1.3f;  // centre of the paper target's face

}  // namespace

// The offsets are measured from the face centre, and the distance decides the ring: (-0.07, 0.02)
// is 0.073 m out, inside the black at 0.092 m, while (0.12, 0.12) is 0.17 m out, inside ring 1.
// The corner at 0.31 m is still on the paper but beyond the last ring, so it books a miss. The
// points are the zone's own, not the printed ring numbers.
TEST(TargetHit, EachRingOfThePaperTargetScoresItsPointsOnce) {
    struct Case {
        const char* where;
        float x, y;
        float points;
        const char* message;
    };
    // printed rings: 10 at 0.023 m, 9 at 0.046 m, black to 0.092 m, ring 1 at 0.23 m
    const Case cases[] = {
        {"bullseye", 0.005f, 0.01f, 5, "Bullseye! +5"},   {"bullseye edge", 0.02f, 0, 5, "Bullseye! +5"},
        {"yellow", 0, -0.035f, 3, "Yellow Hit! +3"},      {"black", -0.07f, 0.02f, 2, "Black Hit! +2"},
        {"outer", 0.12f, 0.12f, 1, "Hit! +1"},            {"paper corner", 0.22f, 0.22f, 0, "Miss!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Lane lane;
        Bullet* b = lane.shoot(c.x, kFaceY + c.y);
        // The reference is taken while the projectile exists and reads as none once it is
        // destroyed; a plain pointer would be left dangling.
        Ref<GameObject> shot = &b->gameObject();
        lane.frames(10);
        EXPECT_FALSE(shot);  // the projectile ends on the paper
        EXPECT_FLOAT_EQ(lane.counter->rawPoints, c.points);
        // One shot makes one booking, a hit or a miss. The larger rings around the one struck must
        // add nothing.
        EXPECT_EQ(lane.counter->hitsBooked(), c.points != 0 ? 1 : 0);
        EXPECT_EQ(lane.counter->missesBooked(), c.points != 0 ? 0 : 1);
        EXPECT_TRUE(lane.said(c.message)) << (lane.messages.empty() ? "" : lane.messages.back());
    }
}

// Here x and y are positions in the lane, not offsets from a face centre. The first shot passes
// through zones worth 5, 2 and 1; scoring all of them would give 8, but only the best one counts.
TEST(TargetHit, ZonesOfTheSilhouettesScoreTheBestZoneTheShotCrosses) {
    struct Case {
        const char* templ;
        float x, y, points;
        const char* message;
    };
    const Case cases[] = {
        {"targets/ipsc_silhouette", 0, 0.84f, 5, "Alpha! +5"},  // A inside C inside D
        {"targets/ipsc_silhouette", 0.14f, 0.84f, 2, "Charlie! +2"},
        {"targets/ipsc_silhouette", 0.28f, 0.5f, 1, "Delta! +1"},
        {"targets/ipsc_silhouette", 0.09f, 1.2f, 3, "Bravo! +3"},
        {"targets/ipsc_silhouette", 0, 1.25f, 5, "Alpha! +5"},
        {"targets/nato_silhouette", 0, 0.96f, 5, "HeadShot! +5"},
        {"targets/nato_silhouette", 0.3f, 0.4f, 1, "Hit! +1"},
        {"targets/steel_gong", 0.1f, 1.1f, 1, "Gong Hit!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " " + c.message);
        Lane lane(c.templ);
        lane.shoot(c.x, c.y);
        lane.frames(10);
        EXPECT_FLOAT_EQ(lane.counter->rawPoints, c.points);
        // The sum of hits and misses also catches a surrounding zone that books a miss beside the
        // scored hit.
        EXPECT_EQ(lane.counter->hitsBooked() + lane.counter->missesBooked(), 1);
        EXPECT_TRUE(lane.said(c.message));
    }
}

// Each pellet books its zone's points times the weapon's factor: 4 * 5 * 0.25 = 5, the same as one
// bullet in the bullseye. The hits are still counted singly, so four hits belong to one shot.
TEST(TargetHit, PelletsOfOneShotBookTheirHitsByTheFactor) {
    Lane lane;
    lane.equip(0.25f);  // four pellets make one shot's points
    // The shot is counted once by hand, and the false passed to shoot keeps the pellets from
    // counting as further shots. Each pellet lands 0.017 m from the centre, inside the 0.023 m
    // bullseye.
    TargetCount::AddShot();
    // apart enough that the pellets do not touch each other on the way
    for (Vec2 d : {Vec2{-0.012f, -0.012f}, Vec2{-0.012f, 0.012f}, Vec2{0.012f, -0.012f}, Vec2{0.012f, 0.012f}})
        lane.shoot(d.x, kFaceY + d.y, false);
    lane.frames(10);
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, 5);
    EXPECT_EQ(lane.counter->hitsBooked(), 4);
    EXPECT_EQ(lane.counter->shotsFired, 1);
}

// A penalty is a hit with negative points: it lowers the sum by 5 and raises hitsBooked, not
// missesBooked.
TEST(TargetHit, HostageHitPenalizesAndTheBadGuyScores) {
    struct Case {
        float x;
        float points;
        const char* message;
    };
    for (const Case& c : {Case{-0.16f, -5, "Hostage Hit! -5"}, Case{0.16f, 5, "Hit!"}}) {
        SCOPED_TRACE(c.message);
        Lane lane("targets/hostage_target");
        lane.shoot(c.x, 1.0f);
        lane.frames(10);
        EXPECT_FLOAT_EQ(lane.counter->rawPoints, c.points);
        EXPECT_EQ(lane.counter->hitsBooked(), 1);
        EXPECT_TRUE(lane.said(c.message));
    }
}

TEST(TargetHit, AMissIsBookedOncePerProjectileHoweverManyZonesItTouches) {
    Lane lane("targets/ipsc_silhouette");
    for (TargetHit* z : lane.target->getComponentsInChildren<TargetHit>()) z->active = false;  // none scores
    Bullet* b = lane.shoot(0, 0.84f);  // through A, C and D
    // This total is static and grows across tests, so the difference is compared. It is read
    // before the frames in which the bullet arrives.
    const long long before = TargetCount::bookingsWithoutPoints;
    lane.frames(10);
    EXPECT_EQ(lane.counter->missesBooked(), 1);
    EXPECT_EQ(TargetCount::bookingsWithoutPoints - before, 1);
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, 0);
    (void)b;

    // a projectile already booked (it ricocheted) books nothing more on a zone that does not score
    GameObject* stray = lane.w.createObject("Stray");
    // The stray gets both the projectile tag and a Bullet, so the ricochet mark is what sets it
    // apart from a projectile whose miss would be booked. The zones it strikes are still switched
    // off by the loop above.
    stray->tag = "WepProjectile";
    auto* sb = stray->addComponent<Bullet>();
    sb->ricochet = true;
    lane.zone("Alpha")->projectileHit(*stray);
    lane.zone("Delta")->projectileHit(*stray);
    EXPECT_EQ(lane.counter->missesBooked(), 1);
}

// Without its own counter the ring cannot score, and the miss goes to the current counter instead.
// Booking it sets ricochet on the bullet, the mark that stops a second booking for the same
// projectile.
TEST(TargetHit, AZoneWithoutCounterBooksItsMissOnlyWhileTheCurrentCounterCounts) {
    Lane lane;
    TargetHit* ring = lane.zone("Outer");
    ring->targetCount = nullptr;
    GameObject* p = lane.w.createObject("P");
    p->tag = "WepProjectile";
    auto* b = p->addComponent<Bullet>();
    ring->projectileHit(*p);
    EXPECT_EQ(lane.counter->missesBooked(), 1);
    EXPECT_TRUE(b->ricochet);
    lane.counter->active = false;
    // The mark is cleared by hand, so that only the inactive counter can explain why the second
    // strike books nothing.
    b->ricochet = false;
    ring->projectileHit(*p);
    EXPECT_EQ(lane.counter->missesBooked(), 1);
}

namespace {

/// Zones built in code on one parent, counted by `lane`'s counter, struck through projectileHit.
struct Zones {
    // Held by reference, so the lane must outlive this helper; the tests declare it first.
    Lane& lane;
    GameObject* parent;
    GameObject* shot;
    // The shared shot has the projectile tag but no Bullet. It can therefore strike many times
    // without being marked as booked, and it books no misses; a test that needs either adds a
    // Bullet itself.
    explicit Zones(Lane& l) : lane(l) {
        parent = lane.w.createObject("Group", &lane.counter->transform());
        shot = lane.w.createObject("Shot");
        shot->tag = "WepProjectile";
    }
    // disableOnHits is the budget still left and goes down with hits; a budget of -1 stands for
    // unlimited and is not counted down.
    TargetHit* add(const std::string& name, int budget, float pts = 1) {
        GameObject* g = lane.w.createObject(name, &parent->transform());
        auto* z = g->addComponent<TargetHit>();
        z->disableOnHits = z->hits = budget;
        z->points = pts;
        z->showMsg = false;
        z->targetCount = lane.counter;
        return z;
    }
};

}  // namespace

// Starting from A 3 and B 2, the first hit on A leaves 2 and 2, since B does not exceed A. The
// second leaves A at 1 and pulls B down to 1. The unlimited zone stays at -1 throughout. Budget
// lost by following another zone scores nothing: three strikes give 3 points.
TEST(TargetHit, GroupKeepsNoZoneWithMoreHitsLeftThanTheZoneLastHit) {
    Lane lane("");
    Zones zs(lane);
    TargetHit* a = zs.add("A", 3);
    TargetHit* b = zs.add("B", 2);
    TargetHit* u = zs.add("Unlimited", -1);
    for (TargetHit* z : {a, b, u}) {
        z->groupHits = true;
        z->targetHits = {a, b, u};
    }
    a->projectileHit(*zs.shot);
    EXPECT_EQ(a->disableOnHits, 2);
    EXPECT_EQ(b->disableOnHits, 2);
    a->projectileHit(*zs.shot);
    EXPECT_EQ(a->disableOnHits, 1);
    EXPECT_EQ(b->disableOnHits, 1);
    b->projectileHit(*zs.shot);  // B used up: A follows it to 0
    EXPECT_EQ(b->disableOnHits, 0);
    EXPECT_EQ(a->disableOnHits, 0);
    EXPECT_EQ(u->disableOnHits, -1);
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, 3);
}

// The single budget unit is spent by the first hit, yet the zone stays active for a short window.
// The second hit at 0.5 s therefore brings the sum from 2 to 4, and the third, after the window,
// adds nothing.
TEST(TargetHit, UsedUpZoneKeepsScoringInsideItsGracePeriodThenSwitchesOff) {
    Lane lane("");
    Zones zs(lane);
    TargetHit* z = zs.add("Plate", 1, 2);
    z->useDisableHitsMode = true;
    z->projectileHit(*zs.shot);
    EXPECT_TRUE(z->isHit);
    EXPECT_EQ(z->disableOnHits, 0);
    lane.seconds(0.5f);
    z->projectileHit(*zs.shot);  // a second projectile within the second still scores
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, 4);
    EXPECT_TRUE(z->active);
    // This wait is long enough whether the window is counted from the first hit or from the
    // second.
    lane.seconds(2.5f);
    EXPECT_FALSE(z->active);
    z->projectileHit(*zs.shot);
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, 4);
    EXPECT_EQ(lane.counter->missesBooked(), 0);  // not a projectile: nothing to book

    // a reset restores the budget, the flags and closes the window
    lane.counter->resetPoints(false);
    lane.equip(1);
    lane.counter->resetPoints(false);
    EXPECT_TRUE(z->active);
    EXPECT_FALSE(z->isHit);
    EXPECT_EQ(z->disableOnHits, 1);
    // isLast is static and shared by all zones, so if it stayed set it would carry over into the
    // next drill.
    EXPECT_FALSE(TargetHit::isLast);
}

// Points and budget are handled separately: the hit 0.06 s after the first scores but lies within
// 0.2 s, so the budget stays at 2. The hit 0.3 s later is outside the interval and takes it to 1.
TEST(TargetHit, PelletsCloseTogetherUseOneBudgetUnitUnderHitDeltaTime) {
    Lane lane("");
    Zones zs(lane);
    TargetHit* z = zs.add("Gong", 3);
    z->hitDeltaTime = 0.2f;
    lane.seconds(0.5f);  // the interval is measured from game time 0 for the first hit
    z->projectileHit(*zs.shot);
    lane.seconds(0.06f);
    z->projectileHit(*zs.shot);
    EXPECT_EQ(z->disableOnHits, 2);
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, 2);
    lane.seconds(0.3f);
    z->projectileHit(*zs.shot);
    EXPECT_EQ(z->disableOnHits, 1);
}

// A zone for explosions only treats a projectile as a miss and marks it, while the explosion
// scores its 4 points. On the barrel the explosion comes first: it uses one budget unit, and later
// projectiles use budget without adding points.
TEST(TargetHit, ExplosionsScoreOnlyWhereAllowedAndThenSilenceProjectilePoints) {
    Lane lane("");
    Zones zs(lane);
    TargetHit* only = zs.add("ExploOnly", -1, 4);
    only->exploOnlyMode = true;
    auto* b = zs.shot->addComponent<Bullet>();
    only->projectileHit(*zs.shot);
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, 0);
    EXPECT_EQ(lane.counter->missesBooked(), 1);
    EXPECT_TRUE(b->ricochet);
    only->hitExplosion(false);
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, 4);
    EXPECT_TRUE(only->isExploded);

    TargetHit* barrel = zs.add("Barrel", 3, 1);
    barrel->hitExplosion(true);
    EXPECT_EQ(barrel->disableOnHits, 2);
    const float before = lane.counter->rawPoints;
    // The mark left by the first zone is removed, so that the missing points are due to the
    // earlier explosion and not to a projectile already booked. The sum is read after the
    // explosion, which may have changed it.
    b->ricochet = false;
    barrel->projectileHit(*zs.shot);  // uses budget, scores no points
    EXPECT_EQ(barrel->disableOnHits, 1);
    EXPECT_FLOAT_EQ(lane.counter->rawPoints, before);

    TargetHit* off = zs.add("Off", -1, 1);
    off->receiveExplo = false;
    off->hitExplosion(false);
    EXPECT_FALSE(off->isHit);
}

// Selector 65 takes a stored text and ignores the zone's own "x"; the text says -5 although this
// zone is worth 1. Selector -1 shows the zone's text as it is, 0 picks the first of the
// alternatives between slashes, and with multiNarrator the leading "+01" is cut off.
TEST(TargetHit, MessagesFollowTheirSelector) {
    struct Case {
        int selector;
        bool multiNarrator;
        const char* msg;
        const char* shown;
    };
    const Case cases[] = {
        {65, false, "x", "Hostage Hit! -5"},
        {-1, false, "Plain text", "Plain text"},
        {0, false, "One/Um/Один", "One"},
        {-1, true, "+01Hit!", "Hit!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        Lane lane("");
        Zones zs(lane);
        TargetHit* z = zs.add("Z", -1);
        z->showMsg = true;
        z->byStringDataBase = c.selector;
        z->multiNarrator = c.multiNarrator;
        z->msgString = c.msg;
        z->projectileHit(*zs.shot);
        lane.frames(3);
        ASSERT_FALSE(lane.messages.empty());
        EXPECT_EQ(lane.messages.back(), c.shown);
    }
}

// Entering counts in enter mode and leaving counts in exit mode. One pass through the volume thus
// books 1 point and takes the budget from 2 to 1 in both modes, not twice.
TEST(TargetHit, SpotModeCountsObjectsEnteringOrLeavingItsVolume) {
    for (bool exitMode : {false, true}) {
        SCOPED_TRACE(exitMode ? "exit mode" : "enter mode");
        Lane lane("");
        Zones zs(lane);
        TargetHit* spot = zs.add("Spot", 2, 1);
        spot->useTargetSpotMode = true;
        spot->exitMode = exitMode;
        auto* body = zs.shot->addComponent<BoxCollider>();
        GameObject* other = lane.w.createObject("Other");
        auto* untagged = other->addComponent<BoxCollider>();
        spot->onTriggerEnter(*untagged);  // wrong tag: nothing
        EXPECT_FALSE(spot->isHit);
        spot->onTriggerEnter(*body);
        EXPECT_EQ(spot->isHit, !exitMode);
        spot->onTriggerExit(*body);
        // In enter mode leaving clears isHit again without booking anything; in exit mode leaving
        // is what sets it.
        EXPECT_EQ(spot->isHit, exitMode);
        EXPECT_FLOAT_EQ(lane.counter->rawPoints, 1);
        EXPECT_EQ(spot->disableOnHits, 1);
    }
}
