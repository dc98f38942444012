/*
 * Plays mouse, touch and wheel input into small canvas trees and checks which object gets each
 * pointer event and what the widgets then hold. Coordinates are screen pixels with y pointing up,
 * so a list that opens below its widget has smaller y values. The fixture's helpers build the
 * tree, and moves, presses and releases then run in frames of their own, since the interface
 * reacts while the world steps. Results come back through counters and vectors captured by
 * listeners, or through the fixture's shared event log.
 */
#include "platform/ui/dropdown.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

/// A scene component whose methods the widgets' data calls reach by name.
class UiTarget : public Component {
public:
    std::vector<std::string> got;
    void ping() { got.push_back("ping"); }
    void setPage(int p) { got.push_back("page " + std::to_string(p)); }
    void setVolume(float v) { got.push_back("volume " + std::to_string(v)); }
    // The data calls look methods up by these strings, so a name changed here must also change in
    // the calls that a test writes out.
    static void describe(ClassInfo<UiTarget>& c) {
        c.method("ping", &UiTarget::ping).method("setPage", &UiTarget::setPage).method("setVolume", &UiTarget::setVolume);
    }
};
TARVEX_COMPONENT(UiTarget);

}  // namespace

TEST_F(UiTest, TheTopmostWidgetTakesTheClick) {
    Canvas* low = canvas("Low", 0);
    Canvas* high = canvas("High", 5);
    int lowClicks = 0, highClicks = 0, siblingClicks = 0;
    button("Back", &low->gameObject(), 0, 0, 800, 600, &lowClicks);
    Button* front = button("Front", &high->gameObject(), 100, 100, 200, 100, &highClicks);
    click(150, 150);
    click(500, 500);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);

    high->sortingOrder = -1;  // now below
    click(150, 150);
    EXPECT_EQ(lowClicks, 2);
    high->sortingOrder = 5;

    // a later sibling lies above an earlier one
    button("Sibling", &high->gameObject(), 100, 100, 50, 50, &siblingClicks);
    click(120, 120);
    EXPECT_EQ(siblingClicks, 1);
    EXPECT_EQ(highClicks, 1);

    struct Case {
        const char* what;
        std::function<void()> set, undo;
        int low, high;  ///< clicks added at (250, 150)
    };
    // (250, 150) is to the right of Sibling, which ends at x 150, so just Front and Back compete
    // for the cases' clicks. A group that is not interactable swallows the click, giving 0 and 0,
    // while one that blocks no raycasts hands it on to Back, giving 1 and 0.
    auto* group = front->gameObject().addComponent<CanvasGroup>();
    const Case cases[] = {
        {"inactive", [&] { front->gameObject().setActive(false); }, [&] { front->gameObject().setActive(true); }, 1, 0},
        {"passes raycasts", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }, 1, 0},
        {"not interactable but blocking", [&] { group->interactable = false; }, [&] { group->interactable = true; }, 0, 0},
        {"not a raycast target", [&] { front->getComponent<Image>()->raycastTarget = false; },
         [&] { front->getComponent<Image>()->raycastTarget = true; }, 1, 0},
        {"canvas disabled", [&] { high->setEnabled(false); }, [&] { high->setEnabled(true); }, 1, 0},
        {"faded out still blocks", [&] { group->alpha = 0; }, [&] { group->alpha = 1; }, 0, 1},
    };
    for (const Case& c : cases) {
        c.set();
        // The counters run on through the test, so a case compares with the values just before its
        // click.
        const int l = lowClicks, h = highClicks;
        click(250, 150);
        EXPECT_EQ(lowClicks - l, c.low) << c.what;
        EXPECT_EQ(highClicks - h, c.high) << c.what;
        c.undo();
    }
    // The button's own flag is still set: state() takes the group's flag into account, and without
    // another frame.
    group->interactable = false;
    EXPECT_EQ(front->state(), Selectable::State::Disabled);
}

