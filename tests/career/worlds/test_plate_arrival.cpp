// Knock-down plates of the longest steel lane as a player finds them: whenever the player walks
// into the booth after the scene has loaded, every plate stands still at its lean until it is
// struck, and each one struck falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/scene/rigidbody.h"
#include "targets/target_count.h"
#include "targets/target_hit.h"
#include "targets/target_plate.h"
#include "world_run.h"

using namespace tarvex;
using test::kFrame;
using test::LevelRun;

namespace {

float tilt(const TargetPlate& p) { return std::acos(std::clamp(p.transform().up().y, -1.0f, 1.0f)) * 57.29578f; }

constexpr int kLongestSteel = 13;  // 2-13: five plates at 500 m
constexpr int kBoltRifle = 5;

}  // namespace

TEST(PlateArrival, KnockDownPlatesStandStillUntilStruckWhenEverThePlayerArrives) {
    for (int arrival : {0, 10, 30, 60, 120}) {
        SCOPED_TRACE("arrived " + std::to_string(arrival) + " frames after the scene started");
        Random::seed(13);
        LevelRun run;
        ASSERT_TRUE(run.open(std::string("scenes/plates_range.json"), "Plates", kBoltRifle));
        // the weapon carried in, the scene started afresh, the booth entered some frames later
        ASSERT_TRUE(run.w.loadSceneNow("scenes/plates_range.json"));
        run.w.runFrames(arrival, kFrame);
        run.registry = LevelControl::current;
        ASSERT_NE(run.registry, nullptr);
        DrillScript* drill = run.level(kLongestSteel);
        ASSERT_NE(drill, nullptr);
        std::vector<TargetPlate*> plates = drill->targetCount->gameObject().getComponentsInChildren<TargetPlate>(true);
        ASSERT_EQ(plates.size(), 5u);

        // standing: at the 5 degree lean of the hinge's stop, not moving, for five seconds
        for (int f = 0; f < 5 * 60; ++f) {
            run.w.runFrames(1, kFrame);
            for (const TargetPlate* p : plates) {
                const float lean = tilt(*p);
                const Rigidbody* rb = p->getComponent<Rigidbody>();
                ASSERT_NEAR(lean, 5, 0.5f) << p->gameObject().name << " frame " << f;
                ASSERT_LT(rb->angularVelocity().length(), 0.05f) << p->gameObject().name << " frame " << f;
                ASSERT_TRUE(p->isActive) << p->gameObject().name;
            }
        }

        // struck: each falls flat, the others stay up
        run.raiseSights();
        for (size_t i = 0; i < plates.size(); ++i) {
            SCOPED_TRACE(plates[i]->gameObject().name);
            const TargetHit* zone = plates[i]->getComponent<TargetHit>();
            ASSERT_NE(zone, nullptr);
            ASSERT_EQ(run.shootAt(*zone), LevelRun::Shot::Fired);
            float fallen = 0;
            for (int f = 0; f < 3 * 60 && fallen < 60; ++f) {
                run.w.runFrames(1, kFrame);
                fallen = tilt(*plates[i]);
            }
            EXPECT_GE(fallen, 60) << "the struck plate did not fall";
            EXPECT_FALSE(plates[i]->isActive);
            for (size_t j = i + 1; j < plates.size(); ++j)
                EXPECT_NEAR(tilt(*plates[j]), 5, 0.5f) << plates[j]->gameObject().name << " fell with it";
        }
        EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    }
}
