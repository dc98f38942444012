// The weapon shop as shipped: the main menu opens it from the persistent career, every weapon of the
// arsenal has its slot with picture, price and viewer model, and a new player buys the first
// weapon; the achievement service, the inventory and the tip cards come with the controllers.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "adventure/inv_control.h"
#include "behaviours/gui_to_world.h"
#include "career/game_progress.h"
#include "career/quick_tips.h"
#include "career/steam_control.h"
#include "career/weapon_viewer.h"
#include "career/wep_slot.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/graphics/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/toggle.h"
#include "text/settings_control.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/main_control.h"
#include "shell/main_menu.h"
#include "weapons/weapon_control.h"

using namespace tarvex;

namespace {

// These tests load the shipped scene 0 into a windowless world and drive the shop, the tips switch
// and the achievements through the objects found there. Menu holds that world for one test: it
// clears the static state shared between tests, loads the scene and runs a few frames, after which
// the controllers' `current` pointers can be used. The tests then open screens, click slots and
// buy through the same calls as the menu. Results are read from the career record, the inventory
// and what the canvases and slot cards show.
constexpr float kDt = 1.0f / 60;

// The world sits in a unique_ptr so that it can be built after the statics are reset and destroyed
// before they are reset again.
struct Menu {
    std::unique_ptr<World> w;
    // The order matters: mode and inventory are static and survive from an earlier test, so they
    // are cleared before the scene's components first read them. The load is checked with EXPECT
    // because a gtest ASSERT returns from its function and cannot be used in a constructor; a test
    // must therefore check the `current` pointers itself.
    Menu() {
        MainControl::ResetStatics();
        InvControl::InventoryReset();
        Log::setSink([](Log::Level, std::string_view) {});
        w = std::make_unique<World>();
        // A fixed screen size keeps the layout, and with it the screen positions compared in the
        // buying test, the same on every machine.
        w->input().setScreenSize({1280, 720});
        EXPECT_TRUE(w->loadSceneNow(0));
        w->runFrames(3, kDt);
    }
    ~Menu() {
        // The world goes first, while the log is still silenced, so components that touch the
        // inventory or the mode as they are torn down do so before the final reset and leave
        // nothing for the next test.
        w.reset();
        InvControl::InventoryReset();
        Log::setSink({});
        MainControl::ResetStatics();
    }
    // A canvas counts as shown only if the reference is set, the component is enabled and every
    // parent is active; any one of these can hide a screen.
    static bool shown(const Ref<Canvas>& c) { return c.get() && c->enabled() && c->gameObject().activeInHierarchy(); }
    static std::string text(const GameObject& slot, const std::string& path) {
        const Transform* t = slot.transform().find(path);
        const Text* x = t ? t->gameObject().getComponent<Text>() : nullptr;
        return x ? x->text : "<none>";
    }
    // Reads the object's own switch, not that of its parents, so a card's state can be told even
    // while its screen is closed. A missing path counts as off, which means an EXPECT_FALSE on it
    // also passes when the object is absent.
    static bool on(const GameObject& slot, const std::string& path) {
        const Transform* t = slot.transform().find(path);
        return t && t->gameObject().activeSelf();
    }
};

bool assetFile(const std::string& path) { return std::filesystem::is_regular_file(Assets::resolve(path)); }

}  // namespace

TEST(ShopContent, EveryArsenalWeaponHasItsSlotPictureModelAndPrice) {
    Menu m;
    ASSERT_NE(WeaponControl::current, nullptr);
    ASSERT_NE(GameProgress::current, nullptr);
    std::map<int, Wep_Slot*> byWeapon;
    for (Wep_Slot* s : m.w->findObjectsOfType<Wep_Slot>(true)) {
        // emplace leaves the first slot in place when the key exists and reports false, so a
        // duplicate is named here and the checks below still run on the first one.
        EXPECT_TRUE(byWeapon.emplace(s->wepIndex, s).second) << "two slots for weapon " << s->wepIndex;
    }
    const auto& names = WeaponControl::current->weaponsString;
    int named = 0;
    // Index 0 is skipped and empty names are passed over, so the arsenal index stays equal to the
    // position in the list, which is what wepIndex refers to.
    for (size_t i = 1; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        ++named;
        SCOPED_TRACE(names[i]);
        auto it = byWeapon.find(static_cast<int>(i));
        ASSERT_NE(it, byWeapon.end()) << "no slot";
        Wep_Slot& s = *it->second;
        // The first three characters of an arsenal name are its inventory number: "101_Pistol"
        // gives 101. A name without leading digits makes stoi throw and fails the test.
        EXPECT_EQ(s.invIndex, std::stoi(names[i].substr(0, 3))) << "owning it means holding its item";
        EXPECT_TRUE(assetFile("inventory/" + std::to_string(s.invIndex) + "_Obj.png"));
        EXPECT_TRUE(static_cast<bool>(Template::tryLoad("weapons/viewer/" + s.inspectWepString)));
        EXPECT_GT(s.buyPrice, 0);
        EXPECT_EQ(Menu::text(s.gameObject(), "ForSale/Price"), std::to_string(s.buyPrice)) << "the card shows the price";
        EXPECT_GT(s.inspectOffSet.z, 0) << "the model stands in front of the viewer's camera";
    }
    // Each named weapon was found in the map above, so equal counts also prove the reverse: no
    // slot points at an empty name or past the end of the list.
    EXPECT_EQ(static_cast<int>(byWeapon.size()), named);
    EXPECT_TRUE(assetFile("inventory/0_Obj.png"));
}

