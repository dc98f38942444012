// Contacts: the rules by tag, mark placement, the ricochet decision and thin targets far away.
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "range.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

const std::string kHole = TARVEX_TESTDATA_DIR "/ballistics/hole";

/// Collects the engine log lines while alive.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        Log::setSink([this](Log::Level, std::string_view l) { lines.emplace_back(l); });
    }
    ~LogLines() { Log::setSink({}); }
    bool has(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

int countNamed(World& w, const std::string& name) {
    int n = 0;
    for (const auto& o : w.objects())
        if (o->name == name && !o->destroyed()) ++n;
    return n;
}

/// Writes the speed its object has during its first contact into `out` (it may not outlive the frame).
class ContactSpeed : public Component {
public:
    float* out = nullptr;
    void onCollisionEnter(const Collision& c) override {
        if (out && *out < 0) *out = c.velocity.length();
    }
};

/// A plate whose struck face looks back at the shooter, turned `angle` degrees about the vertical.
Quat turned(float angle) { return Quat::angleAxis(angle, {0, 1, 0}); }

}  // namespace

TEST(BulletContacts, TagsDecideBetweenHitMissAndFlyingOn) {
    struct Case {
        const char* tag;
        bool destroyed, miss, ricochetFlag, mark;
    };
    const Case cases[] = {
        {"Enemy", true, false, false, false},       {"Target", true, false, false, false},
        {"Hostage", true, false, false, false},     {"Player", false, false, false, false},
        {"NoRicochet", true, true, true, true},     {"TargetRicochet", true, false, false, true},
        {"Untagged", true, true, true, true},       {"Steel", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        LogLines log;
        Range r;
        HitLog* plate = r.plate("Plate", c.tag, {0, 1, 10}, {1, 1, 0.005f});
        Bullet* b = r.shoot({.speed = 900, .gravity = false}, {0, 1, 0});
        b->ricochetProb = 1;  // never ricochets: the tag alone decides
        b->impactHole = Template::load(kHole);
        b->makeHolePool = false;  // marks are created directly, so they can be counted
        b->printDebug = true;
        Ref<GameObject> shot = &b->gameObject();
        const long long misses = Bullet::missesBooked;
        r.frames(2);
        ASSERT_EQ(plate->hits.size(), 1u);
        EXPECT_EQ(plate->tags[0], "WepProjectile");
        EXPECT_EQ(!shot, c.destroyed);
        EXPECT_EQ(Bullet::missesBooked - misses, c.miss ? 1 : 0);
        EXPECT_EQ(countNamed(r.w, "Hole"), c.mark ? 1 : 0);
        EXPECT_TRUE(log.has("Impact: vel = "));
        EXPECT_TRUE(log.has(" / Plate"));
        if (shot) {
            EXPECT_EQ(b->ricochet, c.ricochetFlag);
        }
        EXPECT_EQ(log.has("Hit Player!! Verify for problems..."), std::string(c.tag) == "Player");
    }
}

TEST(BulletContacts, MarkSitsOnTheStruckFaceFacingTheShooter) {
    for (float angle : {0.0f, 50.0f}) {
        SCOPED_TRACE(angle);
        Range r;
        const Quat rot = turned(angle);
        HitLog* plate = r.plate("Plate", "Untagged", {0, 1, 10}, {2, 2, 0.01f}, rot);
        Bullet* b = r.shoot({.speed = 400, .gravity = false}, {0, 1, 0});
        b->ricochetProb = 0;
        b->impactHole = Template::load(kHole);
        b->makeHolePool = false;
        b->holeScale = 2;
        r.frames(2);
        ASSERT_EQ(plate->hits.size(), 1u);
        Transform& pt = plate->transform();
        ASSERT_EQ(pt.childCount(), 1);
        Transform& mark = *pt.child(0);
        const Vec3 normal = rot * Vec3{0, 0, -1};
        const Vec3 face = pt.position() + normal * 0.005f;
        EXPECT_NEAR(dot(mark.position() - face, normal), 0.005f, 1e-3f);  // forwardGap off the face
        EXPECT_LT(distance(mark.position(), pt.position()), 0.1f);          // where the flight met it
        EXPECT_GT(dot(mark.forward(), normal), 0.999f);
        EXPECT_EQ(mark.localScale, (Vec3{2, 2, 2}));
        // the roll is a whole number of degrees
        const float roll = mark.localEulerAngles().z;
        EXPECT_NEAR(roll, std::round(roll), 0.02f);
    }
}

TEST(BulletContacts, RicochetRollFollowsAngleAndProbability) {
    struct Case {
        float angle, ricochetAng, prob;
        std::vector<float> draws;
        bool ricochet;
        size_t drawsTaken;
    };
    const Case cases[] = {
        {60, 45, 0.5f, {0.4f}, false, 1},        // prob > r1: no ricochet
        {60, 45, 0.5f, {0.6f}, true, 1},         // shallow enough: ricochet
        {45, 45, 0.5f, {0.6f}, true, 1},         // exactly at 90 - ricochetAng
        {30, 45, 0.5f, {0.6f, 0.7f}, true, 2},   // steep: r2 >= 1.25 prob
        {30, 45, 0.5f, {0.6f, 0.6f}, false, 2},  // steep: r2 < 0.625
        {30, 70, 0.5f, {0.6f}, true, 1},         // a larger ricochetAng takes steeper hits
    };
    for (const Case& c : cases) {
        size_t i = 0;
        bool got = Bullet::ricochetRoll(c.angle, c.ricochetAng, c.prob, [&] { return c.draws.at(i++); });
        EXPECT_EQ(got, c.ricochet) << c.angle << " deg";
        EXPECT_EQ(i, c.drawsTaken);
    }
    // with the defaults: one half for shallow contacts, 0.5 × 0.375 for steep ones
    Random::seed(11);
    int shallow = 0, steep = 0;
    const int n = 20000;
    for (int k = 0; k < n; ++k) {
        shallow += Bullet::ricochetRoll(60, 45, 0.5f, [] { return Random::value(); });
        steep += Bullet::ricochetRoll(20, 45, 0.5f, [] { return Random::value(); });
    }
    EXPECT_NEAR(shallow / double(n), 0.5, 0.015);
    EXPECT_NEAR(steep / double(n), 0.1875, 0.015);
    EXPECT_FLOAT_EQ(Bullet::impactAngle({}, {0, 0, 1}), 0);
    EXPECT_NEAR(Bullet::impactAngle({1, 0, 0}, {0, 0, 1}), 90, 1e-4);
    EXPECT_NEAR(Bullet::impactAngle({0, 0, -5}, {0, 0, 1}), 180, 1e-4);
}

TEST(BulletContacts, RicochetTableOfAngleProbabilityAndSpeedAfterDamping) {
    // The angle is measured with the velocity during the contact, which keeps only the part along
    // the surface: any glancing hit reads 90 degrees; what decides is the speed left after damping.
    struct Case {
        const char* name;
        float speed, angle, prob, ricochetAng, dump;
        const char* tag;
        bool ricochet;
        float speedAfter;  // expected speed after a ricochet
    };
    const float s60 = std::sin(60 * kDeg2Rad), s20 = std::sin(20 * kDeg2Rad);
    const Case cases[] = {
        {"glancing, fast", 900, 60, 1e-6f, 45, 0.65f, "Untagged", true, 900 * s60 * 0.65f},
        {"head-on: nothing left along the surface", 900, 0, 1e-6f, 45, 0.65f, "Untagged", false, 0},
        {"under 100 m/s after damping", 300, 20, 1e-6f, 45, 0.65f, "Untagged", false, 0},
        {"no damping keeps the speed", 300, 20, 1e-6f, 45, 0, "Untagged", true, 300 * s20},
        {"probability 0 disables", 900, 60, 0, 45, 0.65f, "Untagged", false, 0},
        {"probability 1 never passes", 900, 60, 1, 45, 0.65f, "Untagged", false, 0},
        {"angle 0 disables", 900, 60, 1e-6f, 0, 0.65f, "Untagged", false, 0},
        {"NoRicochet surface", 900, 60, 1e-6f, 45, 0.65f, "NoRicochet", false, 0},
        {"TargetRicochet surface", 900, 60, 1e-6f, 45, 0.65f, "TargetRicochet", true, 900 * s60 * 0.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        HitLog* plate = r.plate("Plate", c.tag, {0, 1, 5}, {3, 3, 0.005f}, turned(c.angle));
        plate->getComponent<BoxCollider>()->friction = 0;  // the contact keeps the whole glancing speed
        Bullet* b = r.shoot({.speed = c.speed, .drag = 0.5f, .gravity = false}, {0, 1, 0});
        float contactSpeed = -1;
        b->gameObject().addComponent<ContactSpeed>()->out = &contactSpeed;
        b->ricochetProb = c.prob;
        b->ricochetAng = c.ricochetAng;
        b->impactVelDump = c.dump;
        Ref<GameObject> shot = &b->gameObject();
        const long long misses = Bullet::missesBooked;
        r.frames(1);  // struck in the first step
        ASSERT_EQ(plate->hits.size(), 1u);
        // during the contact only the part of the velocity along the surface is left
        EXPECT_NEAR(contactSpeed, c.speed * std::sin(c.angle * kDeg2Rad), c.speed * 0.02f);
        const bool miss = std::string(c.tag) != "TargetRicochet" && !c.ricochet;
        EXPECT_EQ(Bullet::missesBooked - misses, miss ? 1 : 0);
        EXPECT_EQ(bool(shot), c.ricochet);
        if (!c.ricochet || !shot) continue;
        EXPECT_TRUE(b->ricochet);
        EXPECT_NEAR(b->bulletRB->velocity().length(), c.speedAfter, c.speedAfter * 0.05f);
        EXPECT_FLOAT_EQ(b->bulletRB->drag, c.dump > 0 ? 1.0f : 0.5f);  // damping doubles the drag
    }
}

TEST(BulletContacts, FastProjectilesStrikeThinTargetsNearAndFar) {
    struct Case {
        const char* calibre;
        float thickness, distance;
    };
    const Case cases[] = {{"bullet_556", 0.001f, 10}, {"bullet_9mm", 0.001f, 25}, {"bullet_308", 0.005f, 500},
                          {"bullet_556", 0.005f, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.calibre) + " at " + std::to_string(c.distance));
        Range r;
        Bullet* b = r.fire(c.calibre, {0, 100, 0});
        ASSERT_NE(b, nullptr);
        b->casualMode = true;  // no spread, so the crossing can be predicted
        b->useWind = false;
        // where the flight crosses the plate: the same shot flown once without it
        double y = 100;
        int steps = 0;
        {
            Range free;
            Bullet* twin = free.fire(c.calibre, {0, 100, 0});
            ASSERT_NE(twin, nullptr);
            twin->casualMode = true;
            twin->useWind = false;
            Vec3 last = twin->transform().position();
            while (last.z < c.distance && steps < 1000) {
                free.frames(1);
                ++steps;
                const Vec3 p = twin->transform().position();
                if (p.z >= c.distance) y = last.y + (p.y - last.y) * (c.distance - last.z) / (p.z - last.z);
                last = p;
            }
        }
        HitLog* plate = r.plate("Paper", "Target", {0, static_cast<float>(y), c.distance + c.thickness / 2},
                                {1, 1, c.thickness});
        Ref<GameObject> shot = &b->gameObject();
        r.frames(steps + 1);
        ASSERT_EQ(plate->hits.size(), 1u) << "passed through";
        EXPECT_EQ(plate->frames[0], steps) << "struck in the step of arrival";
        const Collision& hit = plate->hits[0];
        ASSERT_GE(hit.contactCount, 1);
        EXPECT_NEAR(hit.contacts[0].point.z, c.distance, 0.002f);
        EXPECT_NEAR(hit.contacts[0].point.y, y, 0.05f);
        EXPECT_FALSE(shot);  // a target hit ends the projectile
    }
}
