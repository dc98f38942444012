// The sights of the shipped weapons: where a group lands against the reticle at the zero, after the
// come-up for a longer distance and after windage clicks; the aiming pose and zoom the sight sets;
// the hold-breath timeline.
#include <gtest/gtest.h>

#include <cmath>

#include "hud_world.h"
#include "platform/core/transform.h"
#include "platform/physics/scene/collider.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text.h"
#include "platform/ui/vector_graphic.h"
#include "player/enable_android_gui.h"
#include "player/input_android_gui.h"
#include "text/settings_control.h"
#include "weapons/range_card.h"
#include "weapons/sight.h"

using namespace tarvex;
using tarvex::test::HudWorld;

namespace {

/// Records where projectiles strike its object.
class ImpactLog : public Component {
public:
    std::vector<Vec3> points;
    void onCollisionEnter(const Collision& c) override {
        if (c.contactCount > 0) points.push_back(c.contacts[0].point);
    }
};

/// A player holding a shipped weapon from the arsenal in casual ballistics, no wind and no sway,
/// aiming, with a wide target face at `distance` metres down the view.
struct SightRange {
    HudWorld w;
    WeaponFPS* wep = nullptr;
    Sight* sight = nullptr;
    ImpactLog* face = nullptr;

    SightRange(int index, float zero) {
        wep = w.arsenal(index);
        if (!wep) return;
        w.wc->realBallistics = false;
        w.wc->useWind = false;
        wep->aim = wep->amplitude = 0;
        sight = wep->getComponent<Sight>();
        w.hud->aimDistance = zero;
        wep->setAiming(true);
        w.frames(120);
    }
    void target(float distance) {
        GameObject* g = w.world.createObject("Face");
        g->tag = "Target";
        g->transform().localPosition = {0, 0, distance + 0.05f};
        g->addComponent<BoxCollider>()->size = {40, 40, 0.1f};
        face = g->addComponent<ImpactLog>();
    }
    /// Fires `n` shots 1.5 s apart (time for the recoil to settle), working the bolt between them,
    /// and returns the
    /// centre of the impacts on the face, in the frame of the view (x right, y up), metres.
    Vec2 group(int n) {
        face->points.clear();
        std::string s;
        for (int i = 0; i < n; ++i) {
            const int f = 1 + i * 90;
            s += "f" + std::to_string(f) + " down Mouse0\nf" + std::to_string(f + 3) + " up Mouse0\n";
            s += "f" + std::to_string(f + 30) + " down Space\nf" + std::to_string(f + 45) + " up Space\n";
        }
        w.script(s);
        w.frames(n * 90 + 240);
        Vec2 c;
        for (Vec3 p : face->points) c += Vec2{p.x, p.y};
        const float k = face->points.empty() ? 0 : 1.0f / static_cast<float>(face->points.size());
        return c * k;
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char ch : text) {
        if (ch == '\n') out.emplace_back();
        else out.back() += ch;
    }
    return out;
}

}  // namespace

TEST(Sight, FiveShotGroupCentresOnTheReticleAtTheZeroForTheRifles) {
    struct Case {
        int index;
        float zero;
    };
    for (Case k : {Case{3, 50}, Case{3, 100}, Case{3, 300}, Case{5, 15}, Case{5, 100}, Case{5, 300}}) {
        SightRange r(k.index, k.zero);
        ASSERT_NE(r.sight, nullptr) << k.index;
        EXPECT_FLOAT_EQ(r.sight->zeroDistance, k.zero);
        r.target(k.zero);
        const Vec2 c = r.group(5);
        ASSERT_EQ(r.face->points.size(), 5u) << k.index << " at " << k.zero;
        // the reticle's centre is the view's axis: the camera at the origin looking down +z
        EXPECT_LT(std::fabs(c.x), 0.01f) << k.index << " at " << k.zero;
        EXPECT_LT(std::fabs(c.y), 0.01f) << k.index << " at " << k.zero;
    }
}