TEST(ShopContent, ANewPlayerOpensTheShopFromTheMenuAndBuysTheFirstWeapon) {
    Menu m;
    GameProgress& gp = *GameProgress::current;
    MainMenu* menu = m.w->findObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->openWeapons();
    m.w->runFrames(2, kDt);
    ASSERT_TRUE(Menu::shown(gp.weaponsCanvas));
    EXPECT_FALSE(Menu::shown(gp.inspectCanvas));
    Wep_Slot* pistol = nullptr;
    // 101 is the inventory number, not the arsenal index; the two numberings are separate, and
    // both are checked after the purchase.
    for (Wep_Slot* s : m.w->findObjectsOfType<Wep_Slot>(true))
        if (s->invIndex == 101) pistol = s;
    ASSERT_NE(pistol, nullptr);
    EXPECT_TRUE(Menu::on(pistol->gameObject(), "ForSale"));
    EXPECT_FALSE(Menu::on(pistol->gameObject(), "Owned"));
    const int money = gp.gameProgressData.money;
    // This is an ASSERT because the purchase and all checks on the remaining money depend on it.
    ASSERT_GE(money, pistol->buyPrice) << "a new player can afford the first weapon";

    pistol->clickSlot();
    m.w->runFrames(3, kDt);
    ASSERT_TRUE(Menu::shown(gp.inspectCanvas));
    EXPECT_FALSE(Menu::shown(gp.weaponsCanvas));
    ASSERT_NE(pistol->inspectSlot.get(), nullptr);
    EXPECT_EQ(pistol->inspectSlot->childCount(), 1) << "the viewer model";
    ASSERT_NE(pistol->buyPriceTxt.get(), nullptr);
    EXPECT_EQ(pistol->buyPriceTxt->text, std::to_string(pistol->buyPrice));
    // the model stands over its place on the screen, at its distance from the stage's camera
    GuiToWorld* place = pistol->guiToWorld.get();
    ASSERT_NE(place, nullptr);
    ASSERT_NE(place->mainCam.get(), nullptr);
    EXPECT_TRUE(place->mainCam->renderToTexture);
    const Vec2 spot = screenRectOf(place->refPos->gameObject()).center();
    const Vec3 seen = place->mainCam->worldToScreenPoint(pistol->inspectSlot->position());
    // The x and y values may differ by a pixel, while z is the depth in front of the camera and
    // has to equal the slot's own offset closely.
    EXPECT_NEAR(seen.x, spot.x, 1);
    EXPECT_NEAR(seen.y, spot.y, 1);
    EXPECT_NEAR(seen.z, pistol->inspectOffSet.z, 1e-3f);

    Wep_Inspect* inspect = Wep_Inspect::current;
    ASSERT_NE(inspect, nullptr);
    ASSERT_TRUE(inspect->buyButton.get() && inspect->buyButton->activeSelf());
    // One call must take the price, add the item to the inventory, put the weapon in hand and swap
    // the buy button for the select button; the checks below cover each of these.
    inspect->buyWep();
    EXPECT_EQ(gp.gameProgressData.money, money - pistol->buyPrice);
    EXPECT_TRUE(InvControl::Contains(101));
    EXPECT_EQ(WeaponControl::current->currentIndex, pistol->wepIndex) << "and it is in the arsenal's hands";
    EXPECT_FALSE(inspect->buyButton->activeSelf());
    EXPECT_TRUE(inspect->selectButton->activeSelf());
    for (const Ref<Text>& t : gp.moneyTxt) {
        ASSERT_NE(t.get(), nullptr);
        EXPECT_EQ(t->text, std::to_string(money - pistol->buyPrice)) << "every money read-out follows";
    }

    // The first step back leads from the viewer to the list, whose cards must by now reflect the
    // purchase; the second one leaves the shop.
    gp.backScreen();
    EXPECT_TRUE(Menu::shown(gp.weaponsCanvas));
    EXPECT_TRUE(Menu::on(pistol->gameObject(), "Owned"));
    EXPECT_FALSE(Menu::on(pistol->gameObject(), "ForSale"));
    EXPECT_TRUE(Menu::on(pistol->gameObject(), "Selected")) << "the weapon carried has its border";
    gp.backScreen();
    EXPECT_FALSE(Menu::shown(gp.weaponsCanvas)) << "opened from the main menu, back closes the shop";
    EXPECT_FALSE(Menu::shown(gp.levelCanvas)) << "and does not open the level screen over the menu";
    EXPECT_FALSE(GameProgress::isVisible);
}

