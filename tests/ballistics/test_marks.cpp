// Impact marks: the bounded pool, reuse of the oldest mark, hiding, expiry, marks riding on moving
// targets, clearing, and silence without a world.
#include <memory>

#include "ballistics/bullet_hole_pool.h"
#include "ballistics/particle_burst.h"
#include "range.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

// TARVEX_TESTDATA_DIR has to expand to a string literal, because it is joined to the literal after
// it at compile time.
const std::string kMark = TARVEX_TESTDATA_DIR "/ballistics/mark";
const std::string kShortMark = TARVEX_TESTDATA_DIR "/ballistics/mark_short";
const std::string kBareMark = TARVEX_TESTDATA_DIR "/ballistics/hole";  // no pool component

// Counts from the world's objects and not from the queue, so a mark that was dropped from the
// queue but left in the scene would still show up.
int liveMarks(World& w) {
    int n = 0;
    for (const auto& o : w.objects())
        if (!o->destroyed() && o->getComponent<BulletHolePool>()) ++n;
    return n;
}

struct Marks : testing::Test {
    // Declared before w, which binds to a member of this Range; members initialise in declaration
    // order.
    std::unique_ptr<Range> r = std::make_unique<Range>();
    World& w = r->w;
    Template mark = Template::load(kMark);

    void SetUp() override {
        // The queue and its bound are static and outlive a test, so each test of this fixture
        // starts from an empty queue.
        BulletHolePool::holesPool.clear();
        BulletHolePool::poolSize = 200;
    }
    // Tests outside this fixture have no SetUp. The one below that queues three marks would get
    // only two if a bound of 1 leaked into it.
    void TearDown() override { BulletHolePool::poolSize = 200; }
    /// Places a mark at (x, 0, 0) and returns the mark now at the back of the queue.
    BulletHolePool* place(float x, Transform* parent = nullptr, float scale = 1, const Template* t = nullptr) {
        // The new or reused mark is read from the back of the queue, since both end up there.
        BulletHolePool::CreateHole({x, 0, 0}, Quat{}, parent, t ? *t : mark, scale);
        return BulletHolePool::holesPool.empty() ? nullptr : BulletHolePool::holesPool.back().get();
    }
};

}  // namespace

TEST_F(Marks, TheBoundKeeps201MarksThenReusesTheOldest) {
    std::vector<BulletHolePool*> made;
    // A new mark is made while the queue holds no more than poolSize. The last pass finds 200
    // marks, which is not above 200, so a 201st is added.
    for (int i = 0; i < 201; ++i) made.push_back(place(static_cast<float>(i)));
    EXPECT_EQ(liveMarks(w), 201);
    ASSERT_EQ(BulletHolePool::holesPool.size(), 201u);

    GameObject* target = w.createObject("Target");
    target->transform().localPosition = {0, 5, 0};
    // The target sits at y = 5 while the mark is asked for at y = 0, so the position check below
    // fails if the point is taken as local to the parent.
    BulletHolePool* reused = place(500, &target->transform(), 2);
    EXPECT_EQ(reused, made[0]);  // the oldest, now the newest
    EXPECT_EQ(liveMarks(w), 201);
    EXPECT_EQ(BulletHolePool::holesPool.front().get(), made[1]);
    EXPECT_EQ(reused->transform().parent(), &target->transform());
    EXPECT_NEAR(distance(reused->transform().position(), Vec3{500, 0, 0}), 0, 1e-3f);
    EXPECT_NEAR(reused->transform().lossyScale().x, 2, 1e-5f);
    // Reuse goes round in placing order: made[0] moved to the back, which left made[1] next.
    EXPECT_EQ(place(501), made[1]);
}