TEST(Sight, TheComeUpForALongerDistanceAndWindageClicksMoveTheGroup) {
    struct Case {
        int index;
        float zero, distance;
        bool comeUp;     ///< dial the card's come-up for the distance
        int windage;     ///< clicks right
        float tolerance; ///< m
    };
    for (Case k : {Case{5, 100, 300, true, 0, 0.02f}, Case{3, 100, 300, true, 0, 0.02f}, Case{5, 100, 100, false, 10, 0.005f},
                   Case{5, 100, 100, false, -25, 0.005f}, Case{3, 50, 50, false, 8, 0.005f}}) {
        SightRange r(k.index, k.zero);
        ASSERT_NE(r.sight, nullptr) << k.index;
        const int up = k.comeUp ? r.sight->comeUpClicks(k.distance) : 0;
        if (k.comeUp) { EXPECT_GT(up, 0) << k.index; }
        r.sight->dial(up, k.windage);
        r.w.frames(60);
        r.target(k.distance);
        const Vec2 c = r.group(5);
        ASSERT_EQ(r.face->points.size(), 5u) << k.index;
        // a click turns the line by its angle: at the distance the impact moves by angle × distance
        const float right = static_cast<float>(k.windage) * r.sight->clickAngle() * k.distance;
        EXPECT_NEAR(c.x, right, k.tolerance) << k.index << " at " << k.distance;
        EXPECT_NEAR(c.y, 0, k.tolerance) << k.index << " at " << k.distance;
    }
}

TEST(Sight, ItsMagnificationSetsTheAimingZoomAndTheScrollWheelTheScopesPower) {
    SightRange r(5, 100);
    ASSERT_NE(r.sight, nullptr);
    EXPECT_EQ(r.sight->kind(), Sight::Kind::Scope);
    // 3x: the tangent of the half angle is a third of the normal view's
    EXPECT_NEAR(std::tan(r.wep->aimFOV * 0.5f * kDeg2Rad), std::tan(30 * kDeg2Rad) / 3, 1e-5f);
    EXPECT_NEAR(r.w.cam->fieldOfView, r.wep->aimFOV, 1e-3f);
    std::string notches;
    for (int i = 1; i <= 12; ++i) notches += "f" + std::to_string(i * 2) + " scroll 1\n";
    r.w.script(notches);
    r.w.frames(30);
    EXPECT_FLOAT_EQ(r.sight->power, 12);  // clamped at the top power
    EXPECT_NEAR(std::tan(r.w.cam->fieldOfView * 0.5f * kDeg2Rad), std::tan(30 * kDeg2Rad) / 12, 1e-5f);
    SightRange pistol(1, 15);
    ASSERT_NE(pistol.sight, nullptr);
    EXPECT_EQ(pistol.sight->kind(), Sight::Kind::Iron);
    EXPECT_GT(pistol.wep->aimFOV, 40);  // a mild zoom, not a scope's
    pistol.w.script("f2 scroll 1\nf4 scroll 1");
    pistol.w.frames(10);
    EXPECT_FLOAT_EQ(pistol.sight->power, pistol.sight->magnification);
    // nor turrets: the turret keys leave iron sights as they are
    pistol.w.script("f2 tap U\nf4 tap M");
    pistol.w.frames(10);
    EXPECT_EQ(pistol.sight->elevationClicks, 0);
    EXPECT_EQ(pistol.sight->windageClicks, 0);
}

TEST(Sight, HoldingTheBreathSteadiesForAWhileThenTheSwayComesBackStrongerUntilItRecovers) {
    SightRange r(5, 100);
    ASSERT_NE(r.sight, nullptr);
    Sight& s = *r.sight;
    EXPECT_FLOAT_EQ(r.wep->swayScale, 1);
    r.w.script("f1 down LeftAlt\nf400 up LeftAlt");
    r.w.frames(60);  // 1 s held
    EXPECT_TRUE(s.holdingBreath);
    EXPECT_FLOAT_EQ(r.wep->swayScale, s.breathSteady);
    EXPECT_NEAR(s.breath, 1 - 1 / s.breathHold, 0.02f);
    // the breath runs out after breathHold seconds although the key is still held
    r.w.frames(static_cast<int>(s.breathHold * 60) - 60 + 2);
    EXPECT_FALSE(s.holdingBreath);
    EXPECT_TRUE(s.breathSpent);
    EXPECT_FLOAT_EQ(r.wep->swayScale, s.breathShaky);
    // released and breathing again: shaky until the breath is full, then the weapon's own sway
    r.w.frames(400 - static_cast<int>(s.breathHold * 60));
    EXPECT_TRUE(s.breathSpent);
    r.w.frames(static_cast<int>(s.breathRecover * 60) + 2);
    EXPECT_FALSE(s.breathSpent);
    EXPECT_FLOAT_EQ(s.breath, 1);
    EXPECT_FLOAT_EQ(r.wep->swayScale, 1);
    // no hold without aiming
    r.wep->setAiming(false);
    r.w.script("f1 down LeftAlt\nf30 up LeftAlt");
    r.w.frames(20);
    EXPECT_FALSE(s.holdingBreath);
    EXPECT_FLOAT_EQ(s.breath, 1);
}

