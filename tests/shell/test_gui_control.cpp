// The GUI control from its shipped template: crosshair, cursors and waiting icon by game mode, the
// crosshair key, and the pause menu with its buttons driven through MainControl's pause.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/input_script.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"
#include "shell/gui_control.h"
#include "shell/main_control.h"
#include "text/settings_control.h"
#include "text/string_gui.h"

using namespace tarvex;

namespace {

constexpr float kFrame = 1.0f / 60;

// The GUI from its template, with or without a MainControl. The crosshair option is a static that
// the tests change, so it is set to true both before and after each world.
struct GuiWorld {
    World world;
    GuiControl* gui = nullptr;
    GameObject* root = nullptr;
    explicit GuiWorld(bool withMain = false) {
        MainControl::ResetStatics();
        SettingsControl::showCrossHair = true;
        // A live MainControl works out IsInteractable again each frame. Tests that set it by hand
        // leave MainControl out, and tests of the pause need it for the Escape key.
        if (withMain) world.createObject("Main")->addComponent<MainControl>();
        root = world.instantiate(Template::load("shell/gui_control"));
        gui = GuiControl::current;
        world.step(kFrame);
    }
    ~GuiWorld() {
        MainControl::ResetStatics();
        SettingsControl::showCrossHair = true;
    }
    // Returns null for a missing path and also when the template gave no root.
    GameObject* child(const std::string& path) const {
        Transform* t = root ? root->transform().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    Button* button(const std::string& name) const {
        GameObject* g = child("PauseCanvas/Panel/" + name);
        return g ? g->getComponent<Button>() : nullptr;
    }
    void tap(const std::string& key) {
        // Presses in the next frame and releases in the one after: at frame 10 the script reads
        // "f11 down C" and "f12 up C". The two steps run exactly those frames, so the key is up
        // again when tap() returns.
        long long f = world.time().frameCount() + 1;
        world.setInputScript(
            InputScript::parse("f" + std::to_string(f) + " down " + key + "\nf" + std::to_string(f + 1) + " up " + key + "\n")
                .value());
        world.step(kFrame);
        world.step(kFrame);
    }
};

}  // namespace

TEST(GuiControl, TemplateStartsWithNormalCursorHiddenMenuAndTheAuthoredParts) {
    GuiWorld t;
    ASSERT_NE(t.gui, nullptr);
    EXPECT_EQ(t.gui->cursorIndex, 0);
    EXPECT_TRUE(GuiControl::CursorNormal);
    ASSERT_TRUE(t.gui->crossHair);
    ASSERT_TRUE(t.gui->waitIcon);
    ASSERT_TRUE(t.gui->pauseCanvas);
    EXPECT_FALSE(GuiControl::IsPauseMenuOpen());
    ASSERT_EQ(t.gui->savePauseButton.size(), 1u);
    // Save is the one button the control switches off when saving is not allowed, so the list must
    // point at the real button in the menu.
    EXPECT_EQ(t.gui->savePauseButton[0].get(), t.button("Save"));
    for (const char* b : {"Resume", "Save", "Load", "Settings", "Restart", "Quit"}) EXPECT_NE(t.button(b), nullptr) << b;
    // the three languages reach the labels
    Text* resume = t.child("PauseCanvas/Panel/Resume/Label")->getComponent<Text>();
    // The label starts in another state each time, so every call has to change it; the last one
    // leaves it in language 0.
    StringGUI::UpdateAllStringGUIs(2);
    EXPECT_EQ(resume->text, "Продолжить");
    StringGUI::UpdateAllStringGUIs(1);
    EXPECT_EQ(resume->text, "Continuar");
    StringGUI::UpdateAllStringGUIs(0);
    EXPECT_EQ(resume->text, "Resume");
}

TEST(GuiControl, CrossHairCursorAndWaitIconFollowModeOptionHideAndInteractable) {
    struct Case {
        int mode;
        bool useCH, hideCH, interactable;
        bool crossHair, waitIcon;
        int cursor;
    };
    // In these rows the crosshair shows exactly when the option is on, it is not hidden and the
    // game is interactable. The mode does not enter into it: mode 2 with all three met shows both
    // the crosshair and the wait icon. The wait icon and cursor 3 depend on mode 2 alone.
    const Case cases[] = {
        {1, true, false, true, true, false, 0},   {1, true, true, true, false, false, 0},
        {1, false, false, true, false, false, 0}, {1, true, false, false, false, false, 0},
        {2, true, false, false, false, true, 3},  {2, true, false, true, true, true, 3},
        {0, true, false, false, false, false, 0}, {4, true, false, true, true, false, 0},
        {3, false, true, true, false, false, 0},
    };
    GuiWorld t;
    ASSERT_NE(t.gui, nullptr);
    for (const Case& c : cases) {
        // each case starts from the waiting state, so leaving it is checked as well as entering it
        MainControl::gameMode = 2;
        t.world.step(kFrame);
        ASSERT_EQ(t.gui->cursorIndex, 3);
        MainControl::gameMode = c.mode;
        // Holds through the step below because this world has no MainControl to overwrite it.
        MainControl::IsInteractable = c.interactable;
        t.gui->useCrossHair(c.useCH);
        if (c.hideCH) GuiControl::HideCrossHair();
        else GuiControl::ShowCrossHair();
        t.world.step(kFrame);
        const std::string what = "mode " + std::to_string(c.mode) + " useCH " + std::to_string(c.useCH) + " hideCH " +
                                 std::to_string(c.hideCH) + " interactable " + std::to_string(c.interactable);
        EXPECT_EQ(t.gui->crossHairShown(), c.crossHair) << what;
        EXPECT_EQ(t.gui->waitIcon->activeSelf(), c.waitIcon) << what;
        EXPECT_EQ(t.gui->cursorIndex, c.cursor) << what;
        // The two static flags must agree with the cursor index: 3 is waiting, 0 is normal.
        EXPECT_EQ(GuiControl::CursorWaiting, c.cursor == 3) << what;
        EXPECT_EQ(GuiControl::CursorNormal, c.cursor == 0) << what;
    }
}

TEST(GuiControl, ShowCrossHairKeepsItHiddenWithTheOptionOffAndTheKeyTogglesAndStoresTheOption) {
    GuiWorld t;
    ASSERT_NE(t.gui, nullptr);
    MainControl::gameMode = 1;
    GuiControl::UseCrossHair(false);
    // Showing only lifts the hiding; the option still has the last word, both at once and after
    // the next frame.
    GuiControl::ShowCrossHair();
    EXPECT_FALSE(t.gui->crossHairShown());
    t.world.step(kFrame);
    EXPECT_FALSE(t.gui->crossHairShown());

    t.tap("C");
    // One press must change three places together: the control's own option, the static setting
    // and the stored value.
    EXPECT_TRUE(t.gui->useCH);
    EXPECT_TRUE(SettingsControl::showCrossHair);
    // The fallback of -1 tells a missing entry from a stored 0, which matters for the second
    // press.
    EXPECT_EQ(t.world.settings().getInt(GuiControl::kCrossHairKey, -1), 1);
    EXPECT_TRUE(t.gui->crossHairShown());
    t.tap("C");
    EXPECT_FALSE(t.gui->useCH);
    EXPECT_EQ(t.world.settings().getInt(GuiControl::kCrossHairKey, -1), 0);
    EXPECT_FALSE(t.gui->crossHairShown());
}

TEST(GuiControl, StoredCrossHairOptionIsReadAtCreation) {
    World w;
    // The option has to be stored before the control exists, so this test builds its own world;
    // GuiWorld would create the control first.
    w.settings().setInt(GuiControl::kCrossHairKey, 0);
    w.instantiate(Template::load("shell/gui_control"));
    ASSERT_NE(GuiControl::current, nullptr);
    EXPECT_FALSE(GuiControl::current->useCH);
    // Done by hand, as there is no GuiWorld destructor here to do it.
    SettingsControl::showCrossHair = true;
}

TEST(GuiControl, PauseFromFreePlayAllowsSavingAndFromTalkingDoesNot) {
    for (int mode : {1, 4}) {
        GuiWorld t(true);
        ASSERT_NE(t.gui, nullptr);
        MainControl::GameMode(mode);
        // A frame in the chosen mode before Escape lets the GUI take up that mode before the pause
        // replaces it with 0.
        t.world.step(kFrame);
        t.tap("Escape");
        ASSERT_TRUE(MainControl::GamePaused) << mode;
        EXPECT_TRUE(GuiControl::IsPauseMenuOpen()) << mode;
        EXPECT_FALSE(t.gui->crossHairShown()) << mode;
        // Whether saving is allowed depends on the mode the pause began in, since the current mode
        // is 0 in both cases by now.
        EXPECT_EQ(t.button("Save")->interactable, mode == 1) << mode;
        EXPECT_TRUE(t.button("Load")->interactable) << mode;
        // the resume button ends the pause and returns to the mode it began in
        EXPECT_TRUE(t.button("Resume")->click());
        // The GUI gets one frame after the click before the menu is checked.
        t.world.step(kFrame);
        EXPECT_FALSE(MainControl::GamePaused) << mode;
        EXPECT_FALSE(GuiControl::IsPauseMenuOpen()) << mode;
        EXPECT_EQ(MainControl::gameMode, mode);
    }
}

TEST(GuiControl, QuitButtonEndsTheGameAndEscapeAgainClosesTheMenu) {
    GuiWorld t(true);
    MainControl::GameMode(1);
    t.tap("Escape");
    ASSERT_TRUE(GuiControl::IsPauseMenuOpen());
    // The same key resumes, so the third press below has to open the menu afresh before Quit can
    // be clicked.
    t.tap("Escape");
    EXPECT_FALSE(GuiControl::IsPauseMenuOpen());
    EXPECT_FALSE(MainControl::GamePaused);
    t.tap("Escape");
    ASSERT_TRUE(GuiControl::IsPauseMenuOpen());
    EXPECT_TRUE(t.button("Quit")->click());
    // Quitting is only a request recorded on the world, so the test carries on and can read it.
    EXPECT_TRUE(t.world.quitRequested());
}