TEST_F(Marks, DestroyedMarksLeaveTheQueueAndAreNeverReused) {
    // A bound of 3 lets four marks exist at once, so all four placings below make new ones.
    BulletHolePool::poolSize = 3;
    const Template shortMark = Template::load(kShortMark);
    place(0, nullptr, 1, &shortMark);  // expires after 0.5 s
    // Once the two short-lived marks around it expire, this one is at the front of the queue.
    BulletHolePool* keep = place(1);
    place(2, nullptr, 1, &shortMark);
    place(3);
    r->frames(30);  // 0.6 s
    EXPECT_EQ(BulletHolePool::LiveCount(), 2);
    EXPECT_EQ(BulletHolePool::holesPool.size(), 2u);
    // room again: new marks until the queue is over the bound, then the oldest live one
    place(4);
    place(5);
    EXPECT_EQ(liveMarks(w), 4);
    // Four marks are queued, which is above 3, so the front one is taken.
    EXPECT_EQ(place(6), keep);
}

TEST_F(Marks, AHiddenMarkStaysQueuedAndShowsWithItsDustWhenReused) {
    // A bound of 1 allows two marks; the third placing is the first to reuse.
    BulletHolePool::poolSize = 1;
    BulletHolePool* first = place(0);
    place(1);
    auto* dust = first->transform().find("Dust")->gameObject().getComponent<ParticleBurst>();
    EXPECT_EQ(dust->bursts, 1);
    first->gameObject().broadcastMessage("disableHitHole");
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(BulletHolePool::holesPool.size(), 2u);
    EXPECT_EQ(place(2), first);
    EXPECT_TRUE(first->gameObject().activeInHierarchy());
    EXPECT_EQ(dust->bursts, 2);  // the dust plays again
}

TEST_F(Marks, ATemplateWithoutThePoolComponentStillCountsTowardsTheBound) {
    BulletHolePool::poolSize = 2;
    const Template bare = Template::load(kBareMark);
    // The first three placings make objects and the other three reuse them. liveMarks sees them
    // only if the component was added on placing, as the template has none.
    for (int i = 0; i < 6; ++i) place(static_cast<float>(i), nullptr, 1, &bare);
    EXPECT_EQ(liveMarks(w), 3);
}

TEST_F(Marks, EachMarkHasAWholeDegreeRollAndFacesAlongItsRotation) {
    const Quat facing = Quat::fromToRotation(Vec3::forward(), Vec3{1, 0, 0});
    for (int i = 0; i < 20; ++i) {
        BulletHolePool::CreateHole({0, 0, 0}, facing, nullptr, mark, 1);
        Transform& t = BulletHolePool::holesPool.back()->transform();
        // A roll about the mark's own forward axis leaves that axis unchanged, so this holds
        // whatever the roll is.
        EXPECT_GT(dot(t.forward(), Vec3{1, 0, 0}), 0.9999f);
        const float roll = t.localEulerAngles().z;
        EXPECT_NEAR(roll, std::round(roll), 2e-3f);
    }
}

TEST_F(Marks, AShotMarkRidesOnTheMovingTargetItStruck) {
    GameObject* target = w.createObject("Paper");
    target->tag = "Target";
    target->transform().localPosition = {0, 1, 10};
    target->addComponent<BoxCollider>()->size = {1, 1, 0.01f};
    target->addComponent<Rigidbody>()->isKinematic = true;  // a carrier moves it
    // At 300 m/s the 10 m take about 0.033 s, well within the five 0.02 s frames below. Without
    // gravity the hit stays at x = 0.2, y = 1.1.
    Bullet* b = r->shoot({.speed = 300, .gravity = false}, {0.2f, 1.1f, 0});
    b->impactHole = mark;
    r->frames(5);
    ASSERT_EQ(BulletHolePool::LiveCount(), 1);
    Transform& m = BulletHolePool::holesPool.back()->transform();
    EXPECT_EQ(m.parent(), &target->transform());
    const Vec3 offset = m.position() - target->transform().position();
    EXPECT_NEAR(offset.x, 0.2f, 0.01f);
    EXPECT_LT(offset.z, 0);  // on the face towards the shooter
    // the carrier moves and turns the target: the mark keeps its place on the paper
    for (int i = 1; i <= 20; ++i) {
        target->transform().localPosition = {0.1f * static_cast<float>(i), 1, 10};
        target->transform().localRotation = Quat::angleAxis(2.0f * static_cast<float>(i), {0, 1, 0});
        r->frames(1);
    }
    // In the target's own space the hit is at y = 1.1 - 1 = 0.1. offset.z was measured before any
    // turn, so it serves as the local z too.
    const Vec3 now = target->transform().inverseTransformPoint(m.position());
    EXPECT_NEAR(distance(now, Vec3{0.2f, 0.1f, offset.z}), 0, 0.02f);
    // Guards against a pass with a target that never moved; the loop ends at x = 2.
    EXPECT_GT(target->transform().position().x, 1.5f);
}

