// The GUI control's part in sound: its interface source, one live instance, kept across scenes.
#include "snd_fixture.h"

using namespace tarvex;
using namespace tarvex::test;

// Spawns the interface template twice, loads a scene and then destroys the object, checking after
// each stage which instance the static pointer names. A step separates each removal from its
// check, because an object may stay in the world until the frame ends.
TEST(GuiControlSound, TemplateGivesTheInterfaceSourceAndOneInstanceSurvivesSceneLoads) {
    World w;
    GameObject* first = w.instantiate(Template::load("shell/gui_control"));
    ASSERT_NE(GuiControl::current, nullptr);
    GuiControl* gui = GuiControl::current;
    ASSERT_TRUE(gui->guiSource);
    EXPECT_EQ(&gui->guiSource->gameObject(), first);
    EXPECT_FALSE(gui->guiSource->loop);
    w.instantiate(Template::load("shell/gui_control"));
    w.step(kFrame);
    EXPECT_EQ(w.findObjectsOfType<GuiControl>(true).size(), 1u);
    ASSERT_TRUE(w.loadSceneNow("scenes/example.json"));
    EXPECT_EQ(GuiControl::current, gui);
    EXPECT_FALSE(first->destroyed());
    w.destroy(first);
    w.step(kFrame);
    EXPECT_EQ(GuiControl::current, nullptr);
}
