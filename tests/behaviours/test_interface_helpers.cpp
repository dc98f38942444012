// Interface helpers: an object kept at the world point under an interface element, and a list
// scrolled so that one of its elements is in view.
#include <gtest/gtest.h>

#include <vector>

#include "behaviours/gui_to_world.h"
#include "behaviours/set_scroll_pos.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scroll_rect.h"

using namespace tarvex;

namespace {

constexpr float kDt = 1.0f / 60;

struct Placing {
    World w;
    Camera* cam = nullptr;
    RectLayout* spot = nullptr;
    GameObject* model = nullptr;
    GuiToWorld* place = nullptr;

    Placing() {
        w.input().setScreenSize({1280, 720});
        cam = w.createObject("Camera")->addComponent<Camera>();
        cam->fieldOfView = 30;
        cam->transform().setPosition({0, 500, 0});
        GameObject* canvas = w.createObject("Canvas");
        canvas->addComponent<Canvas>();
        spot = w.createObject("Spot", &canvas->transform())->addComponent<RectLayout>();
        spot->sizeDelta = {200, 200};
        model = w.createObject("Model");
        GameObject* g = w.createObject("Placing");
        g->setActive(false);
        place = g->addComponent<GuiToWorld>();
        place->obj = &model->transform();
        place->refPos = &spot->transform();
        place->mainCam = cam;
        place->offSet = {0, 0, 2};
    }
    Vec3 onScreen() const { return cam->worldToScreenPoint(model->transform().position()); }
};

}  // namespace

TEST(GuiToWorld, KeepsTheObjectUnderTheElementAtTheDepthGiven) {
    Placing t;
    t.spot->anchoredPosition = {-250, 80};  // left of and above the screen centre
    t.place->gameObject().setActive(true);
    t.w.runFrames(2, kDt);
    Vec3 s = t.onScreen();
    EXPECT_NEAR(s.x, 640 - 250, 0.5f);
    EXPECT_NEAR(s.y, 360 + 80, 0.5f);
    EXPECT_NEAR(s.z, 2, 1e-3f) << "the depth is along the view, not along the ray";

    // the element moves (a new layout, another screen size): the object follows
    t.spot->anchoredPosition = {300, -100};
    t.place->offSet = {10, 0, 5};
    t.w.runFrames(2, kDt);
    s = t.onScreen();
    EXPECT_NEAR(s.x, 640 + 300 + 10, 0.5f);
    EXPECT_NEAR(s.y, 360 - 100, 0.5f);
    EXPECT_NEAR(s.z, 5, 1e-3f);
}

