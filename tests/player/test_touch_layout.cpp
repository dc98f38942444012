// The weapon HUD laid out for a phone: with the touch controls on, nothing the player reads (the
// HUD's texts, the target view, the range card) lies over a touch button, its caption or the
// movement stick, nor over another of them, on the phone screens the game is played on; with them
// off the HUD is back where it was authored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/ui/rect_layout.h"
#include "player/button_android.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "player/touch_layout.h"
#include "shell/main_control.h"
#include "text/settings_control.h"

using namespace tarvex;

namespace {

struct Named {
    std::string name;
    UiRect rect;
};

bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string show(const Named& n) {
    return n.name + " (" + std::to_string(int(n.rect.x)) + ", " + std::to_string(int(n.rect.y)) + ", " +
           std::to_string(int(n.rect.width)) + " x " + std::to_string(int(n.rect.height)) + ")";
}

// what the HUD shows that a player reads, by path below the HUD's root
const char* const kHudParts[] = {"TargetView", "RangeCard/Panel", "Ammo", "Weapon", "AimSights", "AimDistance",
                                 "Points", "Time", "Final", "SightPicture/Turrets", "SightPicture/Breath"};

struct PhoneHud {
    World w;
    GameObject* touch = nullptr;
    GameObject* hud = nullptr;
    PhoneHud() {
        MainControl::ResetStatics();
        InputAndroid::resetAll();
        Inputs::dualStickMode = false;
        SettingsControl::android = false;
        touch = w.instantiate(Template::load("ui/touch_controls"));
        hud = w.instantiate(Template::load("weapons/hud"));
    }
    ~PhoneHud() {
        SettingsControl::android = false;
        InputAndroid::resetAll();
    }
    std::vector<Named> hudRects() const {
        std::vector<Named> out;
        for (const char* p : kHudParts)
            if (Transform* t = hud->transform().find(p)) out.push_back({p, screenRectOf(t->gameObject())});
        return out;
    }
    /// The touch buttons (the sight's too, shown while aiming), their captions and the movement stick.
    std::vector<Named> controls() const {
        std::vector<Named> out;
        for (ButtonAndroid* b : touch->getComponentsInChildren<ButtonAndroid>(true)) {
            out.push_back({b->gameObject().name, screenRectOf(b->gameObject())});
            if (Transform* c = b->transform().find("Caption"))
                out.push_back({b->gameObject().name + "/Caption", screenRectOf(c->gameObject())});
        }
        if (Transform* s = touch->transform().find("MoveStick")) out.push_back({"MoveStick", screenRectOf(s->gameObject())});
        return out;
    }
};

}  // namespace

TEST(TouchLayout, OnAPhoneTheHudLeavesEveryButtonAndItsOwnTextsClear) {
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{1560, 720}, Vec2{1600, 720}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        PhoneHud t;
        t.w.input().setScreenSize(screen);
        SettingsControl::android = true;
        t.w.runFrames(2, 1.0f / 60);
        const std::vector<Named> hud = t.hudRects();
        ASSERT_EQ(hud.size(), std::size(kHudParts));
        const std::vector<Named> controls = t.controls();
        ASSERT_GT(controls.size(), 10u);
        for (const Named& h : hud) {
            EXPECT_GE(h.rect.x, 0) << show(h);
            EXPECT_LE(h.rect.x + h.rect.width, screen.x) << show(h);
            EXPECT_LE(h.rect.y + h.rect.height, screen.y) << show(h);
            for (const Named& c : controls) EXPECT_FALSE(overlap(h.rect, c.rect)) << show(h) << " covers " << show(c);
        }
        // the final panel is the backdrop of the points and the time
        auto backdrop = [](const Named& a, const Named& b) {
            return (a.name == "Final" && (b.name == "Points" || b.name == "Time")) ||
                   (b.name == "Final" && (a.name == "Points" || a.name == "Time"));
        };
        for (size_t i = 0; i < hud.size(); ++i)
            for (size_t j = i + 1; j < hud.size(); ++j) {
                if (backdrop(hud[i], hud[j])) continue;
                EXPECT_FALSE(overlap(hud[i].rect, hud[j].rect)) << show(hud[i]) << " and " << show(hud[j]);
            }
    }
}

TEST(TouchLayout, TheDesktopLayoutComesBackWhenTouchIsSwitchedOff) {
    PhoneHud t;
    t.w.input().setScreenSize({1280, 720});
    t.w.runFrames(2, 1.0f / 60);
    const std::vector<Named> desktop = t.hudRects();
    TouchLayout* layout = t.hud->getComponent<TouchLayout>();
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(layout->isTouchLayout());
    SettingsControl::android = true;
    t.w.runFrames(1, 1.0f / 60);
    EXPECT_TRUE(layout->isTouchLayout());
    const std::vector<Named> phone = t.hudRects();
    ASSERT_EQ(phone.size(), desktop.size());
    int moved = 0;
    for (size_t i = 0; i < phone.size(); ++i) moved += !(phone[i].rect == desktop[i].rect);
    EXPECT_EQ(moved, static_cast<int>(layout->touch.size()));  // every listed part has its phone place
    SettingsControl::android = false;
    t.w.runFrames(1, 1.0f / 60);
    const std::vector<Named> back = t.hudRects();
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].rect, desktop[i].rect) << back[i].name;
}