TEST(RangeCard, ItsDropAndWindDriftAreWhereTheShotsGo) {
    struct Case {
        int index;
        float zero;
        int distance;
    };
    for (Case k : {Case{5, 100, 300}, Case{3, 100, 200}, Case{3, 50, 50}}) {
        SightRange r(k.index, k.zero);
        ASSERT_NE(r.sight, nullptr);
        const auto rows = RangeCard::rows(*r.sight, 3, k.distance, k.distance, 50);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_TRUE(rows[0].reached);
        r.target(static_cast<float>(k.distance));
        // two shots each way: the bolt rifle's magazine holds five
        Vec2 c = r.group(2);
        ASSERT_EQ(r.face->points.size(), 2u);
        EXPECT_NEAR(c.y, -rows[0].drop, 0.02f) << k.index << " at " << k.distance;
        EXPECT_NEAR(c.x, 0, 0.02f);
        // the card's crosswind: 3 m/s blowing to the right
        r.w.wc->useWind = true;
        r.w.wc->windVel = 3;
        r.w.wc->windDir = {1, 0, 0};
        c = r.group(2);
        ASSERT_EQ(r.face->points.size(), 2u);
        EXPECT_GT(rows[0].drift, 0.001f);
        EXPECT_NEAR(c.x, rows[0].drift, 0.02f) << k.index << " at " << k.distance;
    }
    // other ammunition keeps the zero and lands where its own flight takes it, as the card says
    SightRange swap(5, 100);
    ASSERT_NE(swap.sight, nullptr);
    const float tilt = swap.sight->zeroElevation;
    swap.wep->projectile = Template::load("projectiles/bullet_762x39");
    swap.w.frames(5);
    EXPECT_FLOAT_EQ(swap.sight->zeroElevation, tilt);
    const auto other = RangeCard::rows(*swap.sight, 3, 100, 100, 50);
    ASSERT_TRUE(other.size() == 1 && other[0].reached);
    EXPECT_GT(other[0].drop, 0.03f);
    swap.target(100);
    const Vec2 low = swap.group(3);
    ASSERT_EQ(swap.face->points.size(), 3u);
    EXPECT_NEAR(low.y, -other[0].drop, 0.02f);
}

TEST(RangeCard, ItsTableIsOneRightAlignedCellPerColumnWithALinePerRange) {
    SightRange r(1, 15);
    ASSERT_NE(r.sight, nullptr);
    Transform* root = r.w.hud ? r.w.hud->transform().find("RangeCard") : nullptr;
    RangeCard* card = root ? root->gameObject().getComponent<RangeCard>() : nullptr;
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->shown());
    r.w.script("f1 tap K");
    r.w.frames(3);
    ASSERT_TRUE(card->shown());
    EXPECT_NE(card->cardUI->text.find("zero 15 m"), std::string::npos) << card->cardUI->text;
    const Transform* table = root->find("Panel/Table");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->childCount(), RangeCard::kColumns);
    const auto rows = RangeCard::rows(*r.sight, card->windSpeed, 50, 600, 50);
    std::vector<std::vector<std::string>> cells;
    float left = -1;
    for (int i = 0; i < table->childCount(); ++i) {
        const GameObject& cell = table->child(i)->gameObject();
        const Text* t = cell.getComponent<Text>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->alignment, TextAnchor::UpperRight) << i;
        // two header lines and a line per range, so the cells of a row share a line
        cells.push_back(lines(t->text));
        EXPECT_EQ(cells.back().size(), 2u + 12) << i << ": " << t->text;
        const float x = screenRectOf(cell).min().x;
        EXPECT_GT(x, left) << "the columns stand side by side, " << i;
        left = x;
    }
    ASSERT_EQ(cells[0].size(), 14u);
    EXPECT_EQ(cells[0][1], "m");
    EXPECT_EQ(cells[0][13], "600");
    char drop[16];
    std::snprintf(drop, sizeof drop, "%.1f", static_cast<double>(rows[0].drop) * 100);
    EXPECT_EQ(cells[1][0], "drop");
    EXPECT_EQ(cells[1][2], drop);
    // a range the projectile does not get to reads "-" in every cell but its range
    std::vector<RangeCard::Row> far(1);
    far[0].range = 2500;
    const auto cols = RangeCard::columns(far, *r.sight);
    ASSERT_EQ(cols.size(), static_cast<size_t>(RangeCard::kColumns));
    EXPECT_EQ(lines(cols[0]).back(), "2500");
    for (size_t i = 1; i < cols.size(); ++i) EXPECT_EQ(lines(cols[i]).back(), "-") << i;
    r.w.script("f1 tap K");
    r.w.frames(3);
    EXPECT_FALSE(card->shown());
}

