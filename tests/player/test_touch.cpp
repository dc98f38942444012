// Touch controls: sticks, free-touch look areas, buttons, the layout editor, and what the body
// and the weapon get from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"
#include "player/button_android.h"
#include "player/clamp_ui.h"
#include "player/drag_obj.h"
#include "player/enable_android_gui.h"
#include "player/input_android.h"
#include "player/input_android_gui.h"
#include "player/inputs.h"
#include "shell/main_control.h"
#include "text/settings_control.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "support/ui_world.h"

using namespace tarvex;

namespace {

// About 173.2 px. A stick divides the finger's offset by this, so 10 px gives about 0.058 and
// anything past 173.2 px is cut to 1. The root of three is the length of the scale vector (1, 1,
// 1).
const float kTravel = 100 * std::sqrt(3.0f);  // maxDelta × length of a unit world scale

/// Records a flag of the touch state at each frame update.
class FlagProbe : public Component {
public:
    // Dereferenced in every update, so probe() sets it directly after adding the component, before
    // another frame can run.
    const bool* flag = nullptr;
    std::vector<bool> seen;
    void update() override { seen.push_back(*flag); }
    int framesOn() const {
        int n = 0;
        for (bool b : seen) n += b;
        return n;
    }
    // Counts changes from off to on. Samples of off, on, on, off, on give 2 here and 3 in
    // framesOn(). The first sample has nothing before it, so being on there counts as a start.
    int pulses() const {
        int n = 0;
        for (size_t i = 0; i < seen.size(); ++i) n += seen[i] && (i == 0 || !seen[i - 1]);
        return n;
    }
};

// The touch state lives in statics shared by the whole test program. Running this when a
// TouchWorld is built and again when it goes keeps a test from inheriting fingers or flags and
// from handing them on. GameMode(1) puts the game in play, without which a stick gives no output.
void resetTouchState() {
    MainControl::ResetStatics();
    MainControl::GameMode(1);
    MainControl::IsInteractable = true;
    InputAndroid::resetAll();
    Inputs::dualStickMode = false;
    SettingsControl::android = false;
}

// A world with an input driver and an empty canvas on an 800 by 600 screen. Boxes are given by
// their lower left corner and size relative to the parent, touches in screen pixels with y upward.
// A test builds its controls, runs one frame so that they can start, and then sends touches, one
// frame for each call of touch().
struct TouchWorld : test::TestWorld {
    World w;
    test::InputDriver* driver = nullptr;
    GameObject* canvas = nullptr;

    explicit TouchWorld(WorldOptions o = {}) : w(std::move(o)) {
        resetTouchState();
        drive(w);
        w.input().setScreenSize({800, 600});
        // the driver's update runs before those of the controls made later
        driver = w.createObject("Driver")->addComponent<test::InputDriver>();
        canvas = w.createObject("Touch");
        canvas->addComponent<Canvas>();
    }
    ~TouchWorld() override { resetTouchState(); }

    GameObject* box(const std::string& name, GameObject* parent, float x, float y, float wd, float ht) {
        return test::uiBox(w, name, parent, x, y, wd, ht);
    }
    /// A stick: a 200 px frame at (100, 100) with a 100 px knob in its middle (centre 200, 200).
    InputAndroid* stick(int axis, std::function<void(InputAndroid&)> set = {}) {
        GameObject* frame = box("MoveFrame", canvas, 100, 100, 200, 200);
        frame->addComponent<Image>();
        GameObject* knob = box("Knob", frame, 50, 50, 100, 100);
        knob->addComponent<Image>();
        // configured before it wakes, as a scene file does
        knob->setActive(false);
        auto* s = knob->addComponent<InputAndroid>();
        s->inputAxis = axis;
        s->centerBackground = frame;
        // Runs last and before activation, so it can override the values above and the stick wakes
        // with the final ones.
        if (set) set(*s);
        knob->setActive(true);
        return s;
    }
    ButtonAndroid* button(const std::string& name, float x, float y, InputAndroid::KeyButton key,
                          std::function<void(ButtonAndroid&)> set = {}) {
        // 80 px square: a button at (100, 100) has its centre at (140, 140), the point the tests
        // press.
        GameObject* g = box(name, canvas, x, y, 80, 80);
        g->addComponent<Image>();
        g->setActive(false);
        auto* b = g->addComponent<ButtonAndroid>();
        b->inputKeyButton = key;
        b->trigDown = true;
        if (set) set(*b);
        g->setActive(true);
        return b;
    }
    FlagProbe* probe(const bool& flag) {
        auto* p = w.createObject("Probe")->addComponent<FlagProbe>();
        p->flag = &flag;
        return p;
    }

