// The calibre templates: each loads and its numbers agree with each other.
#include <cstdlib>

#include "range.h"

using namespace tarvex;
using namespace tarvex::test;

TEST(ProjectileTemplates, EveryCalibreLoadsWithConsistentValues) {
    const char* calibres[] = {"bullet_9mm", "bullet_38_357", "bullet_556", "bullet_762x39", "bullet_308", "pellet_12ga"};
    for (const char* name : calibres) {
        SCOPED_TRACE(name);
        Range r;
        Bullet* b = r.fire(name, {0, 1, 0});
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->gameObject().tag, "WepProjectile");
        ASSERT_TRUE(b->bulletRB);
        EXPECT_EQ(&b->bulletRB->gameObject(), &b->gameObject());
        const Rigidbody& rb = *b->bulletRB;
        EXPECT_EQ(rb.collisionDetectionMode, 1);  // thin targets need the sweep
        EXPECT_TRUE(rb.useGravity);
        EXPECT_GT(rb.drag, 0);
        EXPECT_NEAR(std::strtof(b->massName.c_str(), nullptr), rb.mass * 1000, 1e-3);
        EXPECT_NEAR(b->mvRecoil, b->startVel * rb.mass, 1e-3);
        EXPECT_FALSE(b->caliberName.empty());
        EXPECT_GT(b->startVel, b->velSpam);
        EXPECT_GT(b->lifeSpam, 0);
        // the drift stays well under the bullet's weight
        EXPECT_LE(b->aCoef, rb.mass * b->maxG * kG + 1e-4);
        ASSERT_NE(b->getComponent<SphereCollider>(), nullptr);
        EXPECT_LT(b->getComponent<SphereCollider>()->radius, 0.005f);
    }
}
