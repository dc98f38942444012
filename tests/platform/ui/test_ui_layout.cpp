#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace tarvex;
using namespace tarvex::test;

TEST(RectLayout, PlacesItselfByAnchorsPivotAndSize) {
    const UiRect parent{100, 50, 400, 200};
    struct Case {
        Vec2 aMin, aMax, pivot, pos, size;
        UiRect expected;
    };
    const Case cases[] = {
        // centred point anchors: size is sizeDelta, the pivot sits at the parent's centre
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        // bottom-left corner, pivot at the corner, offset
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {110, 70, 50, 30}},
        // top-right corner with the pivot at the box's top right
        {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 30}, {445, 215, 50, 30}},
        // stretched with a margin of 10 all round
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},
        // a bar along the bottom: stretched in x, 24 high
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 24}, {100, 58, 400, 24}},
        // a negative size ends at zero
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-10, 5}, {300, 150, 0, 5}},
    };
    RectLayout r;
    for (const Case& c : cases) {
        r.anchorMin = c.aMin;
        r.anchorMax = c.aMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.pos;
        r.sizeDelta = c.size;
        EXPECT_EQ(r.layoutIn(parent), c.expected);
    }
}

TEST_F(UiTest, ScreenRectanglesFollowTheHierarchyAndTheScreenSize) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    GameObject* a = box("A", root, 100, 100, 200, 200);
    GameObject* plain = w.createObject("Plain", &a->transform());  // no layout: its parent's rectangle
    GameObject* b = box("B", plain, 10, 20, 30, 40);
    EXPECT_EQ(screenRectOf(*root), (UiRect{0, 0, 800, 600}));
    EXPECT_EQ(screenRectOf(*plain), (UiRect{100, 100, 200, 200}));
    EXPECT_EQ(b->getComponent<RectLayout>()->screenRect(), (UiRect{110, 120, 30, 40}));
    auto* stretch = box("S", root, 0, 0, 0, 0)->getComponent<RectLayout>();
    stretch->stretchToParent();
    w.input().setScreenSize({1024, 768});
    EXPECT_EQ(stretch->screenRect(), (UiRect{0, 0, 1024, 768}));
    stretch->anchorMax = {0.5f, 1};
    stretch->setSize({300, 768});
    EXPECT_EQ(stretch->screenRect().width, 300);
}

TEST_F(UiTest, ALocalScaleScalesTheObjectAndAllBelowItAboutItsPivotAndTakesClicksThere) {
    GameObject* root = &canvas("Canvas", 0)->gameObject();
    int clicks = 0;
    Button* b = button("Button", root, 100, 100, 200, 100, &clicks);  // pivot at its bottom left
    GameObject* label = box("Label", &b->gameObject(), 20, 10, 100, 40);
    GameObject* plain = w.createObject("Plain", &label->transform());  // no layout: its parent's rectangle
    b->transform().localScale = {1.5f, 2, 1};
    EXPECT_EQ(screenRectOf(b->gameObject()), (UiRect{100, 100, 300, 200}));
    EXPECT_EQ(screenRectOf(*label), (UiRect{130, 120, 150, 80}));
    EXPECT_EQ(screenRectOf(*plain), (UiRect{130, 120, 150, 80}));
    EXPECT_EQ(screenScaleOf(*plain), (Vec2{1.5f, 2}));
    // scaled about its centre, below the scaled button: both scales apply
    label->getComponent<RectLayout>()->pivot = {0.5f, 0.5f};
    label->getComponent<RectLayout>()->anchoredPosition = {70, 30};  // the same place as before
    label->transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(screenRectOf(*label), (UiRect{167.5f, 140, 75, 40}));
    EXPECT_EQ(screenScaleOf(*label), (Vec2{0.75f, 1}));
    click(380, 280);  // beyond the unscaled button, inside the scaled one
    EXPECT_EQ(clicks, 1);
    b->transform().localScale = Vec3::one();
    click(380, 280);
    EXPECT_EQ(clicks, 1);
    // a root canvas is the screen whatever its scale
    root->transform().localScale = {2, 2, 1};
    EXPECT_EQ(screenRectOf(*root), (UiRect{0, 0, 800, 600}));
}

TEST_F(UiTest, DrawListIsInSortingThenHierarchyOrderWithGroupAlpha) {
    GameObject* top = &canvas("Top", 5)->gameObject();
    GameObject* bottom = &canvas("Bottom", -1)->gameObject();
    GameObject* p = panel("P", top, 0, 0, 100, 100);
    auto* group = p->addComponent<CanvasGroup>();
    group->alpha = 0.5f;
    GameObject* child = panel("Child", p, 0, 0, 10, 10);
    child->getComponent<Image>()->color.a = 0.5f;
    GameObject* second = panel("Second", top, 0, 0, 100, 100);
    GameObject* under = panel("Under", bottom, 0, 0, 100, 100);
    GameObject* hidden = panel("Hidden", bottom, 0, 0, 100, 100);
    hidden->setActive(false);
    w.step(kDt);
    auto& ui = w.system<UiSystem>();
    std::vector<std::string> order;
    for (const UiDrawItem& it : ui.drawList()) order.push_back(it.graphic->gameObject().name);
    EXPECT_EQ(order, (std::vector<std::string>{"Under", "P", "Child", "Second"}));
    EXPECT_FLOAT_EQ(ui.drawList()[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(ui.drawList()[2].alpha, 0.25f);
    EXPECT_FLOAT_EQ(child->getComponent<Image>()->effectiveAlpha(), 0.25f);
    EXPECT_EQ(ui.drawList()[0].sortingOrder, -1);
    (void)second;
    (void)under;
}

TEST(TextMetrics, PreferredHeightCountsLinesAndWrapsAndCanBeReplaced) {
    const Vec2 one = Text::measure("Hello", 20, 1, 0);
    EXPECT_FLOAT_EQ(one.y, 23);
    EXPECT_FLOAT_EQ(one.x, 50);
    EXPECT_FLOAT_EQ(Text::measure("a\nb\nc", 20, 1, 0).y, 69);
    EXPECT_FLOAT_EQ(Text::measure("Патронов Нет!", 20, 1, 0).x, 130);  // code points, not bytes
    EXPECT_FLOAT_EQ(Text::measure("aaaa bbbb cccc", 10, 1, 40).y, 3 * 11.5f);
    Text::setMeasure([](std::string_view, int size, float, float) { return Vec2{1, static_cast<float>(size) * 2}; });
    EXPECT_FLOAT_EQ(Text::measure("x", 10, 1, 0).y, 20);
    Text::setMeasure(nullptr);
    EXPECT_FLOAT_EQ(Text::measure("x", 10, 1, 0).y, 11.5f);
}
