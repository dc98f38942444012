// The fader on its own: fades over game time, panels, input blocking, delayed fade-in.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"
#include "scene_fixture.h"

using namespace tarvex;

namespace {

/// The loader template in an empty world (its loader starts on a clear screen), plus a button
/// filling the screen underneath the fader.
struct FadeWorld {
    World w;
    ScreenFade* sf = nullptr;
    GameObject* button = nullptr;
    FadeWorld() {
        Template t = Template::load("shell/scene_control");
        EXPECT_TRUE(t.valid());
        GameObject* root = w.instantiate(t);
        // Set before the first frame, so the loader does not black the screen at its start and the
        // tests begin at alpha 0.
        root->getComponent<SceneControl>()->startFadeIn = false;
        sf = ScreenFade::current;
        GameObject* canvas = w.createObject("Screen");
        canvas->addComponent<Canvas>();
        button = w.createObject("Button", &canvas->transform());
        button->addComponent<RectLayout>()->stretchToParent();
        button->addComponent<Image>();
        button->addComponent<Button>();
        // The tests raycast straight after construction, so this one frame has to cover the
        // controllers' start and the button's layout.
        w.step(1.0f / 60);
    }
    // The hooks are static and would outlive this world. The destructor body runs before the
    // members are destroyed, so they are emptied while `w` still exists.
    ~FadeWorld() { SceneControl::hooks = {}; }
    // Steps of 1/60 s: at speed 2 the alpha moves 2/60 = 1/30 a frame, so a full fade takes 30
    // frames. The frame counts in the tests are built on that.
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.step(1.0f / 60);
    }
    // The button fills the screen, so it is the result as long as nothing in front takes the
    // pointer. Any other result, null included, means the input is blocked.
    GameObject* underPointer() { return w.system<UiSystem>().raycast({640, 360}); }
    // A panel whose reference is unset or whose object is gone counts as hidden.
    bool panel(const Ref<GameObject>& p) const { return p && p->activeSelf(); }
};

}  // namespace

// Follows one whole cycle, out and back in. The panel and the input block must last for the cycle,
// not just for each fade: both still hold halfway through the fade-in and are dropped only at its
// end.
TEST(ScreenFade, FadeOutShowsTheLoadingPanelAtOnceAndKeepsItUntilTheFadeInEnds) {
    FadeWorld t;
    ASSERT_NE(t.sf, nullptr);
    EXPECT_EQ(t.underPointer(), t.button);
    ScreenFade::FadeOut(2, true, false);
    EXPECT_TRUE(t.panel(t.sf->loadingPanel));
    EXPECT_FALSE(t.panel(t.sf->savingPanel));
    EXPECT_TRUE(t.sf->isFading);
    EXPECT_NE(t.underPointer(), t.button);  // blocked from the start of the fade
    // 15 frames at speed 2 give 15/60 * 2 = 0.5. The tolerance of 0.05 allows for one frame of
    // 1/30 more or less, depending on when the fade takes its first step.
    t.frames(15);
    EXPECT_NEAR(t.sf->alpha(), 0.5f, 0.05f);
    // 35 frames in all, five more than the full fade needs.
    t.frames(20);
    EXPECT_FLOAT_EQ(t.sf->alpha(), 1);
    EXPECT_FALSE(t.sf->isFading);
    EXPECT_TRUE(t.panel(t.sf->loadingPanel));
    ScreenFade::FadeIn(2);
    t.frames(15);
    EXPECT_TRUE(t.panel(t.sf->loadingPanel));  // still fading in
    EXPECT_NE(t.underPointer(), t.button);
    t.frames(20);
    EXPECT_FLOAT_EQ(t.sf->alpha(), 0);
    EXPECT_FALSE(t.panel(t.sf->loadingPanel));
    EXPECT_FALSE(t.sf->isFading);
    EXPECT_EQ(t.underPointer(), t.button);
}

// The setters interrupt a fade that is about a sixth done and must leave no trace of it:
// `isFading` drops in the same call, and the panels follow the setter's arguments, not those of
// the interrupted fade.
TEST(ScreenFade, SetOutAndSetInJumpAndStopARunningFade) {
    FadeWorld t;
    ScreenFade::FadeOut(2, false, false);
    t.frames(5);
    ScreenFade::SetOut(false, true);
    EXPECT_FLOAT_EQ(t.sf->alpha(), 1);
    EXPECT_TRUE(t.panel(t.sf->savingPanel));
    EXPECT_FALSE(t.panel(t.sf->loadingPanel));
    EXPECT_FALSE(t.sf->isFading);
    t.w.step(1.0f / 60);
    EXPECT_NE(t.underPointer(), t.button);
    ScreenFade::FadeIn(2);
    t.frames(5);
    ScreenFade::SetIn();
    EXPECT_FLOAT_EQ(t.sf->alpha(), 0);
    EXPECT_FALSE(t.panel(t.sf->savingPanel));
    t.frames(40);
    EXPECT_FLOAT_EQ(t.sf->alpha(), 0);  // the fade-in did not come back
    EXPECT_EQ(t.underPointer(), t.button);
}

