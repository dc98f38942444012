// A level scripted in its scene file: actions wired to each other and to lane objects by path.
#include <gtest/gtest.h>

#include "scripting/action_obj.h"
#include "scripting/msg_obj.h"
#include "script_fixture.h"

using namespace tarvex;
using namespace tarvex::test;
using Strings = std::vector<std::string>;

TEST_F(ScriptTest, ASceneFileWiresActionsToEachOtherAndToLaneObjects) {
    std::vector<std::string> shown;
    w.addPlayerMessageListener([&](long long, const std::string& t, const std::string& who) {
        shown.push_back(who + ": " + t);
    });
    ASSERT_TRUE(w.loadSceneNow(TARVEX_TESTDATA_DIR "/scripting/scripted_lane.json"));
    GameObject* door = w.find("Door");
    ASSERT_NE(door, nullptr);
    GameObject& target = w.find("Lane")->transform().find("Target")->gameObject();
    GameObject& sign = w.find("Lane")->transform().find("Sign")->gameObject();
    auto* action = door->getComponent<ActionObj>();
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->triggerActions.size(), 1u);
    EXPECT_EQ(action->modeReceiver, Receiver::Use);
    run(1);

    const long long f = frame();
    door->sendMessage("Use");  // what an interactable object sends for its verb
    EXPECT_TRUE(target.activeSelf());
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_EQ(journal(), Strings{at("target", f)});  // the lane target's "Trigger" receiver
    run(1);                                           // the door's run ends: the speaker starts
    EXPECT_FALSE(action->enabled());
    run(4);
    EXPECT_EQ(shown, Strings{"narrator 1: Lane open"});
    int frames = 0;
    while (journal().size() < 2 && frames++ < 200) run(1);
    // the speaker ended a frame after its message; the gate waited half a second more; the gate's
    // verb action was not reached by the direct forward
    ASSERT_EQ(journal().size(), 2u);
    EXPECT_EQ(journal()[1].rfind("gate@", 0), 0u);
    door->sendMessage("Use");  // run once: the door is done
    run(2);
    EXPECT_EQ(journal().size(), 2u);
}
