// The weapon HUD on the shipped arsenal and HUD template: ammunition and names through shots and
// reloads in each language, sight distance steps, laser range, points and final panel, the target
// view without a lane camera, the drill timer (counting, ending, frozen by the pause and menus), and
// the HUD clearing itself without a held weapon.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hud_world.h"
#include "platform/core/transform.h"
#include "platform/physics/scene/collider.h"
#include "platform/ui/text.h"
#include "text/string_data_base.h"

using namespace tarvex;
using tarvex::test::HudWorld;

namespace {

// A missing widget reads as a visible marker, so a text comparison fails with a readable message,
// and an expected empty string cannot match it by accident. The marker is static because the
// function returns a reference.
const std::string& textOf(const Ref<Text>& t) {
    static const std::string none = "<no widget>";
    return t ? t->text : none;
}
// Null counts as not shown, so EXPECT_FALSE(shown(x)) also passes when the widget was never bound.
bool shown(const Ref<Text>& t) { return t && t->isActiveAndEnabled(); }
bool shown(const Ref<Graphic>& g) { return g && g->isActiveAndEnabled(); }

}  // namespace

TEST(WepGUI, AmmunitionText) {
    struct Case {
        int rounds, reserve, magazine;
        bool percent;
        // The round count is right-aligned to three characters. A slash and the reserve,
        // left-aligned to three, follow: 7 and 42 give "  7/42 ". An unlimited reserve leaves
        // those four characters blank. In percent mode the number is padded to two instead: 3 of
        // 30 gives "10%" and 0 gives " 0%", each with the four blanks.
        const char* text;
    } cases[] = {
        {7, 120, 7, false, "  7/120"},
        {7, 42, 7, false, "  7/42 "},
        {12, 45, 15, false, " 12/45 "},
        {5, -1, 7, false, "  5    "},  // unlimited reserve
        {-1, 42, 7, false, ""},         // unlimited rounds
        {-1, 42, 7, true, ""},
        {30, 90, 30, true, "100%    "},
        {3, 90, 30, true, "10%    "},
        {0, 90, 30, true, " 0%    "},
        // no magazine size: a defined gauge instead of a division by zero
        {0, 90, 0, true, " 0%    "},
        {4, 90, 0, true, "100%    "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WepGUI::ammoText(c.rounds, c.reserve, c.magazine, c.percent), c.text)
            << c.rounds << "/" << c.reserve << " of " << c.magazine << (c.percent ? " %" : "");
}

TEST(WepGUI, TextsFollowShotsAndReloadsInEachLanguage) {
    const char* names[] = {"Testing English", "Testando Português", "Проверка Русского Языка"};
    for (int lang = 0; lang < 3; ++lang) {
        SCOPED_TRACE(lang);
        HudWorld w;
        w.world.createObject("Strings")->addComponent<StringDataBase>();
        StringDataBase::SetLanguage(lang);
        WeaponFPS* wep = w.arsenal(1);
        ASSERT_NE(wep, nullptr);
        ASSERT_NE(w.hud, nullptr);
        // The expected names are the table's entries for this id, one per language. The flag below
        // must be set before startGUI draws the text, or the lookup would not be part of that
        // draw.
        wep->weaponName = "2";  // a string id
        w.hud->useStingDataBase = true;
        w.hud->startGUI();
        EXPECT_EQ(textOf(w.hud->weaponUI), std::string(names[lang]) + " - 9x19mm : ");
        EXPECT_EQ(textOf(w.hud->ammoUI), "  7/42 ");
        EXPECT_TRUE(shown(w.hud->ammoUI));
        EXPECT_EQ(textOf(w.hud->aimSightsUI), "Sights: ");
        EXPECT_EQ(textOf(w.hud->aimDistanceUI), "15 m");

        // Each pass is one click. The 30 frames after it let the weapon finish the shot, so the
        // second press counts as its own: 7 rounds become 5 and the reserve stays at 42.
        for (int i = 0; i < 2; ++i) {
            w.script("f1 down Mouse0\nf2 up Mouse0");
            w.frames(30);
        }
        EXPECT_EQ(textOf(w.hud->ammoUI), "  5/42 ");

        w.script("f1 down R\nf2 up R");
        // At 60 frames a second this is 2.5 s, enough for the reload to end.
        w.frames(150);
        ASSERT_FALSE(wep->isReloading);
        EXPECT_LT(wep->AmmoTotal(), 42);
        // The expected text is built from the weapon's own counters, so the test does not fix how
        // many rounds the reload moves. The next check rules out a reload that left the display as
        // it was.
        EXPECT_EQ(textOf(w.hud->ammoUI), WepGUI::ammoText(wep->Ammo(), wep->AmmoTotal(), 7, false));
        EXPECT_NE(textOf(w.hud->ammoUI), "  5/42 ");
    }
}

TEST(WepGUI, ShippedWeaponsShowTheirDisplayNamesInEachLanguage) {
    // the arsenal's weapons as the HUD template shows them: a name from the string table, never the
    // internal one
    const char* names[3][6] = {
        {"Pistol", "Revolver", "Assault Rifle", "Submachine Gun", "Bolt-action Rifle", "Pump Shotgun"},
        {"Pistola", "Revólver", "Fuzil de Assalto", "Submetralhadora", "Fuzil de Ferrolho", "Espingarda de Repetição"},
        {"Пистолет", "Револьвер", "Автомат", "Пистолет-пулемёт", "Винтовка с продольным затвором", "Помповое ружьё"},
    };
    for (int lang = 0; lang < 3; ++lang)
        for (int index = 1; index <= 6; ++index) {
            SCOPED_TRACE(std::to_string(lang) + " weapon " + std::to_string(index));
            HudWorld w;
            w.world.createObject("Strings")->addComponent<StringDataBase>();
            StringDataBase::SetLanguage(lang);
            WeaponFPS* wep = w.arsenal(index);
            ASSERT_NE(wep, nullptr);
            ASSERT_NE(w.hud, nullptr);
            w.hud->startGUI();
            const std::string shown = textOf(w.hud->weaponUI);
            const std::string name = names[lang][index - 1];
            // Both size and substr count bytes, so the prefix comparison also holds for the
            // accented and Cyrillic names. The 3 covers " - ".
            EXPECT_EQ(shown.substr(0, name.size() + 3), name + " - ") << shown;
            // Only the part of the internal name after the slash is searched for. Without a slash,
            // find returns npos, and adding 1 wraps to 0, so the whole name is used.
            EXPECT_EQ(shown.find(wep->weaponName.substr(wep->weaponName.find('/') + 1) + " "), std::string::npos) << shown;
        }
}

TEST(WepGUI, HeldPlusStepsTheSightDistanceAndRightShiftJumps) {
    HudWorld w;
    ASSERT_NE(w.arsenal(1), nullptr);
    WepGUI& hud = *w.hud;
    ASSERT_TRUE(hud.useAimPoint);
    w.script("f1 down Equals\nf400 up Equals");
    std::vector<float> seen;
    std::vector<double> at;
    for (int i = 0; i < 400; ++i) {
        w.frames(1);
        // Only changes are recorded. The first step happens in the first sampled frame, so the
        // list opens with 30 and not with the starting distance.
        if (seen.empty() || seen.back() != hud.aimDistance) {
            seen.push_back(hud.aimDistance);
            at.push_back(w.world.time().time());
        }
    }
    const std::vector<float> expected = {30, 50, 75, 100, 150, 200, 250, 300, 400, 500, 1000};
    EXPECT_EQ(seen, expected);
    // Held steps come at least 0.15 s apart; the small tolerance absorbs rounding in the clock
    // values.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 0.15 - 1e-6) << i;
    EXPECT_EQ(textOf(hud.aimDistanceUI), "+1000 m");

    // Shift goes down a frame before Minus and comes up a frame after it, so the modifier is held
    // for the whole press.
    w.script("f1 down RightShift\nf2 down Minus\nf3 up Minus\nf4 up RightShift");
    w.frames(30);
    EXPECT_EQ(hud.aimDistance, 0);
    EXPECT_EQ(textOf(hud.aimDistanceUI), "0 m");
    EXPECT_FALSE(shown(hud.aimPointUI));
    // From 0 the jump up lands on 500, not on the 1000 m end of the range.
    w.script("f1 down RightShift\nf2 down Equals\nf3 up Equals\nf4 up RightShift");
    w.frames(30);
    EXPECT_EQ(hud.aimDistance, 500);
    EXPECT_TRUE(shown(hud.aimPointUI));
}

TEST(WepGUI, LaserMeasuresTheRangeAlongTheMuzzle) {
    HudWorld w;
    WeaponFPS* wep = w.arsenal(1);
    ASSERT_NE(wep, nullptr);
    ASSERT_TRUE(wep->muzzle);
    WepGUI& hud = *w.hud;
    hud.laserAim(true);
    w.frames(3);
    EXPECT_EQ(textOf(hud.aimSightsUI), "Laser Range: ");
    EXPECT_EQ(hud.aimDistance, 1000);  // the sky
    EXPECT_EQ(textOf(hud.aimDistanceUI), "+1000 m");

    const Transform& mz = *wep->muzzle;
    GameObject* wall = w.world.createObject("Wall");
    wall->transform().setPosition(mz.position() + mz.rotation() * Vec3::forward() * 20.0f);
    wall->transform().setRotation(mz.rotation());
    wall->addComponent<BoxCollider>()->size = {6, 6, 0.2f};
    w.frames(3);
    // The wall's centre is 20 m out and it is 0.2 m thick, so its near face lies at 20 - 0.1 =
    // 19.9 m.
    EXPECT_NEAR(hud.aimDistance, 19.9f, 0.2f);
    EXPECT_EQ(textOf(hud.aimDistanceUI), WepGUI::distanceText(hud.aimDistance));

    // an ignored layer is seen through
    w.world.destroy(wall);
    GameObject* glass = w.world.createObject("Glass");
    glass->layer = 2;
    glass->transform().setPosition(mz.position() + mz.rotation() * Vec3::forward() * 10.0f);
    glass->transform().setRotation(mz.rotation());
    glass->addComponent<BoxCollider>()->size = {6, 6, 0.2f};
    w.frames(3);
    // The glass is nearer than the wall was; if its layer counted, the reading would be about 9.9.
    EXPECT_EQ(hud.aimDistance, 1000);
}

TEST(WepGUI, PointsFinalPanelAndTargetViewWithoutACamera) {
    HudWorld w;
    WeaponFPS* wep = w.arsenal(1);
    ASSERT_NE(wep, nullptr);
    WepGUI& hud = *w.hud;
    hud.pointsTarget(38.4f, false);
    EXPECT_EQ(textOf(hud.pointsUI), "38");
    hud.pointsTarget(76, true);
    EXPECT_EQ(textOf(hud.pointsUI), "76%");
    hud.pointsTarget(0, false);
    EXPECT_EQ(textOf(hud.pointsUI), "");
    hud.showFinal(true);
    EXPECT_TRUE(hud.finalUI->activeSelf());
    hud.showFinal(false);
    EXPECT_FALSE(hud.finalUI->activeSelf());

    // Asking for the view is not enough: it stays hidden until targetCameraLive reports a camera,
    // and hides again once the weapon is lowered.
    hud.showTargetView(true);
    w.frames(3);
    EXPECT_FALSE(hud.targetViewUI->activeSelf());

    WepGUI::targetCameraLive = [] { return true; };
    w.frames(3);
    EXPECT_TRUE(hud.targetViewUI->activeSelf());
    wep->setActive(false, false);
    w.frames(3);
    EXPECT_FALSE(hud.targetViewUI->activeSelf());
    // The hook is static and outlives this world, so it is cleared to keep later tests from seeing
    // a live camera.
    WepGUI::targetCameraLive = nullptr;
}

TEST(WepGUI, DrillTimerCountsDownFreezesUnderPauseAndEnds) {
    HudWorld w;
    ASSERT_NE(w.arsenal(1), nullptr);
    WepGUI& hud = *w.hud;
    hud.setTimer(75.9f, false, false);
    hud.showTimer(true);
    // Fractions of a second are dropped: 75.9 becomes 75 s, one minute and 15 seconds.
    EXPECT_EQ(textOf(hud.timeUI), "01:15");
    EXPECT_TRUE(shown(hud.timeUI));

    hud.setTimer(3, true, true);
    EXPECT_TRUE(hud.isTimerRunning);
    w.frames(90);
    // 90 frames are 1.5 s, so 3 s are down to about 1.5, which displays as "00:01".
    EXPECT_NEAR(hud.currentTime, 1.5f, 0.05f);
    EXPECT_EQ(textOf(hud.timeUI), "00:01");

    const float before = hud.currentTime;
    w.world.time().setTimeScale(0);
    w.frames(120);
    EXPECT_FLOAT_EQ(hud.currentTime, before);
    w.world.time().setTimeScale(1);
    // The time scale is back at 1 here, so the game mode alone has to hold the timer.
    MainControl::GameMode(0);  // menus
    w.frames(60);
    EXPECT_NEAR(hud.currentTime, before, 1e-4f);
    MainControl::GameMode(1);

    // Two seconds pass with about 1.5 left. The timer must stop at exactly 0 and not run below it.
    w.frames(120);
    EXPECT_FALSE(hud.isTimerRunning);
    EXPECT_EQ(hud.currentTime, 0);
    EXPECT_EQ(textOf(hud.timeUI), "00:00");
}

TEST(WepGUI, TimerKeepsCountingWhileTheSightIsAdjusted) {
    // the adjustment pauses the HUD routine for 0.15 s at a time; the drill time still runs
    HudWorld w;
    ASSERT_NE(w.arsenal(1), nullptr);
    WepGUI& hud = *w.hud;
    hud.setTimer(10, true, false);
    w.script("f1 down Equals\nf61 up Equals");
    w.frames(61);
    // The key is held for about a second, so the count falls from 10 to 9. Losing the 0.15 s
    // pauses would leave it clearly higher.
    EXPECT_NEAR(hud.currentTime, 9.0f, 0.1f);
}

TEST(WepGUI, ClearsItselfWithoutAHeldWeapon) {
    HudWorld w;
    // Only the HUD is created, with no weapon held, so its routine has to hide the widgets, drop
    // its update flag and log the reason.
    w.world.instantiate(Template::load("weapons/hud"));
    WepGUI* hud = WepGUI::instance;
    ASSERT_NE(hud, nullptr);
    w.frames(3);
    EXPECT_FALSE(hud->update);
    EXPECT_FALSE(shown(hud->ammoUI));
    EXPECT_FALSE(shown(hud->weaponUI));
    EXPECT_FALSE(shown(hud->timeUI));
    EXPECT_TRUE(std::any_of(w.log.begin(), w.log.end(), [](const std::string& l) {
        return l.find("WeaponControl.current.currentWeapon == null") != std::string::npos;
    }));
}

// The lane counter and the drill runner reach the HUD through TargetHud: the shipped HUD is the
// live one while it is enabled, and leaves no dangling HUD behind.
TEST(WepGUI, TheShippedHudIsTheLaneCountersHud) {
    HudWorld w;
    ASSERT_NE(w.arsenal(1), nullptr);
    ASSERT_NE(w.hud, nullptr);
    TargetHud* hud = TargetHud::current;
    // The cast compares both pointers as the base type, the one the lane counter and drill runner
    // use.
    ASSERT_EQ(hud, static_cast<TargetHud*>(w.hud));
    hud->pointsTarget(42, false);
    EXPECT_EQ(textOf(w.hud->pointsUI), "42");
    hud->showFinal(true);
    EXPECT_TRUE(w.hud->finalUI->activeSelf());
    hud->setTimer(30, true, false);
    hud->showTimer(true);
    w.frames(60);
    EXPECT_TRUE(hud->hudTimerRunning());
    EXPECT_NEAR(hud->hudTimeLeft(), 29, 0.1f);
    EXPECT_TRUE(shown(w.hud->timeUI));
    // a redraw, as when the weapon is raised or reloaded during the drill, keeps the countdown
    w.hud->startGUI();
    w.frames(2);
    EXPECT_TRUE(shown(w.hud->timeUI));
    hud->pauseTimer(false);
    EXPECT_FALSE(hud->hudTimerRunning());
    hud->showTimer(false);
    // A redraw also respects a hidden timer: startGUI must not bring it back after
    // showTimer(false).
    w.hud->startGUI();
    EXPECT_FALSE(shown(w.hud->timeUI));
    // Disabling the object clears the current HUD and enabling it registers the same one again, so
    // callers have to expect null in between.
    w.hud->gameObject().setActive(false);
    EXPECT_EQ(TargetHud::current, nullptr);
    w.hud->gameObject().setActive(true);
    EXPECT_EQ(TargetHud::current, static_cast<TargetHud*>(w.hud));
    // Destruction must clear the pointer too. After this, w.hud no longer points to a live object
    // and must not be used.
    w.world.destroy(&w.hud->gameObject());
    w.frames(1);
    EXPECT_EQ(TargetHud::current, nullptr);
}
