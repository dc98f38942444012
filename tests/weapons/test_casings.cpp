// Casings are small bodies: thrown from the ejection port they land on the floor, bounce and roll,
// and stay there (with no life span) instead of falling through; they pass through the player and
// the projectiles; only so many are about at once, the oldest going first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/world.h"
#include "platform/physics/scene/collider.h"
#include "platform/physics/scene/collision_matrix.h"
#include "weapon_world.h"
#include "weapons/capsule.h"

using namespace tarvex;
using tarvex::test::WeaponWorld;

namespace {

constexpr const char* kTemplates[] = {
    "45acp_case", "45acp_round", "9x19_case", "9x19_round", "556_case",
    "556_round",  "308_case",    "308_round", "12ga_case",  "12ga_round",
};

/// A floor with its top at y = 0 and the range's collision matrix.
void booth(World& w) {
    GameObject* m = w.createObject("Physics");
    m->setActive(false);
    m->addComponent<CollisionMatrix>()->ignore = {{8, 9}, {9, 9}, {8, 10}, {9, 10}};
    m->setActive(true);
    GameObject* g = w.createObject("Floor");
    g->transform().localPosition = {0, -0.5f, 0};
    BoxCollider* floor = g->addComponent<BoxCollider>();
    floor->size = {20, 1, 20};
    floor->bounciness = 0.5f;  // as the range's ground
}

/// A casing ejected 1.2 m up, thrown up and to the right as from a rifle's port.
GameObject* eject(World& w, const std::string& name, float lifeSpam = -1) {
    Template t = Template::load("weapons/casings/" + name);
    GameObject* g = w.instantiate(t, {0, 1.2f, 0}, Quat::euler(0, 0, -50));
    if (g && lifeSpam >= 0) g->getComponent<Capsule>()->lifeSpam = lifeSpam;
    return g;
}

float horizontal(Vec3 a, Vec3 b) { return Vec2{a.x - b.x, a.z - b.z}.length(); }

}  // namespace

TEST(Casings, LandBounceAndRollOnTheFloorAndStayThere) {
    for (const char* name : kTemplates) {
        SCOPED_TRACE(name);
        WeaponWorld t;
        booth(t.world);
        Ref<GameObject> c = eject(t.world, name, 0);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->layer, Capsule::kLayer);
        const Vec3 start = c->transform().position();
        bool touched = false;
        float afterTouch = 0, rebound = 0;
        Vec3 firstTouch;
        for (int i = 0; i < 240; ++i) {
            t.frames(1);
            const Vec3 p = c->transform().position();
            if (!touched && p.y < 0.03f) {
                touched = true;
                firstTouch = p;
            }
            if (touched) {
                rebound = std::max(rebound, p.y);
                afterTouch = std::max(afterTouch, horizontal(p, firstTouch));
            }
        }
        ASSERT_TRUE(touched) << "never reached the floor";
        EXPECT_GT(afterTouch, 0.02f) << "neither bounced nor rolled on";
        EXPECT_GT(horizontal(c->transform().position(), start), 0.1f) << "not thrown out";
        t.world.runSeconds(30, 1.0f / 60);
        ASSERT_TRUE(c) << "a casing with no life span went";
        const Vec3 p = c->transform().position();
        EXPECT_GT(p.y, 0.0f) << "sank into the floor";
        EXPECT_LT(p.y, 0.03f) << "not lying on the floor";
        EXPECT_GT(rebound, p.y + 0.005f) << "no bounce";
        EXPECT_TRUE(c->getComponent<Rigidbody>()->isKinematic) << "not come to rest";
        t.world.runSeconds(1, 1.0f / 60);
        EXPECT_EQ(c->transform().position(), p) << "still creeping";
    }
}

TEST(Casings, PassThroughThePlayerAndTheProjectilesButNotTheWorld) {
    struct Case {
        const char* what;
        int layer;
        float restsAbove;  ///< metres: the floor (0) or the shelf's top (0.5)
    };
    const Case cases[] = {{"a shelf of the world", 0, 0.5f}, {"the player", 8, 0}, {"a projectile", 9, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        WeaponWorld t;
        booth(t.world);
        GameObject* shelf = t.world.createObject("Shelf");
        shelf->layer = k.layer;
        shelf->transform().localPosition = {0, 0.25f, 0};
        shelf->addComponent<BoxCollider>()->size = {20, 0.5f, 20};
        Ref<GameObject> c = t.world.instantiate(Template::load("weapons/casings/556_case"), {0, 1.2f, 0},
                                                Quat::euler(0, 0, -50));
        ASSERT_TRUE(c);
        t.world.runSeconds(4, 1.0f / 60);
        ASSERT_TRUE(c);
        EXPECT_NEAR(c->transform().position().y, k.restsAbove, 0.03f);
    }
}

TEST(Casings, OnlySoManyAreAboutTheOldestGoFirst) {
    WeaponWorld t;
    booth(t.world);
    std::vector<Ref<GameObject>> made;
    const int n = Capsule::kMaxLive + 12;
    for (int i = 0; i < n; ++i) {
        made.emplace_back(eject(t.world, "9x19_case", 0));
        t.frames(1);
    }
    EXPECT_EQ(static_cast<int>(t.world.findObjectsOfType<Capsule>().size()), Capsule::kMaxLive);
    for (int i = 0; i < n; ++i) EXPECT_EQ(static_cast<bool>(made[static_cast<size_t>(i)]), i >= 12) << "casing " << i;

    // ones that expired leave their room: the next ones remove nobody
    WeaponWorld u;
    booth(u.world);
    for (int i = 0; i < 10; ++i) eject(u.world, "9x19_case", 0.5f);
    u.frames(60);
    EXPECT_EQ(u.world.findObjectsOfType<Capsule>().size(), 0u);
    std::vector<Ref<GameObject>> kept;
    for (int i = 0; i < Capsule::kMaxLive; ++i) kept.emplace_back(eject(u.world, "9x19_case", 0));
    u.frames(1);
    EXPECT_EQ(static_cast<int>(u.world.findObjectsOfType<Capsule>().size()), Capsule::kMaxLive);
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}
