// The drill moves its lane's carrier: to its start distance, and after the end to the results one.
#include "career/career_world.h"
#include "targets/target_carrier.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {
class DrillCarrier : public CareerWorld {};
}  // namespace

TEST_F(DrillCarrier, StartAndResultsDistances) {
    makeCareer();
    makeArsenal();
    makeLane();
    GameObject* rail = w.createObject("Rail");
    GameObject* paper = w.createObject("Paper", &rail->transform());
    auto* carrier = rail->addComponent<TargetCarrier>();
    carrier->carrier = &paper->transform();
    carrier->distances = {0, 10, 25, 50};
    carrier->allowKey = false;
    drill->useTargetCarrier = true;
    drill->targetCarrier = carrier;
    drill->carrierIndex = 3;
    drill->resultsCarrierIndex = 0;
    drill->callResults = false;
    drill->triggerScript();
    ASSERT_TRUE(runUntil([&] { return drill->isShooting; }));
    EXPECT_EQ(carrier->index, 3);
    EXPECT_FLOAT_EQ(paper->transform().localPosition.z, 50);
    EXPECT_TRUE(said("Target at 50m."));
    tc->active = false;
    ASSERT_TRUE(runUntil([&] { return !drill->isRunning; }));
    EXPECT_EQ(carrier->index, 0);
    // a negative results distance leaves the carrier where the drill put it
    drill->resultsCarrierIndex = -1;
    drill->triggerScript();
    ASSERT_TRUE(runUntil([&] { return drill->isShooting; }));
    EXPECT_EQ(carrier->index, 3);
    tc->active = false;
    ASSERT_TRUE(runUntil([&] { return !drill->isRunning; }));
    EXPECT_EQ(carrier->index, 3);
}