// Outer covers 100 to 400 on both axes, Inner 100 to 200 and Label 100 to 150. A press goes from
// the topmost panel under the pointer up to the nearest ancestor that handles it, while enter goes
// to each handler on that path, outermost first.
TEST_F(UiTest, EnterExitDownUpAndClickReachTheHandlersAboveTheHit) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    GameObject* outer = panel("Outer", root, 100, 100, 300, 300);
    GameObject* inner = panel("Inner", outer, 0, 0, 100, 100);  // no handler of its own
    GameObject* label = panel("Label", inner, 0, 0, 50, 50);
    logOn(outer);
    logOn(label);
    moveTo(20, 20);
    moveTo(120, 120);  // over Label: Label and Outer entered
    EXPECT_EQ(events, (std::vector<std::string>{"Outer:enter:-1", "Label:enter:-1"}));
    events.clear();
    moveTo(170, 170);  // over Inner only: Label left
    EXPECT_EQ(events, (std::vector<std::string>{"Label:exit:-1"}));
    events.clear();
    press();  // Inner has no down handler: Outer takes it
    release();
    press(KeyCode::Mouse1);
    release(KeyCode::Mouse1);
    EXPECT_EQ(events, (std::vector<std::string>{"Outer:down:-1", "Outer:up:-1", "Outer:click:-1", "Outer:down:-2",
                                                 "Outer:up:-2", "Outer:click:-2"}));
    events.clear();
    press();
    // The move leaves Outer and is far past the drag threshold, so exit, begin and drag come in
    // this one frame. On release, up comes before end.
    moveTo(700, 500);  // released elsewhere: no click
    release();
    // the press still ends where it began, and the handler dragged along
    EXPECT_EQ(events, (std::vector<std::string>{"Outer:down:-1", "Outer:exit:-1", "Outer:begin:-1", "Outer:drag:-1",
                                                 "Outer:up:-1", "Outer:end:-1"}));
    (void)inner;
}

TEST_F(UiTest, DragBeginsPastTheThresholdAndADraggedScrollAreaCancelsTheButtonClick) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    GameObject* handle = panel("Handle", root, 0, 0, 100, 100);
    logOn(handle);
    moveTo(50, 50);
    events.clear();
    press();
    moveTo(55, 50);  // below the threshold
    moveTo(70, 50);
    moveTo(80, 60);
    // The pointer is still over Handle, which is both the pressed and the dragged object, so the
    // drag does not cost it the click.
    release();
    EXPECT_EQ(events, (std::vector<std::string>{"Handle:down:-1", "Handle:begin:-1", "Handle:drag:-1",
                                                 "Handle:drag:-1", "Handle:up:-1", "Handle:click:-1",
                                                 "Handle:end:-1"}));

    // a button inside a scroll area: dragging scrolls, and the press is no click
    GameObject* view = panel("View", root, 300, 100, 200, 200);
    auto* scroll = view->addComponent<ScrollRect>();
    // The content is 600 high in a view of 200, which leaves 400 pixels to scroll: y runs from
    // -400, with the top in view, to 0, with the bottom in view, and the normalized position is -y
    // / 400.
    GameObject* content = box("Content", view, 0, -400, 200, 600);
    scroll->content = content->getComponent<RectLayout>();
    scroll->horizontal = false;
    int clicks = 0;
    button("Item", content, 0, 400, 200, 50, &clicks);
    w.step(kDt);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);  // the top of the content in view
    click(350, 120);
    EXPECT_EQ(clicks, 1);
    press();
    // The content follows by the full 40 pixels, from -400 to -360, so the position is 360 / 400 =
    // 0.9. The button moves along to y 140 to 190 and is still under the pointer at release; the
    // click is lost because the scroll area took the drag.
    moveTo(350, 160);
    release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(content->getComponent<RectLayout>()->anchoredPosition.y, -360);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.9f);
    frame([](Input& in) { in.addScroll({0, 1}); });  // one wheel step up: 20 pixels back
    EXPECT_FLOAT_EQ(content->getComponent<RectLayout>()->anchoredPosition.y, -380);
    scroll->setVerticalNormalizedPosition(-5);  // kept inside the view: the bottom in view
    EXPECT_FLOAT_EQ(content->getComponent<RectLayout>()->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);
}

TEST_F(UiTest, TouchesAreSeparatePointersWithTheirFingerIds) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    logOn(panel("Left", root, 0, 0, 100, 100));
    logOn(panel("Right", root, 700, 0, 100, 100));
    w.input().mousePresent = false;
    // Both fingers land in one frame, yet finger 3 gets its enter and down before finger 4 does.
    frame([](Input& in) {
        in.setTouch({3, {50, 50}, {}, TouchPhase::Began});
        in.setTouch({4, {750, 50}, {}, TouchPhase::Began});
    });
    touch(3, TouchPhase::Ended, 50, 50);
    touch(4, TouchPhase::Moved, 400, 400);
    touch(4, TouchPhase::Ended, 400, 400);
    EXPECT_EQ(events, (std::vector<std::string>{"Left:enter:3", "Left:down:3", "Right:enter:4", "Right:down:4",
                                                 "Left:up:3", "Left:click:3", "Left:exit:3", "Right:exit:4",
                                                 "Right:begin:4", "Right:drag:4", "Right:up:4", "Right:end:4"}));
}

TEST_F(UiTest, TheCursorLockedPointerIsTheScreenCentre) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    int clicks = 0;
    button("Centre", root, 390, 290, 20, 20, &clicks);
    // The button surrounds the middle of the screen, (400, 300), and (5, 5) is far outside it, so
    // a counted click proves that the lock replaced the pointer's position.
    frame([](Input& in) {
        in.setPointer({5, 5});
        in.setCursorLocked(true);
    });
    press();
    release();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(w.system<UiSystem>().isPointerOverUi());
}

