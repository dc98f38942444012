// The floating label: its touch offset, where it sits, and its emptying while the game is not
// interactive.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/main_control.h"
#include "text/label_panel.h"

namespace tarvex {
namespace {

// The function is static and takes the screen size as arguments, so it is checked without a world
// or a panel.
TEST(LabelPanelOffset, TouchOffsetIsFormedInSinglePrecisionAndRoundedHalfToEven) {
    struct Case {
        float w, h;
        int offset;
    } cases[] = {{1280, 720, 135}, {1920, 1080, 203}, {800, 600, 94}};
    for (const Case& c : cases) EXPECT_EQ(LabelPanel::TouchOffset(c.w, c.h), c.offset) << c.w << "x" << c.h;
}

// Builds a canvas with a label and two verb images, and a panel wired to them. MainControl's state
// and LabelPanel::current are static, so they are reset here before the world is filled.
struct Label : ::testing::Test {
    void SetUp() override {
        MainControl::ResetStatics();
        LabelPanel::current = nullptr;
        GameObject* root = w.createObject("Canvas");
        root->addComponent<Canvas>();
        root->addComponent<RectLayout>();
        GameObject* p = w.createObject("LabelPanel", &root->transform());
        // Kept inactive until its fields are set, so that the panel first becomes active with its
        // label and images in place.
        p->setActive(false);
        panel = p->addComponent<LabelPanel>();
        GameObject* l = w.createObject("Label", &root->transform());
        RectLayout* r = l->addComponent<RectLayout>();
        // Anchors and pivot in the middle make the label's position an offset from the centre of
        // the canvas.
        r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
        r->sizeDelta = {200, 30};
        // Some text to begin with, so that the test can tell that the panel emptied it.
        l->addComponent<Text>()->text = "left over";
        panel->label = l;
        panel->leftVerb = w.createObject("Left", &root->transform())->addComponent<Image>();
        panel->centerVerb = w.createObject("Center", &root->transform())->addComponent<Image>();
        p->setActive(true);
    }
    // The test leaves GamePaused set, and a static would carry that into later tests.
    void TearDown() override { MainControl::ResetStatics(); }
    World w;
    LabelPanel* panel = nullptr;
};

TEST_F(Label, SitsBelowTheCentreWhileLockedAndEmptiesWhenPaused) {
    EXPECT_EQ(panel->labelMsg->text, "") << "emptied when created";
    w.input().setCursorLocked(true);
    LabelPanel::ShowLabel("Door");
    // The middle argument is null: there is no sprite for the centre verb.
    LabelPanel::ShowVerb(Sprite::make("use", 4, 4), nullptr, Sprite::make("look", 4, 4));
    EXPECT_TRUE(panel->leftVerb->enabled());
    w.step(1.0f / 60);
    const Vec2 centre = w.input().screenSize() * 0.5f;
    const Vec2 at = screenRectOf(*panel->label.get()).center();
    EXPECT_NEAR(at.x, centre.x, 0.5f);
    EXPECT_NEAR(at.y, centre.y - 16, 0.5f) << "the offset is added upward: -16 is below";
    EXPECT_EQ(panel->labelMsg->text, "Door");

    // Nobody clears the label by hand: the next step must notice the pause, empty the text,
    // disable the left image and leave the centre one without a sprite.
    MainControl::GamePaused = true;
    w.step(1.0f / 60);
    EXPECT_EQ(panel->labelMsg->text, "");
    EXPECT_FALSE(panel->leftVerb->enabled());
    EXPECT_EQ(panel->centerVerb->sprite, nullptr);
}

}  // namespace
}  // namespace tarvex