TEST(SightPicture, FirstFocalPlaneMarksGrowWithThePowerSecondFocalPlaneMarksKeepTheirSize) {
    // the pixels from the reticle's centre to the inner end of its right post (five mils)
    auto postAt = [](SightRange& r, float power) {
        r.sight->setPower(power);
        r.w.frames(3);
        GameObject* pic = r.w.hud ? &r.w.hud->transform().find("SightPicture")->gameObject() : nullptr;
        const VectorGraphic* g = pic ? pic->getComponent<VectorGraphic>() : nullptr;
        float centre = -1, post = -1;
        for (const VectorGraphic::Shape& s : g ? g->shapes : std::vector<VectorGraphic::Shape>{}) {
            if (s.kind != VectorGraphic::Shape::Kind::Rect || s.b.x - s.a.x < s.b.y - s.a.y) continue;  // across only
            if (centre < 0) centre = s.a.x;  // the thin line's right half begins at the centre
            else if (s.b.y - s.a.y >= 3 && post < 0 && s.a.x > centre) post = s.a.x;
        }
        return post - centre;
    };
    for (int plane : {1, 2}) {
        SightRange r(5, 100);
        ASSERT_NE(r.sight, nullptr);
        r.sight->focalPlane = plane;
        const float low = postAt(r, 3), high = postAt(r, 12);
        const float fTop = 360 / (std::tan(30 * kDeg2Rad) / 12);  // pixels per radian at 12x, 720 rows
        EXPECT_NEAR(high, 5 * 0.001f * fTop, 0.5f) << plane;       // true at the top power in both planes
        if (plane == 1) { EXPECT_NEAR(high / low, 4, 0.05f); }
        else EXPECT_NEAR(high, low, 0.01f);
    }
}

TEST(Sight, ADefaultZeroIsTheSightDistanceWhileItsWeaponIsHeldAndTheKeysStillStepIt) {
    HudWorld w;
    ASSERT_NE(w.arsenal(5), nullptr);
    const Sight* scope = w.wc->currentWeapon->getComponent<Sight>();
    ASSERT_NE(scope, nullptr);
    EXPECT_FLOAT_EQ(w.hud->aimDistance, scope->zeroDefault);
    EXPECT_FLOAT_EQ(scope->zeroDistance, scope->zeroDefault);
    w.script("f1 down Equals\nf4 up Equals");
    w.frames(30);
    EXPECT_FLOAT_EQ(w.hud->aimDistance, scope->zeroDefault + 50);
    // the weapons without a default of their own find the HUD's distance as they left it
    struct Case {
        int index;
        float distance;
    };
    for (Case k : {Case{1, 15}, Case{3, 30}, Case{4, 15}, Case{6, 15}, Case{5, 100}}) {
        WeaponControl::CreateWeapon(k.index, false);
        w.frames(20);
        ASSERT_NE(w.wc->currentWeapon.get(), nullptr) << k.index;
        EXPECT_FLOAT_EQ(w.hud->aimDistance, k.distance) << k.index;
        const Sight* s = w.wc->currentWeapon->getComponent<Sight>();
        ASSERT_NE(s, nullptr) << k.index;
        EXPECT_FLOAT_EQ(s->zeroDistance, k.distance) << k.index;
    }
}

