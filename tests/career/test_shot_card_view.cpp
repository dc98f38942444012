// The shot card on the results screen: the holes drawn where the card puts them on the face's
// picture, the group circle, the table, the layout beside the results panel at small and large
// screens, and the history with its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "career/shot_card_view.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace tarvex::test {
namespace {

struct Shot {
    float x, y;
    const char* zone;  // null: a miss off the target
    float points;
};

/// A finished card of shots one second apart on `picture`'s face.
ShotCard cardOf(const std::vector<Shot>& shots, ShotCard::Face face) {
    ShotCard c;
    c.begin(0);
    long long frame = 1;
    for (const Shot& s : shots) {
        c.shotFired(static_cast<double>(frame));
        if (s.zone) c.noteImpact(frame, s.x, s.y, s.zone, 10);
        c.noteFace(face);
        c.booking(frame, s.points);
        ++frame;
    }
    c.finish();
    return c;
}

const ShotCard::Face kBullseye{"paperTarget", 50, 50, 0, 0};
const ShotCard::Face kSilhouette{"natoTarget", 100, 100, 0, 26};

/// The results canvas with a 420 × 440 panel and the card view over the whole screen.
struct Screen {
    World w;
    RectLayout* panel = nullptr;
    ShotCardView* view = nullptr;
    explicit Screen(Vec2 size) {
        w.input().setScreenSize(size);
        GameObject* canvas = w.createObject("Results");
        canvas->addComponent<Canvas>();
        GameObject* p = w.createObject("Panel", &canvas->transform());
        panel = p->addComponent<RectLayout>();
        panel->sizeDelta = {420, 440};
        GameObject* v = w.createObject("ShotCard", &canvas->transform());
        v->addComponent<RectLayout>()->stretchToParent();
        view = v->addComponent<ShotCardView>();
        view->resultsPanel = panel;
    }
};

UiRect rectOf(const GameObject& g) { return screenRectOf(g); }

/// The colour of the face's picture at a screen point (the picture fills the face widget).
std::array<int, 4> pictureAt(const ShotCardView& v, Vec2 p) {
    const GameObject& hole0 = *v.holes().front().get();
    const GameObject& face = hole0.transform().parent()->gameObject();
    const Image* pic = face.transform().child(0)->gameObject().getComponent<Image>();
    const UiRect r = rectOf(face);
    const Sprite& s = *pic->sprite;
    const int x = static_cast<int>((p.x - r.x) / r.width * static_cast<float>(s.width));
    const int row = s.height - 1 - static_cast<int>((p.y - r.y) / r.height * static_cast<float>(s.height));
    const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4;
    return {(*s.rgba)[i], (*s.rgba)[i + 1], (*s.rgba)[i + 2], (*s.rgba)[i + 3]};
}

TEST(ShotCardView, HolesSitWhereTheCardPutsThemOnTheFacesPicture) {
    struct Case {
        const char* name;
        Vec2 screen;
        ShotCard::Face face;
        std::vector<Shot> shots;
        float viewSide;  // cm of face across the drawn square: the holes' reach × 2.6 + 3, at least 8
        // the picture under each hole: a colour class of the print
        std::vector<const char*> under;
    };
    const Case cases[] = {
        {"bullseye at 1280 × 720",
         {1280, 720},
         kBullseye,
         {{0, 0, "Bullseye", 5}, {3, -2, "Yellow", 3}, {-4, 5, "Black", 2}, {0, 0, nullptr, 0}, {1, 1, "Bullseye", 5}},
         2 * (5 * 1.3f + 1.5f),
         {"red", "yellow", "black", "red"}},
        {"bullseye at 800 × 600, a tight group", {800, 600}, kBullseye, {{0.5f, 0.5f, "Bullseye", 5}, {-1, 0.5f, "Bullseye", 5}}, 8, {"red", "red"}},
        // the aim point is the head's centre, 26 cm above the print's centre
        {"silhouette at 800 × 600",
         {800, 600},
         kSilhouette,
         {{0, 0, "Head", 5}, {0, -46, "Torso", 1}, {30, -10, "Face", 0}},
         2 * (46 * 1.3f + 1.5f),
         {"green", "green", "clear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen s(c.screen);
        const ShotCard card = cardOf(c.shots, c.face);
        s.view->show(card, "Range/Lane1", {}, false);
        s.w.runFrames(1, 1.0f / 60);
        ASSERT_TRUE(s.view->shown());

        // the holes: one per impact on the face, numbered by their shot, centred on the scaled point
        std::vector<const ShotCard::Impact*> onFace;
        for (const ShotCard::Impact& i : card.impacts())
            if (i.onFace) onFace.push_back(&i);
        ASSERT_GE(s.view->holes().size(), onFace.size());
        const GameObject& face = s.view->holes().front()->transform().parent()->gameObject();
        const UiRect fr = rectOf(face);
        EXPECT_NEAR(fr.width, fr.height, 1);
        const float scale = fr.width / c.viewSide;
        EXPECT_NEAR(s.view->faceScale(), scale, 1e-3f);
        for (size_t k = 0; k < onFace.size(); ++k) {
            SCOPED_TRACE("hole " + std::to_string(k + 1));
            const GameObject* hole = s.view->holes()[k].get();
            ASSERT_TRUE(hole && hole->activeInHierarchy());
            const Vec2 centre = rectOf(*hole).center();
            // the aim point is the centre of the face drawn
            EXPECT_NEAR(centre.x, fr.center().x + onFace[k]->x * scale, 1.0f);
            EXPECT_NEAR(centre.y, fr.center().y + onFace[k]->y * scale, 1.0f);
            EXPECT_TRUE(fr.contains(centre));
            const Text* number = hole->transform().child(1)->gameObject().getComponent<Text>();
            EXPECT_EQ(number->text, std::to_string(onFace[k]->shot));
            // the print under the hole is the zone the card booked
            const auto px = pictureAt(*s.view, centre);
            const std::string what = c.under[k];
            if (what == "red") { EXPECT_TRUE(px[0] > 150 && px[1] < 80 && px[2] < 80) << px[0] << "," << px[1] << "," << px[2]; }
            if (what == "yellow") { EXPECT_TRUE(px[0] > 180 && px[1] > 140 && px[2] < 100) << px[0] << "," << px[1] << "," << px[2]; }
            if (what == "black") { EXPECT_TRUE(px[0] < 60 && px[1] < 60 && px[2] < 60) << px[0] << "," << px[1] << "," << px[2]; }
            if (what == "green") { EXPECT_TRUE(px[3] > 200 && px[1] > px[0] && px[1] > px[2]) << px[1] << "," << px[3]; }
            if (what == "clear") { EXPECT_LT(px[3], 30); }
        }
        for (size_t k = onFace.size(); k < s.view->holes().size(); ++k) EXPECT_FALSE(s.view->holes()[k]->activeSelf());

        // the group circle: the mean radius round the group centre
        const ShotCard::Group g = card.group();
        const GameObject* circle = s.view->groupCircle().get();
        ASSERT_TRUE(circle && circle->activeInHierarchy());
        const UiRect cr = rectOf(*circle);
        EXPECT_NEAR(cr.center().x, fr.center().x + g.centreX * scale, 1.0f);
        EXPECT_NEAR(cr.center().y, fr.center().y + g.centreY * scale, 1.0f);
        EXPECT_NEAR(cr.width, std::max(6.0f, 2 * g.meanRadius * scale), 1.0f);

        // the card beside the results panel, both on the screen, neither over the other
        const UiRect pr = rectOf(s.panel->gameObject());
        const UiRect card_ = rectOf(face.transform().parent()->gameObject());
        EXPECT_GE(pr.x, 0);
        EXPECT_LE(pr.y + pr.height, c.screen.y);
        EXPECT_GE(card_.x, pr.x + pr.width);
        EXPECT_LE(card_.x + card_.width, c.screen.x);
        EXPECT_GE(card_.y, 0);
        EXPECT_LE(card_.y + card_.height, c.screen.y);
        EXPECT_TRUE(card_.contains(fr.min()) && card_.contains(fr.max()));
        // the top right corner is the adverts' reward button's
        auto clearOfTheCorner = [&](const UiRect& r) { return r.y + r.height <= c.screen.y - 80 || r.x + r.width <= c.screen.x - 260; };
        EXPECT_TRUE(clearOfTheCorner(fr));

        // the table: a row per impact under the heads, readable, inside the card
        const std::vector<const Text*> cols = s.view->tableColumns();
        ASSERT_EQ(cols.size(), 7u);
        for (const Text* t : cols) {
            EXPECT_GE(t->fontSize, 11);
            const UiRect tr = rectOf(t->gameObject());
            EXPECT_TRUE(card_.contains(tr.min()) && card_.contains(tr.max()));
            EXPECT_TRUE(clearOfTheCorner(tr));
        }
        const std::string& xs = cols[1]->text;
        EXPECT_EQ(static_cast<size_t>(std::count(xs.begin(), xs.end(), '\n')), card.impacts().size());
    }
}

TEST(ShotCardView, TheTableShowsEachShotTheGroupAndTheTimes) {
    Screen s({1280, 720});
    const ShotCard card = cardOf({{3, -2, "Yellow", 3}, {0, 0, nullptr, 0}, {-1, 4, "Black", 2}}, kBullseye);
    s.view->show(card, "Range/Lane1", {}, false);
    const std::vector<const Text*> cols = s.view->tableColumns();
    EXPECT_EQ(cols[0]->text, "#\n1\n2\n3");
    EXPECT_EQ(cols[1]->text, "x cm\n3.0\n-\n-1.0");
    EXPECT_EQ(cols[2]->text, "y cm\n-2.0\n-\n4.0");
    EXPECT_EQ(cols[3]->text, "zone\nYellow\nmiss\nBlack");
    EXPECT_EQ(cols[4]->text, "pts\n3\n0\n2");
    EXPECT_EQ(cols[5]->text, "time\n1.00\n2.00\n3.00");
    EXPECT_EQ(cols[6]->text, "split\n-\n1.00\n1.00");
    const std::string& sum = s.view->summary()->text;
    const ShotCard::Group g = card.group();
    EXPECT_NE(sum.find("group 1.0, 1.0 cm at 10 m"), std::string::npos) << sum;
    char es[64];
    std::snprintf(es, sizeof es, "extreme spread %.1f cm  %.2f MOA  %.2f mil", g.extremeSpread, g.moa(g.extremeSpread),
                  g.mil(g.extremeSpread));
    EXPECT_NE(sum.find(es), std::string::npos) << sum;
    EXPECT_NE(sum.find("first shot 1.00 s  hit factor 1.67"), std::string::npos) << sum;
}

TEST(ShotCardView, TheHistoryShowsTheBestAndLastFiveOrWhyItCannot) {
    const auto fixture = std::filesystem::path(TARVEX_TESTDATA_DIR) / "shot_history/history.jsonl";
    const ShotCard card = cardOf({{0, 0, "Bullseye", 5}}, kBullseye);
    {
        Screen s({800, 600});
        s.view->show(card, "Range/Lane1", ShotHistory::ReadAll(fixture), true);
        ASSERT_TRUE(s.view->history()->gameObject().activeInHierarchy());
        const std::string& t = s.view->history()->text;
        // best first (hit factor 3.5), then the five newest; no other drill's card, no torn one
        EXPECT_EQ(t.find("best   hit factor 3.50   60 pts   10 shots   3.0 cm"), 0u) << t;
        EXPECT_NE(t.find("\n1.   hit factor 1.50"), std::string::npos) << t;
        EXPECT_NE(t.find("\n5.   hit factor 1.00"), std::string::npos) << t;
        EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 5);
        EXPECT_EQ(t.find("9.90"), std::string::npos) << t;
        EXPECT_EQ(t.find("8.00"), std::string::npos) << t;
        // below the results panel, inside the screen
        const UiRect hr = rectOf(s.view->history()->gameObject());
        EXPECT_GE(hr.y, 0);
        EXPECT_LE(hr.y + hr.height, rectOf(s.panel->gameObject()).y);
    }
    {
        Screen s({1280, 720});
        ShotHistory::Read refused;
        refused.error = "no line of it is a shot card";
        s.view->show(card, "Range/Lane1", refused, true);
        EXPECT_EQ(s.view->history()->text, "The shot history cannot be shown: no line of it is a shot card");
    }
    {
        Screen s({1280, 720});
        s.view->show(card, "Range/Lane1", {}, false);  // no history kept: nothing shown of it
        EXPECT_FALSE(s.view->history()->gameObject().activeInHierarchy());
        s.view->hide();
        EXPECT_FALSE(s.view->gameObject().activeSelf());
    }
}

}  // namespace
}  // namespace tarvex::test