TEST(GuiToWorld, PlacesOnceOrForSomeFramesOnly) {
    struct Case {
        const char* name;
        bool setOnce;
        int runFrames;
        int framesBeforeMove;
        bool follows;
    } cases[] = {
        {"for ever", false, -1, 2, true},
        {"once", true, -1, 2, false},
        {"three frames, moved on the second", false, 3, 2, true},
        {"three frames, moved after them", false, 3, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placing t;
        t.place->setOnce = c.setOnce;
        t.place->runFrames = c.runFrames;
        t.place->gameObject().setActive(true);
        t.w.runFrames(c.framesBeforeMove, kDt);
        EXPECT_NEAR(t.onScreen().x, 640, 0.5f);
        t.spot->anchoredPosition = {200, 0};
        t.w.runFrames(4, kDt);
        EXPECT_NEAR(t.onScreen().x, c.follows ? 840 : 640, 0.5f);
    }
    // a placing that stopped places once more when asked
    Placing t;
    t.place->setOnce = true;
    t.place->gameObject().setActive(true);
    t.w.runFrames(3, kDt);
    t.spot->anchoredPosition = {200, 0};
    t.place->setPosition();
    t.w.runFrames(2, kDt);
    EXPECT_NEAR(t.onScreen().x, 840, 0.5f);
}

TEST(GuiToWorld, WithoutItsPartsNothingMoves) {
    Placing t;
    t.model->transform().setPosition({1, 2, 3});
    t.place->refPos = {};
    t.place->gameObject().setActive(true);
    t.w.runFrames(3, kDt);
    EXPECT_FALSE(t.place->place());
    EXPECT_EQ(t.model->transform().position(), (Vec3{1, 2, 3}));
}

namespace {

/// A 400-pixel-wide view on a row of eight 200-pixel slots (1600 pixels of content).
struct Row {
    World w;
    ScrollRect* scroll = nullptr;
    RectLayout* content = nullptr;
    std::vector<RectLayout*> slots;
    SetScrollPos* pos = nullptr;

    Row() {
        w.input().setScreenSize({1280, 720});
        GameObject* canvas = w.createObject("Canvas");
        canvas->addComponent<Canvas>();
        GameObject* view = w.createObject("View", &canvas->transform());
        RectLayout* vl = view->addComponent<RectLayout>();
        vl->sizeDelta = {400, 200};  // centred: x 440 to 840
        GameObject* c = w.createObject("Content", &view->transform());
        content = c->addComponent<RectLayout>();
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {1600, 0};
        for (int i = 0; i < 8; ++i) {
            RectLayout* s = w.createObject("Slot", &c->transform())->addComponent<RectLayout>();
            s->anchorMin = s->anchorMax = {0, 0.5f};
            s->pivot = {0, 0.5f};
            s->anchoredPosition = {200.0f * static_cast<float>(i), 0};
            s->sizeDelta = {200, 200};
            slots.push_back(s);
        }
        scroll = view->addComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        pos = view->addComponent<SetScrollPos>();
        pos->scrollRect = scroll;
        pos->runOnEnable = false;
    }
    float viewCentre() const { return screenRectOf(scroll->gameObject()).center().x; }
};

}  // namespace

TEST(SetScrollPos, BringsTheSlotIntoViewWithinTheListsEnds) {
    struct Case {
        int slot;
        float offset;
        float slotCentreOffView;  // slot centre minus view centre afterwards
        float contentLeft;        // content's left edge on the screen afterwards
    } cases[] = {
        {4, 0, 0, 640 - 900},           // the middle of the list: centred
        {4, -50, -50, 640 - 900 - 50},  // with an offset
        {0, 0, -100, 440},              // the first slot: the list cannot go further right
        {7, 0, 100, 840 - 1600},        // the last: the list's end stays at the view's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Row r;
        r.pos->offSet = {c.offset, 0};
        r.pos->refresh(r.slots[static_cast<size_t>(c.slot)]);
        const UiRect s = r.slots[static_cast<size_t>(c.slot)]->screenRect();
        EXPECT_NEAR(s.center().x - r.viewCentre(), c.slotCentreOffView, 0.5f);
        EXPECT_NEAR(r.content->screenRect().x, c.contentLeft, 0.5f);
        EXPECT_NEAR(s.center().y, 360, 0.5f) << "a horizontal list does not move up or down";
    }
}

TEST(SetScrollPos, ZeroesAnAxisOrPutsTheElementAtAPoint) {
    Row r;
    r.pos->refresh(r.slots[5]);
    ASSERT_NE(r.content->anchoredPosition.x, 0);
    r.pos->setHorizontalZero();
    EXPECT_EQ(r.content->anchoredPosition.x, 0);

    // without a target element the moved element's pivot goes to positionTo × factor
    Row p;
    p.pos->rectTransform = p.slots[2];
    p.pos->positionTo = {300, 100, 0};
    p.pos->factor = {2, 1, 1};
    p.pos->setPosition();
    const UiRect s = p.slots[2]->screenRect();
    EXPECT_NEAR(s.x, 600, 0.5f);  // pivot (0, 0.5): the left edge
    EXPECT_NEAR(s.center().y, 100, 0.5f);
}
