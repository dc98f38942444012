// Circling a world point: the radius and height stay, the speed in degrees per second comes from the
// axis vector's length, and the object turns with its path.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/spinning_around.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

using namespace tarvex;

TEST(SpinningAround, CirclesItsPivotAtTheAxisLengthInDegreesPerSecond) {
    struct Case {
        Vec3 speed;
        float factor, seconds, turnedDeg;
    };
    for (const Case& c : {Case{{0, 30, 0}, 1, 3, 90}, Case{{0, 15, 0}, 2, 3, 90}, Case{{0, -45, 0}, 1, 2, -90}}) {
        SCOPED_TRACE(c.speed.y);
        World w;
        GameObject* g = w.createObject("Mig");
        g->transform().setPosition({110, 70, 400});
        auto* s = g->addComponent<SpinningAround>();
        s->angularSpeed = c.speed;
        s->factor = c.factor;
        s->worldPos = {10, 70, 400};
        w.runSeconds(c.seconds, 0.02f);
        const Vec3 r = g->transform().position() - s->worldPos;
        EXPECT_NEAR(r.length(), 100, 0.01f);
        EXPECT_NEAR(r.y, 0, 1e-3f);
        // the same turn as the engine's rotation about the axis
        const Vec3 expected = Quat::angleAxis(c.turnedDeg, Vec3::up()) * Vec3{100, 0, 0};
        EXPECT_NEAR((r - expected).length(), 0, 0.05f);
        EXPECT_NEAR(dot(g->transform().right(), r.normalized()), 1, 1e-3f);  // turned with its path
    }
    World w;
    GameObject* g = w.createObject("Still");
    auto* s = g->addComponent<SpinningAround>();
    s->angularSpeed = {0, 90, 0};
    s->worldPos = {5, 0, 0};
    s->isActive = false;
    w.runSeconds(1, 0.02f);
    EXPECT_EQ(g->transform().position(), Vec3{});
}