TEST(Sight, TheTouchButtonsClickTheTurretsHoldTheBreathStepThePowerAndOpenTheCard) {
    SightRange r(5, 100);
    ASSERT_NE(r.sight, nullptr);
    Sight& s = *r.sight;
    SettingsControl::android = true;
    r.w.world.instantiate(Template::load("ui/touch_controls"));
    ASSERT_NE(InputAndroidGUI::instance, nullptr);
    GameObject* inPlay = r.w.world.createObject("TouchInPlay");
    inPlay->setActive(false);
    auto* e = inPlay->addComponent<EnableAndroidGUI>();
    e->axisGUI = {-1};
    e->buttonsGUI = {-1};
    inPlay->setActive(true);
    r.w.frames(8);
    ASSERT_TRUE(e->isOn);
    Transform& touch = InputAndroidGUI::instance->transform();
    auto button = [&](const char* path) -> GameObject& { return touch.find(path)->gameObject(); };
    int finger = 1;
    // taps each listed button in turn, two frames down and two up
    auto tap = [&](std::initializer_list<const char*> paths) {
        std::string lines;
        int f = 1;
        for (const char* p : paths) {
            const Vec2 c = screenRectOf(button(p)).center();
            const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
            lines += "f" + std::to_string(f) + " touch " + std::to_string(finger) + " began " + at + "\n";
            lines += "f" + std::to_string(f + 2) + " touch " + std::to_string(finger) + " ended " + at + "\n";
            ++finger;
            f += 4;
        }
        r.w.script(lines);
        r.w.frames(f + 2);
    };
    for (const char* p : {"SightButtons/ElevUp", "SightButtons/WindLeft", "SightButtons/Breath", "SightButtons/PowerUp", "Card"})
        EXPECT_TRUE(button(p).activeInHierarchy()) << p;
    tap({"SightButtons/ElevUp", "SightButtons/ElevUp", "SightButtons/ElevDown", "SightButtons/WindRight",
         "SightButtons/WindRight", "SightButtons/WindRight", "SightButtons/WindLeft"});
    EXPECT_EQ(s.elevationClicks, 1);
    EXPECT_EQ(s.windageClicks, 2);
    tap({"SightButtons/PowerUp", "SightButtons/PowerUp", "SightButtons/PowerDown"});
    EXPECT_FLOAT_EQ(s.power, s.magnification + s.powerStep);
    // hold breath: steady while the finger rests, breathing again when it lifts
    const Vec2 b = screenRectOf(button("SightButtons/Breath")).center();
    const std::string at = std::to_string(b.x) + " " + std::to_string(b.y);
    r.w.script("f1 touch 40 began " + at + "\nf60 touch 40 ended " + at);
    r.w.frames(30);
    EXPECT_TRUE(s.holdingBreath);
    EXPECT_FLOAT_EQ(r.wep->swayScale, s.breathSteady);
    r.w.frames(40);
    EXPECT_FALSE(s.holdingBreath);
    EXPECT_LT(s.breath, 1);
    // the card button opens the card over the view
    Transform* cardRoot = r.w.hud->transform().find("RangeCard");
    RangeCard* card = cardRoot ? cardRoot->gameObject().getComponent<RangeCard>() : nullptr;
    ASSERT_NE(card, nullptr);
    tap({"Card"});
    EXPECT_TRUE(card->shown());
    // a fixed power has no power buttons; without aiming only the card's button stays
    s.magnificationMax = 0;
    r.w.frames(2);
    EXPECT_FALSE(button("SightButtons/PowerUp").activeSelf());
    EXPECT_TRUE(button("SightButtons/ElevUp").activeSelf());
    r.wep->setAiming(false);
    r.w.frames(60);
    for (const char* p : {"SightButtons/ElevUp", "SightButtons/WindLeft", "SightButtons/Breath"})
        EXPECT_FALSE(button(p).activeInHierarchy()) << p;
    EXPECT_TRUE(button("Card").activeInHierarchy());
    // and nothing clicks the turrets then
    const int clicks = s.elevationClicks;
    tap({"Card"});
    EXPECT_FALSE(card->shown());
    EXPECT_EQ(s.elevationClicks, clicks);
    SettingsControl::android = false;
    inPlay->setActive(false);
    InputAndroidGUI::instance->gameObject().setActive(false);
}