TEST_F(UiTest, ButtonDataCallsReachMethodsByName) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    auto* target = w.createObject("Menu")->addComponent<UiTarget>();
    auto* b = panel("B", root, 0, 0, 100, 100)->addComponent<Button>();
    // A call gives the target object, the component's type, the method, the argument's type and
    // its text. The text "2" arrives as the int 2, and the entry with a null target is passed
    // over, so ping is logged once.
    b->onClick.calls = {{&target->gameObject(), "", "ping", "", ""},
                        {&target->gameObject(), "UiTarget", "setPage", "int", "2"},
                        {nullptr, "", "ping", "", ""}};
    auto* s = panel("S", root, 200, 0, 100, 20)->addComponent<Slider>();
    s->onValueChanged.calls = {{&target->gameObject(), "", "setVolume", "dynamic", ""}};
    target->gameObject().setActive(false);  // calls reach inactive objects too
    click(50, 50);
    s->setValue(0.25f);
    EXPECT_EQ(target->got, (std::vector<std::string>{"ping", "page 2", "volume 0.250000"}));
    b->interactable = false;
    click(50, 50);
    EXPECT_FALSE(b->click());
    EXPECT_EQ(target->got.size(), 3u);
}

TEST_F(UiTest, ToggleReportsEveryChangeByClickOrCode) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    auto* t = panel("T", root, 0, 0, 50, 50)->addComponent<Toggle>();
    auto* mark = panel("Mark", &t->gameObject(), 0, 0, 10, 10)->getComponent<Image>();
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    // The toggle starts on, so the first click turns it off and disables the image set as its
    // graphic.
    click(25, 25);
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(mark->enabled());
    t->setIsOn(true);
    t->setIsOn(true);  // no change, no call
    t->setIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(mark->enabled());
}

TEST_F(UiTest, SliderValueFromCodeAndPointer) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    auto* s = panel("S", root, 100, 0, 200, 20)->addComponent<Slider>();
    GameObject* fill = box("Fill", &s->gameObject(), 0, 0, 0, 0);
    s->fillRect = fill->getComponent<RectLayout>();
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    // 12 is cut to the maximum before it is stored and reported. Setting 10 again below is no
    // change and adds nothing to seen.
    s->setValue(12);
    EXPECT_FLOAT_EQ(s->value, 10);
    EXPECT_FLOAT_EQ(fill->getComponent<RectLayout>()->anchorMax.x, 1);
    s->setValue(10);
    // The track spans x 100 to 300, so 150 is 50 / 200 = 0.25 of it, and 0.25 of 10 is 2.5.
    click(150, 10);  // a quarter of the track
    EXPECT_FLOAT_EQ(s->value, 2.5f);
    s->wholeNumbers = true;
    // 162 / 200 of 10 is 8.1, which rounds to 8 on the press; the drag to 280 gives 180 / 200 and
    // so 9.
    moveTo(262, 10);
    press();
    moveTo(280, 10);  // dragged
    release();
    EXPECT_FLOAT_EQ(s->value, 9);
    EXPECT_EQ(seen, (std::vector<float>{10, 2.5f, 8, 9}));
    s->wholeNumbers = false;
    s->direction = SlideDirection::RightToLeft;
    // From right to left the fill keeps to the right end, so a quarter starts at 1 - 0.25 = 0.75.
    // It moves even though no listener is told.
    s->setValueWithoutNotify(2.5f);
    EXPECT_FLOAT_EQ(fill->getComponent<RectLayout>()->anchorMin.x, 0.75f);
}

TEST_F(UiTest, DropdownOpensChoosesAndClosesItsList) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    auto* d = panel("D", root, 100, 400, 200, 30)->addComponent<Dropdown>();
    auto* caption = w.createObject("Caption", &d->transform())->addComponent<Text>();
    d->captionText = caption;
    d->addOptions({"Low", "Medium", "High"});
    int below = 0;
    button("Below", root, 100, 300, 200, 100, &below);  // under the open list
    std::vector<int> seen;
    d->onValueChanged.addListener([&](int v) { seen.push_back(v); });
    EXPECT_EQ(caption->text, "Low");

    click(150, 410);
    EXPECT_TRUE(d->isExpanded());
    EXPECT_EQ(d->listRect(), (UiRect{100, 310, 200, 90}));
    // Rows are 30 high and count from the top: (400 - 340) / 30 = 2, which is High. A point on the
    // border of two rows belongs to the lower one.
    moveTo(150, 340);
    EXPECT_EQ(d->highlightedOption, 2);
    press();
    release();
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(d->value, 2);
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(below, 0);  // the list took the click

    click(150, 410);
    click(700, 100);  // elsewhere: closes, chooses nothing, clicks nothing
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(seen, (std::vector<int>{2}));
    click(150, 350);
    EXPECT_EQ(below, 1);

    d->show();
    d->gameObject().setActive(false);  // closing with the object
    EXPECT_FALSE(d->isExpanded());
    d->gameObject().setActive(true);
    d->setValue(99);
    EXPECT_EQ(d->value, 2);
    d->clearOptions();
    EXPECT_EQ(d->value, 0);
    EXPECT_EQ(caption->text, "");
}