TEST(ShopContent, BackFromTheWeaponsListReturnsToTheScreenItWasOpenedFrom) {
    Menu m;
    GameProgress& gp = *GameProgress::current;
    ASSERT_NE(gp.levelCanvas.get(), nullptr);
    GameProgress::LevelScreen(true);
    const Transform* weapons = gp.levelCanvas->gameObject().transform().find("Weapons");
    ASSERT_NE(weapons, nullptr) << "the level screen has a way to the shop";
    Button* open = weapons->gameObject().getComponent<Button>();
    ASSERT_NE(open, nullptr);
    // The click goes through the scene's own button rather than a direct call, so a button without
    // its action fails here too.
    EXPECT_TRUE(open->click());
    m.w->runFrames(2, kDt);
    ASSERT_TRUE(Menu::shown(gp.weaponsCanvas));
    EXPECT_FALSE(Menu::shown(gp.levelCanvas));
    GameProgress::InspectScreen(true);  // a slot opened and closed again keeps the way back
    GameProgress::WeaponScreen(true);
    gp.backScreen();
    EXPECT_FALSE(Menu::shown(gp.weaponsCanvas));
    EXPECT_TRUE(Menu::shown(gp.levelCanvas)) << "opened over the level screen, back returns to it";
}

TEST(ShopContent, TheSettingsTipsSwitchTurnsTheTipsOffAndStartsThemAgain) {
    Menu m;
    SettingsControl* settings = SettingsControl::instance;
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->quickTipsToggle.get(), nullptr) << "the switch is on the settings screen";
    ASSERT_TRUE(QuickTips::CheckActive());
    settings->updateGui();
    EXPECT_TRUE(settings->quickTipsToggle->isOn);

    settings->quickTipsToggle->setIsOn(false);  // as the player's click does
    EXPECT_FALSE(QuickTips::CheckActive());
    // The fallback 5 is neither of the stored values, -1 for off and 0 for the start, so a key
    // that was never written cannot pass as either.
    EXPECT_EQ(m.w->settings().getInt(QuickTips::kTipIndexKey, 5), -1);
    QuickTips::Show(2);
    EXPECT_FALSE(QuickTips::CheckIsShowing()) << "no card while tips are off";
    // Refreshing the screen must read the stored state back and not switch the tips on again.
    settings->updateGui();
    EXPECT_FALSE(settings->quickTipsToggle->isOn);

    settings->quickTipsToggle->setIsOn(true);
    EXPECT_TRUE(QuickTips::CheckActive());
    EXPECT_EQ(m.w->settings().getInt(QuickTips::kTipIndexKey, 5), 0) << "the series from the start";
}

TEST(ShopContent, TheControllersBringAchievementsTheInventoryAndTipCards) {
    Menu m;
    ASSERT_NE(InvControl::current, nullptr);
    ASSERT_NE(SteamControl::current, nullptr);
    ASSERT_NE(QuickTips::current, nullptr);
    const auto& tips = QuickTips::current->tips;
    ASSERT_EQ(tips.size(), 5u) << "card 0 and four cards";
    // The loop starts at 1 since tip indices count from there; card 0 is only included in the
    // size.
    for (size_t i = 1; i < tips.size(); ++i) {
        ASSERT_NE(tips[i], nullptr) << i;
        EXPECT_TRUE(assetFile(tips[i]->path + ".png")) << tips[i]->path;
    }
    EXPECT_EQ(m.w->settings().getInt(QuickTips::kTipIndexKey, -5), 0) << "stored when it was absent";

    // a result that meets an achievement unlocks it through the service, once
    GameProgress& gp = *GameProgress::current;
    ASSERT_TRUE(gp.useAchievements);
    // the world's rating is the mean of its levels on the level screen's world panel
    for (int l = 1; l <= 12; ++l) gp.gameProgressData.worldLevelScore.at(1, l, 0) = 4.4f;
    // With eleven levels at 4.4, the first save brings the mean to 52.9 / 12, about 4.41, and the
    // second to 53.2 / 12, about 4.43. Both results are offered to the achievement check, yet only
    // one unlock may be noted.
    GameProgress::SaveIndexData(1, 1, 0, 4.5f, 0, false);
    GameProgress::SaveIndexData(1, 1, 0, 4.8f, 0, false);
    EXPECT_TRUE(SteamControl::current->service.isUnlocked("Indoor_1"));
    int times = 0;
    for (const std::string& a : SteamControl::current->achieved) times += a == "Indoor_1";
    EXPECT_EQ(times, 1);
}