TEST(ScreenFade, FadesRunOnGameTimeAndStandStillInThePause) {
    FadeWorld t;
    ScreenFade::FadeOut(2, false, false);
    t.frames(6);
    float a = t.sf->alpha();
    t.w.time().setTimeScale(0);
    // A second of frames at time scale 0 would be enough for two full fades if the fader counted
    // frames or real time. `isFading` stays true, so the fade is held, not ended.
    t.frames(60);
    EXPECT_FLOAT_EQ(t.sf->alpha(), a);
    EXPECT_TRUE(t.sf->isFading);
    t.w.time().setTimeScale(1);
    t.frames(40);
    EXPECT_FLOAT_EQ(t.sf->alpha(), 1);
}

TEST(ScreenFade, FadeInDelayWaitsThenFadesIn) {
    FadeWorld t;
    ScreenFade::SetOut(false, false);
    ScreenFade::FadeInDelay(0.125f);
    // The delay of 0.125 s is 7.5 frames: after 7 frames (0.117 s) the screen must still be black,
    // after 9 (0.15 s) it must have begun to clear.
    t.frames(7);
    EXPECT_FLOAT_EQ(t.sf->alpha(), 1);
    t.frames(2);
    EXPECT_LT(t.sf->alpha(), 1);
    t.frames(40);
    EXPECT_FLOAT_EQ(t.sf->alpha(), 0);
}

// Used as a step, zero would stand still, a negative speed would move away from the target and NaN
// would fail every comparison, so the fade would never end and the screen would stay blocked. Two
// frames must be enough to reach the target instead.
TEST(ScreenFade, ABadSpeedEndsTheFadeAtOnce) {
    for (float speed : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        FadeWorld t;
        ScreenFade::FadeOut(speed, false, false);
        t.frames(2);
        EXPECT_FLOAT_EQ(t.sf->alpha(), 1) << speed;
        EXPECT_FALSE(t.sf->isFading) << speed;
    }
}

TEST(ScreenFade, TheLoadingBarShowsProgress) {
    FadeWorld t;
    ASSERT_TRUE(t.sf->progressBar);
    ScreenFade::SetOut(true, false);
    EXPECT_FLOAT_EQ(t.sf->progressBar->value, 0);
    // 45.6 percent is rounded for the text, not cut off, while the bar keeps the exact value.
    ScreenFade::SetProgress(0.456f);
    EXPECT_FLOAT_EQ(t.sf->progressBar->normalizedValue(), 0.456f);
    EXPECT_EQ(t.sf->progressText->text, "46%");
    // Progress above 1 is clamped: 7 reads as 100%, not 700%.
    ScreenFade::SetProgress(7);
    EXPECT_EQ(t.sf->progressText->text, "100%");
    // the fill follows the value, so any renderer that draws rectangles shows it
    RectLayout* fill = t.sf->progressBar->fillRect.get();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
}

// A scene opened straight away fades in under a loading panel that never saw the load's progress:
// it must not read 0% over the scene.
TEST(ScreenFade, TheLoadingPanelReadsCompleteWhileTheSceneFadesIn) {
    FadeWorld t;
    ScreenFade::SetOut(true, false);
    EXPECT_EQ(t.sf->progressText->text, "0%");
    ScreenFade::FadeIn(2);
    // Five of about 30 frames, so the panel is still up and its text can be seen.
    t.frames(5);
    ASSERT_TRUE(t.panel(t.sf->loadingPanel));
    EXPECT_EQ(t.sf->progressText->text, "100%");
    EXPECT_FLOAT_EQ(t.sf->progressBar->normalizedValue(), 1);
}

// The world gets no loader template, so there is no fader for the statics to act on. Getting
// through the calls and the frame after them is the main check.
TEST(ScreenFade, StaticsDoNothingWithoutAFader) {
    World w;
    ScreenFade::FadeOut(2, true, true);
    ScreenFade::SetOut(true, true);
    ScreenFade::FadeInDelay(0.1f);
    ScreenFade::SetProgress(0.5f);
    EXPECT_FALSE(ScreenFade::IsFading());
    w.step(1.0f / 60);
}