TEST_F(UiTest, ScrollbarSnapsAndDrivesItsScrollArea) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    GameObject* view = panel("View", root, 0, 0, 100, 100);
    auto* area = view->addComponent<ScrollRect>();
    GameObject* content = box("Content", view, 0, -300, 100, 400);
    area->content = content->getComponent<RectLayout>();
    auto* bar = panel("Bar", root, 100, 0, 20, 100)->addComponent<Scrollbar>();
    bar->direction = SlideDirection::BottomToTop;
    GameObject* track = box("Track", &bar->gameObject(), 0, 0, 20, 100);
    bar->handleRect = panel("Handle", track, 0, 0, 0, 0)->getComponent<RectLayout>();
    area->verticalScrollbar = bar;
    // wire the bar after both exist (the scroll area listens from its awake)
    area->awake();
    area->onEnable();
    EXPECT_FLOAT_EQ(bar->size, 0.25f);
    EXPECT_FLOAT_EQ(bar->value, 1);  // the top in view
    // The handle slides in the part of the track it does not fill: its lower edge is value * (1 -
    // size) = 1 * 0.75.
    EXPECT_FLOAT_EQ(bar->handleRect->anchorMin.y, 0.75f);
    bar->setValue(0);
    EXPECT_FLOAT_EQ(content->getComponent<RectLayout>()->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(area->normalizedPosition().y, 0);
    // Three steps leave the values 0, 0.5 and 1. 0.3 is nearest to 0.5, and the content follows
    // the snapped value, to y -0.5 * 300 = -150.
    bar->numberOfSteps = 3;
    bar->setValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value, 0.5f);
    EXPECT_FLOAT_EQ(area->normalizedPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(content->getComponent<RectLayout>()->anchoredPosition.y, -150);
}

namespace {
/// What an ordinary reader (the weapon's trigger) sees of the left mouse button.
class MouseProbe : public Component {
public:
    int down = 0, held = 0, up = 0;
    void update() override {
        down += input().getKeyDown(KeyCode::Mouse0);
        held += input().getKey(KeyCode::Mouse0);
        up += input().getKeyUp(KeyCode::Mouse0);
    }
};
}  // namespace

// A press the interface takes (on a button or a widget with a press handler) is not seen by the
// game's readers, down, held or up; a press elsewhere is, and the next press starts afresh.
TEST_F(UiTest, APressOnAWidgetIsTheInterfacesAndNotTheGames) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    int clicks = 0;
    button("Tab", root, 100, 100, 200, 100, &clicks);
    panel("Picture", root, 400, 100, 200, 100);  // catches the pointer but takes no press
    logOn(panel("Area", root, 100, 400, 200, 100));
    auto* probe = w.createObject("Probe")->addComponent<MouseProbe>();
    struct Case {
        const char* what;
        Vec2 at;
        bool locked;
        bool taken;
    };
    // In the locked case the pointer is set onto the button, but the screen's middle, (400, 300),
    // is used instead, and no panel covers it.
    const Case cases[] = {
        {"button", {150, 150}, false, true},
        {"press handler", {150, 450}, false, true},
        {"plain picture", {450, 150}, false, false},
        {"nothing", {700, 550}, false, false},
        {"locked: the centre is empty", {150, 150}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int n = 0;
        // Runs once a step, with n as the frame number within the case. It holds n and c by
        // reference, so it must not run after this pass of the loop.
        w.setInputFeeder([&](Input& in) {
            in.setCursorLocked(c.locked);
            in.setPointer(c.at);
            if (n == 1) in.pressKey(KeyCode::Mouse0);
            if (n == 4) in.releaseKey(KeyCode::Mouse0);
            ++n;
        });
        probe->down = probe->held = probe->up = 0;
        const int before = clicks;
        // Pressed in frame 1 and released in frame 4, the button is held in frames 1, 2 and 3. The
        // two frames after that would show a late event.
        for (int i = 0; i < 7; ++i) w.step(kDt);
        EXPECT_EQ(probe->down, c.taken ? 0 : 1);
        EXPECT_EQ(probe->held, c.taken ? 0 : 3);
        EXPECT_EQ(probe->up, c.taken ? 0 : 1);
        EXPECT_EQ(clicks - before, std::string(c.what) == "button" ? 1 : 0);
    }
    w.setInputFeeder({});
}
