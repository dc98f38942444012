// The animator component: game-time stepping and events delivered as calls by name.
#include <gtest/gtest.h>

#include "platform/anim/animator_component.h"
#include "platform/core/world.h"

using namespace tarvex;

namespace {

// Records each event that arrives as a call, with its argument, so a test can check both what
// fired and in what order.
class EventProbe : public Component {
public:
    std::vector<std::string> calls;
    // While this is null, say() only records; once set, say() takes the controller away in the
    // middle of that component's update.
    AnimatorComponent* swapTo = nullptr;
    void ping() { calls.push_back("ping"); }
    void play(int i) { calls.push_back("play " + std::to_string(i)); }
    void say(const std::string& s) {
        calls.push_back("say " + s);
        // replacing the controller from inside an event must not free the running animator
        if (swapTo) swapTo->setController(nullptr);
    }
    // The names registered here are what the controller's "method" strings are matched with, so
    // the two must be spelled alike.
    static void describe(ClassInfo<EventProbe>& c) {
        c.method("ping", &EventProbe::ping).method("play", &EventProbe::play).method("say", &EventProbe::say);
    }
};

const char* kController = R"({"name": "probe", "states": [
  {"name": "A", "duration": 0.5, "loop": true,
   "events": [{"time": 0.1, "method": "ping"}, {"time": 0.2, "method": "play", "arg": 2},
              {"time": 0.3, "method": "say", "arg": "hi"}, {"time": 0.4, "method": "nobodyHasThis"}]}]})";

}  // namespace

TARVEX_COMPONENT(EventProbe);

TEST(AnimatorComponent, EventsBecomeCallsByNameOnTheObjectAndPauseFreezesThem) {
    World w;
    GameObject* g = w.createObject("gun");
    auto* probe = g->addComponent<EventProbe>();
    auto* anim = g->addComponent<AnimatorComponent>();
    auto load = AnimatorController::parse(kController, "probe");
    ASSERT_TRUE(load);
    anim->setController(load.controller);
    w.runFrames(15, 1.0f / 60);  // 0.25 s
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ping", "play 2"}));
    w.time().setTimeScale(0);
    // At scale 0 these 60 frames add no game time, so the event at 0.3 must stay undelivered.
    w.runFrames(60, 1.0f / 60);
    EXPECT_EQ(probe->calls.size(), 2u);
    w.time().setTimeScale(1);
    probe->swapTo = anim;
    // Six frames go from 0.25 s to 0.35 s and so cross 0.3, where say() drops the controller.
    w.runFrames(6, 1.0f / 60);
    EXPECT_EQ(probe->calls.back(), "say hi");
    EXPECT_EQ(anim->runtime(), nullptr);  // swapped once the update returned
    // Half a second would be a whole loop of the state; without a controller the count stays at 3.
    w.runFrames(30, 1.0f / 60);
    EXPECT_EQ(probe->calls.size(), 3u);
}

TEST(AnimatorComponent, ControllerFieldLoadsFromAnAssetPath) {
    auto c = AnimatorController::loadAsset("anim/rifle_bolt");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c, AnimatorController::loadAsset("anim/rifle_bolt.json"));  // shared, loaded once
    EXPECT_EQ(AnimatorController::loadAsset("../secrets"), nullptr);
}