    // The input change is queued, not applied here. The driver applies it inside the step, ahead
    // of the controls, so they can react in the same frame and the result can be read when this
    // returns.
    void frame(std::function<void(Input&)> f = {}) {
        if (f) driver->pending.push_back(std::move(f));
        step();
    }
    void touch(int id, TouchPhase phase, float x, float y) {
        frame([=](Input& in) { in.setTouch({id, {x, y}, {}, phase}); });
    }
};

// ---- sticks -----------------------------------------------------------------------------------------

struct StickCase {
    const char* name;
    bool hat, allowX, allowY;
    // Screen pixels; the stick's centre is (200, 200). expected is the output, from -1 to 1 on
    // each axis.
    Vec2 press, moveTo;
    Vec2 expected;
};

class Stick : public ::testing::TestWithParam<StickCase> {};

TEST_P(Stick, OutputPerAxisClampedToASquare) {
    const StickCase& c = GetParam();
    TouchWorld t;
    InputAndroid* s = t.stick(1, [&](InputAndroid& st) {
        st.hatMode = c.hat;
        st.allowX = c.allowX;
        st.allowY = c.allowY;
        st.allowDrag = true;
    });
    t.frame();
    t.touch(1, TouchPhase::Began, c.press.x, c.press.y);
    t.touch(1, TouchPhase::Moved, c.moveTo.x, c.moveTo.y);
    // A frame in which the finger rests: a stick reports a position, so its output has to stay as
    // it is.
    t.frame();
    EXPECT_NEAR(s->inputTarget.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(s->inputTarget.y, c.expected.y, 1e-4f);
    // Axis 1 feeds the movement vector and axis 2 the rotation vector; the stick's own value and
    // the shared one must agree.
    EXPECT_NEAR(InputAndroid::inputMove.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(InputAndroid::inputMove.y, c.expected.y, 1e-4f);
    EXPECT_EQ(InputAndroid::total, 1);
}

// Pressing at 240 and moving to 340 gives 100 px, as the 40 px between finger and knob centre are
// left out. In hat mode the knob goes to the finger, so (240, 230) gives 40 and 30 px from the
// centre. The corner case is 200 px each way, about -1.15, and each axis is cut to -1 on its own
// instead of the pair being scaled to length 1.
INSTANTIATE_TEST_SUITE_P(
    Touch, Stick,
    ::testing::Values(StickCase{"PastTheRightBorder", false, true, true, {200, 200}, {700, 210}, {1, 10 / kTravel}},
                      StickCase{"DiagonalPastTheCorner", false, true, true, {200, 200}, {0, 0}, {-1, -1}},
                      StickCase{"OffsetOfTheTouchKept", false, true, true, {240, 200}, {340, 200}, {100 / kTravel, 0}},
                      StickCase{"DisallowedAxisStaysZero", false, true, false, {200, 200}, {250, 500}, {50 / kTravel, 0}},
                      StickCase{"HatCentresOnTheFinger", true, true, true, {240, 200}, {240, 230}, {40 / kTravel, 30 / kTravel}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Touch, ReleaseReturnsToCentreOnlyWhenAsked) {
    for (bool back : {true, false}) {
        TouchWorld t;
        // 60 px is about 0.346. Without returnToCenter that output stays after the finger has
        // gone, though the finger no longer counts in total.
        InputAndroid* s = t.stick(2, [&](InputAndroid& st) { st.returnToCenter = back; });
        t.frame();
        t.touch(3, TouchPhase::Began, 200, 200);
        t.touch(3, TouchPhase::Moved, 260, 200);
        t.touch(3, TouchPhase::Ended, 260, 200);
        t.frame();
        EXPECT_EQ(InputAndroid::total, 0);
        EXPECT_NEAR(s->inputTarget.x, back ? 0 : 60 / kTravel, 1e-4f) << "returnToCenter " << back;
        EXPECT_NEAR(InputAndroid::inputRotation.x, back ? 0 : 60 / kTravel, 1e-4f);
    }
}

TEST(Touch, ZeroScaleGivesNoOutputRatherThanNaN) {
    TouchWorld t;
    InputAndroid* s = t.stick(1);
    // Travel follows the scale, so here it is 0 and a plain division would give infinity or NaN.
    // Comparing with 0 catches both, since NaN equals nothing.
    s->transform().localScale = {0, 0, 0};
    t.frame();
    t.touch(1, TouchPhase::Began, 200, 200);
    t.touch(1, TouchPhase::Moved, 260, 260);
    t.frame();
    EXPECT_EQ(s->inputTarget.x, 0);
    EXPECT_EQ(s->inputTarget.y, 0);
    EXPECT_FALSE(std::isnan(InputAndroid::inputMove.x));
}

TEST(Touch, OutsidePlayNothingMovesAndALiftedFingerStillCounts) {
    TouchWorld t;
    t.stick(1);
    t.frame();
    t.touch(1, TouchPhase::Began, 200, 200);
    t.touch(1, TouchPhase::Moved, 260, 200);
    EXPECT_GT(InputAndroid::inputMove.x, 0);
    // Leaving play zeroes the output while the finger still rests, yet its release has to be
    // counted; otherwise total would stay at 1 when play returns.
    MainControl::GameMode(0);
    t.frame();
    EXPECT_EQ(InputAndroid::inputMove.x, 0);
    t.touch(1, TouchPhase::Ended, 260, 200);
    EXPECT_EQ(InputAndroid::total, 0);
    // more releases than presses never take the count below zero
    t.touch(1, TouchPhase::Ended, 260, 200);
    InputAndroid::releaseFinger();
    EXPECT_EQ(InputAndroid::total, 0);
}

// ---- free-touch look area -----------------------------------------------------------------------------

TEST(Touch, OnlyTheFingerOffTheButtonsLooks) {
    TouchWorld t;
    GameObject* area = t.box("LookArea", t.canvas, 400, 0, 400, 600);
    auto* look = area->addComponent<InputAndroid>();
    look->freeTouchMode = true;
    look->inputAxis = 2;
    look->xFactor = look->yFactor = 0.1f;
    // The button spans 650 to 730 by 100 to 180, inside the look area, so the touch at (690, 140)
    // lies on both and has to go to the button.
    t.button("Fire", 650, 100, InputAndroid::KeyButton::Fire, [](ButtonAndroid& b) { b.holdMode = true; });
    t.frame();
    t.touch(1, TouchPhase::Began, 690, 140);  // on the fire button
    t.touch(1, TouchPhase::Moved, 720, 140);
    t.frame();
    EXPECT_EQ(InputAndroid::inputRotation.x, 0);
    EXPECT_TRUE(InputAndroid::Fire);
    t.touch(2, TouchPhase::Began, 500, 400);  // on the free area
    t.touch(2, TouchPhase::Moved, 520, 390);
    // Holds the id of the looking finger, or -1 when there is none.
    EXPECT_EQ(look->touchDragger, 2);
    // 20 px right and 10 px down, times the factor 0.1. Read in the frame of the move, because a
    // look area reports how far the finger has just moved and not its offset from a centre.
    EXPECT_NEAR(InputAndroid::inputRotation.x, 2.0f, 1e-4f);
    EXPECT_NEAR(InputAndroid::inputRotation.y, -1.0f, 1e-4f);
    t.touch(2, TouchPhase::Ended, 520, 390);
    EXPECT_EQ(look->touchDragger, -1);
    t.touch(1, TouchPhase::Ended, 720, 140);
    EXPECT_FALSE(InputAndroid::Fire);
    t.frame();
    EXPECT_EQ(InputAndroid::total, 0);
}

// ---- buttons --------------------------------------------------------------------------------------------

struct PulseCase {
    const char* name;
    int frames;
    float seconds;
    int minOn, maxOn;
};

class Pulse : public ::testing::TestWithParam<PulseCase> {};

TEST_P(Pulse, OnePressGivesOnePulseOfItsLength) {
    const PulseCase& c = GetParam();
    TouchWorld t;
    t.button("Jump", 100, 100, InputAndroid::KeyButton::Jump, [&](ButtonAndroid& b) {
        b.durationFrames = c.frames;
        b.durationSeconds = c.seconds;
    });
    FlagProbe* p = t.probe(InputAndroid::Jump);
    t.frame();
    t.touch(1, TouchPhase::Began, 140, 140);
    // The finger lifts a frame after the press, yet the pulse keeps its own length. The 60 frames
    // go well past the longest pulse, so a second one would show up.
    t.touch(1, TouchPhase::Ended, 140, 140);
    t.frames(60);
    EXPECT_EQ(p->pulses(), 1);
    EXPECT_GE(p->framesOn(), c.minOn);
    EXPECT_LE(p->framesOn(), c.maxOn);
    EXPECT_FALSE(InputAndroid::Jump);
    EXPECT_EQ(InputAndroid::total, 0);
}

// A length of 0 still gives one frame on, and 3 gives 4: the frames asked for come on top of the
// first. A length in seconds need not end on a frame boundary, hence the range of 8 to 9.
INSTANTIATE_TEST_SUITE_P(Touch, Pulse,
                         ::testing::Values(PulseCase{"OneFrame", 0, 0, 1, 1}, PulseCase{"ThreeFrames", 3, 0, 4, 4},
                                           PulseCase{"TenthOfASecond", 0, 0.1f, 8, 9}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Touch, ToggleHoldAndBurstButtons) {
    TouchWorld t;
    t.button("Crouch", 100, 100, InputAndroid::KeyButton::Crouch, [](ButtonAndroid& b) { b.toogleMode = true; });
    t.button("Fire", 300, 100, InputAndroid::KeyButton::Fire, [](ButtonAndroid& b) { b.holdMode = true; });
    t.button("Reload", 500, 100, InputAndroid::KeyButton::Reload, [](ButtonAndroid& b) {
        // Toggle together with burst: the first tap starts a pulse that repeats, the second tap
        // stops it.
        b.toogleMode = b.burstMode = true;
        b.durationFrames = 2;
    });
    FlagProbe* reload = t.probe(InputAndroid::Reload);
    t.frame();

    t.touch(1, TouchPhase::Began, 140, 140);
    t.touch(1, TouchPhase::Ended, 140, 140);
    t.frames(10);
    EXPECT_TRUE(InputAndroid::Crouch) << "a toggle stays on";
    t.touch(1, TouchPhase::Began, 140, 140);
    t.touch(1, TouchPhase::Ended, 140, 140);
    EXPECT_FALSE(InputAndroid::Crouch);

    t.touch(2, TouchPhase::Began, 340, 140);
    t.frames(10);
    EXPECT_TRUE(InputAndroid::Fire) << "a hold button is on while the finger rests";
    t.touch(2, TouchPhase::Ended, 340, 140);
    EXPECT_FALSE(InputAndroid::Fire);

    t.touch(3, TouchPhase::Began, 540, 140);
    t.touch(3, TouchPhase::Ended, 540, 140);
    t.frames(40);
    EXPECT_GE(reload->pulses(), 5) << "a burst keeps pulsing while toggled on";
    t.touch(3, TouchPhase::Began, 540, 140);
    t.touch(3, TouchPhase::Ended, 540, 140);
    // Taken after the stopping tap, so a pulse already under way is included and a new one would
    // raise the count.
    const int before = reload->pulses();
    t.frames(20);
    EXPECT_EQ(reload->pulses(), before);
    EXPECT_FALSE(InputAndroid::Reload);
    EXPECT_EQ(InputAndroid::total, 0);
}

TEST(Touch, AHeldButtonHiddenGoesOffAndGivesTheFingerBack) {
    TouchWorld t;
    ButtonAndroid* fire =
        t.button("Fire", 300, 100, InputAndroid::KeyButton::Fire, [](ButtonAndroid& b) { b.holdMode = true; });
    t.frame();
    t.touch(1, TouchPhase::Began, 340, 140);
    ASSERT_TRUE(InputAndroid::Fire);
    ASSERT_EQ(InputAndroid::total, 1);
    // the drill ends: play stops and the controls hide while the finger still rests
    MainControl::GameMode(0);
    // Hiding has to do the work of the release, since a hidden button cannot count on getting the
    // finger's Ended event. That event still arrives below and must not be counted a second time.
    fire->gameObject().setActive(false);
    EXPECT_FALSE(InputAndroid::Fire);
    EXPECT_EQ(InputAndroid::total, 0);
    t.touch(1, TouchPhase::Ended, 340, 140);
    MainControl::GameMode(1);
    fire->gameObject().setActive(true);
    t.frames(5);
    EXPECT_FALSE(InputAndroid::Fire) << "nothing fires on its own when play returns";
    EXPECT_EQ(InputAndroid::total, 0);
}

// ---- canvas, scene component, layout editor --------------------------------------------------------------

struct Layout {
    TouchWorld& t;
    InputAndroidGUI* gui = nullptr;
    InputAndroid* move = nullptr;
    InputAndroid* look = nullptr;
    ButtonAndroid* fire = nullptr;
    explicit Layout(TouchWorld& tw) : t(tw) {
        move = t.stick(1, [](InputAndroid& s) {
            // The stored position's keys are this id followed by x and y, as in fireButtonx and
            // fireButtony.
            s.playerPrefsID = "moveStick";
            s.returnToCenter = true;
        });
        // DragObj sits on the frame and not on the knob, so the editor moves the stick as a whole.
        move->gameObject().transform().parent()->gameObject().addComponent<DragObj>();
        GameObject* lookFrame = t.box("LookFrame", t.canvas, 500, 100, 200, 200);
        GameObject* knob = t.box("LookKnob", lookFrame, 50, 50, 100, 100);
        knob->addComponent<Image>();
        knob->setActive(false);
        look = knob->addComponent<InputAndroid>();
        look->inputAxis = 2;
        look->onlyDualStickMode = true;
        look->playerPrefsID = "lookStick";
        knob->setActive(true);
        fire = t.button("Fire", 600, 400, InputAndroid::KeyButton::Fire, [](ButtonAndroid& b) {
            b.holdMode = true;
            b.playerPrefsID = "fireButton";
        });
        fire->gameObject().addComponent<DragObj>();
        // Added once the controls exist, with its lists filled before the first frame runs. The
        // order in axisGUI matters: EnableAndroidGUI picks entries by index, 0 being the movement
        // stick and 1 the look stick.
        gui = t.canvas->addComponent<InputAndroidGUI>();
        gui->dontDestroy = false;
        gui->axisGUI = {Ref<GameObject>(&move->transform().parent()->gameObject()), Ref<GameObject>(lookFrame)};
        gui->buttonsGUI = {Ref<GameObject>(&fire->gameObject())};
    }
    Vec2 firePos() const { return fire->getComponent<RectLayout>()->anchoredPosition; }
    Vec2 movePos() const { return move->transform().parent()->gameObject().getComponent<RectLayout>()->anchoredPosition; }
};

TEST(Touch, SceneComponentShowsItsControlsInPlayAfterFourFrames) {
    TouchWorld t;
    SettingsControl::android = true;
    Layout l(t);
    GameObject* g = t.w.createObject("EnableTouch");
    g->setActive(false);
    auto* e = g->addComponent<EnableAndroidGUI>();
    e->axisGUI = {0};
    e->buttonsGUI = {-1};
    g->setActive(true);
    t.frame();
    EXPECT_FALSE(l.fire->gameObject().activeInHierarchy()) << "hidden at start";
    t.frames(6);
    EXPECT_TRUE(e->isOn);
    EXPECT_TRUE(l.fire->gameObject().activeInHierarchy());
    EXPECT_TRUE(l.move->gameObject().activeInHierarchy());
    EXPECT_FALSE(l.look->gameObject().activeInHierarchy()) << "not listed";
    MainControl::GameMode(0);
    t.frames(2);
    EXPECT_FALSE(e->isOn);
    EXPECT_FALSE(l.fire->gameObject().activeInHierarchy());
}

TEST(Touch, NotOnADesktopUnlessAskedAlways) {
    TouchWorld t;
    Layout l(t);
    GameObject* g = t.w.createObject("EnableTouch");
    g->setActive(false);
    auto* e = g->addComponent<EnableAndroidGUI>();
    e->buttonsGUI = {-1};
    g->setActive(true);
    // The button is listed, so what keeps it hidden is the platform flag, which is off here. Ten
    // frames are well past the four after which controls show.
    t.frames(10);
    EXPECT_FALSE(e->isOn);
    EXPECT_FALSE(l.fire->gameObject().activeInHierarchy());
}

std::string tempSettingsFile() {
    // The folder is static and shared by later calls; deleting the file gives each call an empty
    // store to begin with.
    static const test::TempFolder folder("touch");
    const std::filesystem::path p = folder.path / "settings.json";
    std::filesystem::remove(p);
    return p.string();
}

TEST(Touch, EditedLayoutIsKeptAcrossRunsAndResetsToDefault) {
    const std::string file = tempSettingsFile();
    Vec2 defaultFire;
    {
        TouchWorld t(WorldOptions{.settingsFile = file});
        Layout l(t);
        t.frame();
        // Taken after the first frame, with no settings file yet, so this is the built-in place
        // that both worlds are compared with.
        defaultFire = l.firePos();
        // the editor is opened from the settings, out of play
        MainControl::GameMode(0);
        l.gui->enableConfig(true);
        t.frame();
        EXPECT_TRUE(l.fire->gameObject().activeInHierarchy()) << "every control shows in the editor";
        EXPECT_FALSE(l.look->gameObject().activeInHierarchy()) << "dual-stick layout off";
        // drag the fire button 100 px to the left
        t.touch(1, TouchPhase::Began, 640, 440);
        // Five moves of 20 px, from 640 to 540; the button has to follow their sum, 100 px.
        for (int x = 620; x >= 540; x -= 20) t.touch(1, TouchPhase::Moved, static_cast<float>(x), 440);
        t.touch(1, TouchPhase::Ended, 540, 440);
        EXPECT_NEAR(l.firePos().x, defaultFire.x - 100, 1e-3f);
        EXPECT_FALSE(InputAndroid::Fire) << "a button being placed does not fire";
        // switching to dual sticks while editing swaps the sticks at once
        Inputs::dualStickMode = true;
        l.gui->updateDualStickMode();
        EXPECT_TRUE(l.look->transform().parent()->gameObject().activeSelf());
        Inputs::dualStickMode = false;
        l.gui->updateDualStickMode();
        l.gui->enableConfig(false);
    }
    {
        // The first world and its objects are gone by now, so the moved position has to come from
        // the file.
        TouchWorld t(WorldOptions{.settingsFile = file});
        Layout l(t);
        t.frame();
        EXPECT_NEAR(l.firePos().x, defaultFire.x - 100, 1e-3f) << "restored after a restart";
        l.gui->setToDefault();
        EXPECT_NEAR(l.firePos().x, defaultFire.x, 1e-3f);
    }
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}

TEST(Touch, StoredPositionThatIsNotANumberCountsAsAbsent) {
    TouchWorld t;
    // Stored before the layout is built, so that the controls find it when they start. The y of 10
    // is a valid number but is dropped along with the x: the pair counts or neither does.
    t.w.settings().setFloat("fireButtonx", std::nanf(""));
    t.w.settings().setFloat("fireButtony", 10);
    Layout l(t);
    t.frame();
    EXPECT_EQ(l.firePos().x, 600);
    EXPECT_EQ(l.firePos().y, 400);
}

TEST(Touch, ClampKeepsAPanelInsideItsParentUnlessItIsLarger) {
    TouchWorld t;
    GameObject* parent = t.box("Parent", t.canvas, 0, 0, 400, 300);
    // The largest x that fits is 400 - 100 = 300, so 350 becomes 300; the y of -20 becomes 0.
    GameObject* small = t.box("Small", parent, 350, -20, 100, 100);
    small->addComponent<ClampUI>();
    // 500 px cannot fit in 400, so no x satisfies both edges and the panel is left at -30.
    GameObject* large = t.box("Large", parent, -30, 10, 500, 100);
    large->addComponent<ClampUI>();
    t.frame();
    EXPECT_EQ(small->getComponent<RectLayout>()->anchoredPosition, (Vec2{300, 0}));
    EXPECT_EQ(large->getComponent<RectLayout>()->anchoredPosition, (Vec2{-30, 10})) << "keeps its place";
}

// ---- the platform's touches -----------------------------------------------------------------------------

TEST(Touch, ATapWithinOneFrameIsAPressAndARelease) {
    TouchWorld t;
    ButtonAndroid* b = t.button("Jump", 100, 100, InputAndroid::KeyButton::Jump);
    FlagProbe* p = t.probe(InputAndroid::Jump);
    t.frame();
    t.frame([](Input& in) {
        // Both phases land in one update. They must not cancel out: the press shows in this frame
        // and the release in a later one.
        in.setTouch({5, {140, 140}, {}, TouchPhase::Began});
        in.setTouch({5, {140, 140}, {}, TouchPhase::Ended});
    });
    EXPECT_EQ(InputAndroid::total, 1) << "seen down this frame";
    t.frames(5);
    EXPECT_EQ(p->pulses(), 1);
    EXPECT_EQ(InputAndroid::total, 0);
    EXPECT_FALSE(b->held());
}

TEST(Touch, SimulatedPhoneMakesTheFreeMouseAFinger) {
    TouchWorld t;
    auto* settings = t.w.createObject("Settings")->addComponent<SettingsControl>();
    EXPECT_FALSE(SettingsControl::android);
    // Flips the android flag, which makes the free mouse act as a finger; the call at the end of
    // the test flips it back.
    settings->stopContext();
    EXPECT_TRUE(SettingsControl::android);
    t.button("Jump", 100, 100, InputAndroid::KeyButton::Jump);
    FlagProbe* p = t.probe(InputAndroid::Jump);
    t.frame([](Input& in) {
        in.setPointer({140, 140});
        in.pressKey(KeyCode::Mouse0);
    });
    EXPECT_FALSE(t.w.input().getKey(KeyCode::Mouse0)) << "no mouse click";
    EXPECT_EQ(t.w.input().touchCount(), 1);
    t.frame([](Input& in) { in.releaseKey(KeyCode::Mouse0); });
    t.frames(3);
    EXPECT_EQ(p->pulses(), 1);
    // while play locks the cursor the mouse is the mouse again
    t.w.input().setCursorLocked(true);
    // The cursor lock decides it, not the flag: android is still on here, yet the press is a click
    // and no touch is counted.
    t.frame([](Input& in) { in.pressKey(KeyCode::Mouse0); });
    EXPECT_TRUE(t.w.input().getKey(KeyCode::Mouse0));
    EXPECT_EQ(t.w.input().touchCount(), 0);
    settings->stopContext();
    EXPECT_FALSE(SettingsControl::android);
}

}  // namespace

namespace {

// ---- the shipped touch canvas -------------------------------------------------------------------------

TEST(Touch, ShippedCanvasShowsInPlayAndItsButtonsAndSticksAct) {
    TouchWorld t;
    SettingsControl::android = true;
    t.w.instantiate(Template::load("ui/touch_controls"));
    ASSERT_NE(InputAndroidGUI::instance, nullptr);
    GameObject* g = t.w.createObject("TouchInPlay");
    g->setActive(false);
    auto* e = g->addComponent<EnableAndroidGUI>();
    e->axisGUI = {-1};
    e->buttonsGUI = {-1};
    g->setActive(true);
    t.frames(8);
    ASSERT_TRUE(e->isOn);
    // the fire button, bottom right of a 1280×720 screen; the layout follows the screen's corners
    t.w.input().setScreenSize({1280, 720});
    // The layout needs a frame to move to the corners of the larger screen before (1130, 160) lies
    // on the fire button.
    t.frame();
    t.touch(1, TouchPhase::Began, 1130, 160);
    EXPECT_TRUE(InputAndroid::Fire);
    t.touch(1, TouchPhase::Ended, 1130, 160);
    EXPECT_FALSE(InputAndroid::Fire);
    // the movement stick, bottom left: pushed up past its border walks forward at full speed
    t.touch(2, TouchPhase::Began, 170, 170);
    t.touch(2, TouchPhase::Moved, 170, 400);
    EXPECT_NEAR(InputAndroid::inputMove.y, 1, 1e-4f);
    t.touch(2, TouchPhase::Ended, 170, 400);
    // The output is back at 0 a frame after the release, so the shipped stick returns to its
    // centre.
    t.frame();
    EXPECT_EQ(InputAndroid::inputMove.y, 0);
    // a swipe on the right half looks
    t.touch(3, TouchPhase::Began, 800, 500);
    t.touch(3, TouchPhase::Moved, 812, 500);
    // The shipped area gives 1 per pixel, against 0.1 in the look area built by hand above.
    EXPECT_NEAR(InputAndroid::inputRotation.x, 12, 1e-3f);
    t.touch(3, TouchPhase::Ended, 812, 500);
    EXPECT_EQ(InputAndroid::total, 0);
    g->setActive(false);
    InputAndroidGUI::instance->gameObject().setActive(false);
}

}  // namespace