TEST_F(Marks, ClearingRemovesEveryMarkAndTellsThePlayerWhenAsked) {
    w.createObject("Strings")->addComponent<StringDataBase>();
    w.createObject("Console")->addComponent<ConsoleMsg>();
    std::vector<std::string> heard;
    w.addPlayerMessageListener([&](long long, const std::string& t, const std::string&) {
        if (!t.empty()) heard.push_back(t);
    });
    r->frames(2);
    for (int i = 0; i < 5; ++i) place(static_cast<float>(i));

    BulletHolePool::ClearPool(false, false);
    r->frames(2);
    EXPECT_EQ(liveMarks(w), 0);
    EXPECT_TRUE(BulletHolePool::holesPool.empty());
    EXPECT_TRUE(heard.empty());

    place(0);
    BulletHolePool::ClearPool(true, true);  // no lane counter: the reset is skipped
    r->frames(2);
    EXPECT_EQ(liveMarks(w), 0);
    // Exactly one entry also proves that the earlier clear, with both flags false, added nothing.
    EXPECT_EQ(heard, std::vector<std::string>{"BulletHoles Cleared"});
    // the pool starts afresh
    place(1);
    EXPECT_EQ(liveMarks(w), 1);
}

// A plain TEST, because the fixture's Range would keep a world alive and World::current() could
// not be null.
TEST(MarksWithoutAWorld, NothingIsPlacedOrClearedAndAClosedWorldLeavesNothingBehind) {
    BulletHolePool::holesPool.clear();
    const Template mark = Template::load(kMark);
    {
        World w;
        BulletHolePool::CreateHole({}, Quat{}, nullptr, Template{}, 1);  // no template, empty pool
        EXPECT_TRUE(BulletHolePool::holesPool.empty());
        EXPECT_EQ(liveMarks(w), 0);
        for (int i = 0; i < 3; ++i) BulletHolePool::CreateHole({}, Quat{}, nullptr, mark, 1);
        EXPECT_EQ(BulletHolePool::holesPool.size(), 3u);
    }
    // Leaving the scope destroyed the world, and its three marks must have left the static queue
    // with it.
    EXPECT_TRUE(BulletHolePool::holesPool.empty());
    ASSERT_EQ(World::current(), nullptr);
    BulletHolePool::CreateHole({}, Quat{}, nullptr, mark, 1);
    BulletHolePool::ClearPool(true, true);
    EXPECT_TRUE(BulletHolePool::holesPool.empty());
}

TEST_F(Marks, EveryCalibreLeavesAPooledMarkOnAPaperTarget) {
    for (const char* calibre : {"bullet_9mm", "bullet_38_357", "bullet_556", "bullet_762x39", "bullet_308", "pellet_12ga"}) {
        SCOPED_TRACE(calibre);
        Range range;
        // The queue is shared between passes, so it is emptied for LiveCount to concern this
        // calibre alone.
        BulletHolePool::holesPool.clear();
        GameObject* paper = range.w.createObject("Paper");
        paper->tag = "Target";
        paper->transform().localPosition = {0, 0, 10};
        paper->addComponent<BoxCollider>()->size = {2, 2, 0.01f};
        ASSERT_NE(range.fire(calibre, {0, 0, 0}), nullptr);
        // Ten frames are 0.2 s, enough to cover the 10 m for anything averaging over 50 m/s.
        range.frames(10);
        ASSERT_EQ(BulletHolePool::LiveCount(), 1);
        EXPECT_EQ(BulletHolePool::holesPool.back()->transform().parent(), &paper->transform());
    }
}
