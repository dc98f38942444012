// The weapon shop: buying weapons and ammunition with the career money, ownership through the
// inventory, the inspection screen's buttons and the slot's read-outs.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "adventure/inv_control.h"
#include "career/weapon_viewer.h"
#include "career/wep_slot.h"
#include "career_world.h"
#include "platform/core/random.h"
#include "save/save_data.h"

namespace tarvex::test {
namespace {

// Builds a small shop by hand: a weapon control with two weapons, a slot selling the first, and an
// inspection screen. Clicking a slot makes it the current one, and the screen's buy, select and
// ammunition calls then act on that slot, on the career's money and on the static inventory. Tests
// change the fields directly, so they call `refresh` or `setData` before reading a button or text
// that depends on them. The inventory outlives a world, which is why it is cleared both before and
// after a test.
struct Shop : CareerWorld {
    void SetUp() override {
        CareerWorld::SetUp();
        InvControl::InventoryReset();
        makeCareer(17, 250);
        GameObject* a = w.createObject("WeaponControl");
        // Kept inactive while its fields are filled, so that activation finds the lists complete;
        // the slot and the screen below are built the same way.
        a->setActive(false);
        wc = a->addComponent<WeaponControl>();
        wc->weaponsString = {"", "101_pistol", "102_revolver"};
        // Entries line up by index across the three lists, 0 being the empty hand: weapon 1 has 7
        // rounds loaded and 42 in reserve, so its slot reads 49.
        wc->ammo = {0, 7, 6};
        wc->ammoTotal = {0, 42, 36};
        a->setActive(true);
        WeaponControl::current = wc;
        GameObject* s = w.createObject("Slot");
        s->setActive(false);
        slot = s->addComponent<Wep_Slot>();
        slot->invIndex = 101;
        slot->buyPrice = 200;
        slot->buyAmmo = 40;
        slot->ammoPack = 50;
        slot->buyIcon = w.createObject("Buy", &s->transform());
        slot->starIcon = w.createObject("Star", &s->transform());
        slot->ammoTxt = w.createObject("Ammo", &s->transform())->addComponent<Text>();
        s->setActive(true);
        GameObject* i = w.createObject("Inspect");
        i->setActive(false);
        inspect = i->addComponent<Wep_Inspect>();
        inspect->buyButton = w.createObject("BuyBut", &i->transform());
        inspect->selectButton = w.createObject("SelectBut", &i->transform());
        inspect->buyAmmoButton = w.createObject("AmmoBut", &i->transform());
        w.step(kDt);  // the slot starts
        slot->clickSlot();
        // The screen wakes after the click, when there is already a current slot for its buttons
        // to describe.
        i->setActive(true);
    }
    void TearDown() override {
        InvControl::InventoryReset();
        CareerWorld::TearDown();
    }
    // A null reference counts as off, and the object's own flag is read, whatever the state of its
    // parents.
    bool on(const Ref<GameObject>& g) const { return g.get() && g->activeSelf(); }
    /// Another slot of the shop, started.
    Wep_Slot* addSlot(int wepIndex, int invIndex, const std::string& model = {}) {
        GameObject* s = w.createObject("Slot" + std::to_string(wepIndex));
        s->setActive(false);
        Wep_Slot* added = s->addComponent<Wep_Slot>();
        added->wepIndex = wepIndex;
        added->invIndex = invIndex;
        added->ammoPack = 50;
        added->buyAmmo = 40;
        added->inspectWepString = model;
        added->ammoTxt = w.createObject("Ammo", &s->transform())->addComponent<Text>();
        s->setActive(true);
        // One frame lets the new slot start before the test clicks it or reads its text.
        w.step(kDt);
        return added;
    }
    int money() const { return gp->gameProgressData.money; }

    Wep_Slot* slot = nullptr;
    Wep_Inspect* inspect = nullptr;
};

TEST_F(Shop, BuyingAWeaponSpendsTheMoneyAndMakesItOwned) {
    EXPECT_EQ(slot->ammoTxt->text, "49") << "the reserve and the rounds in the weapon";
    EXPECT_TRUE(on(slot->buyIcon));
    EXPECT_FALSE(on(slot->starIcon));
    EXPECT_TRUE(on(inspect->buyButton));
    EXPECT_FALSE(on(inspect->selectButton) || on(inspect->buyAmmoButton));

    // Above the 250 in hand, so the purchase must leave both money and inventory untouched.
    slot->buyPrice = 300;
    inspect->buyWep();
    EXPECT_EQ(money(), 250) << "refused";
    EXPECT_FALSE(InvControl::Contains(101));
    EXPECT_TRUE(said("Not Enough Money!"));

    slot->buyPrice = 200;
    // The extra item comes with the weapon at no further charge: 250 - 200 leaves 50.
    slot->extraBuyWepIndex = {201};
    inspect->buyWep();
    EXPECT_EQ(money(), 50);
    EXPECT_TRUE(InvControl::Contains(101));
    EXPECT_TRUE(InvControl::Contains(201));
    EXPECT_EQ(wc->currentIndex, 1) << "the bought weapon is the one carried";
    EXPECT_TRUE(on(slot->starIcon));
    EXPECT_FALSE(on(slot->buyIcon));
    EXPECT_FALSE(on(inspect->buyButton)) << "an owned weapon is not offered again";
    EXPECT_TRUE(on(inspect->selectButton));
    EXPECT_TRUE(on(inspect->buyAmmoButton));
    EXPECT_TRUE(inspect->saveOnDisable);
}

TEST_F(Shop, AmmunitionPacksGoToTheReserveOrAreNotSold) {
    // Owned without a purchase, so the money stays at 250 and the ammunition button may be
    // offered.
    InvControl::AddItem(101);
    struct Case {
        const char* name;
        int reserve;  // -2: the arsenal keeps no reserve at that index
        int moneyAfter, reserveAfter;
        bool buttonShown;
        const char* shown;
    } cases[] = {
        {"a pack is added", 42, 210, 92, true, "99"},
        {"not enough money", 42, 30, 42, true, "49"},
        {"an unlimited reserve takes no pack and costs nothing", -1, 250, -1, false, "\u221E"},
        {"a reserve outside the list costs nothing", -2, 250, -2, false, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is picked out by its name, so renaming it would give it 250 and break its
        // expectations. With 250, a pack costs 40 and leaves 210; the reserve goes from 42 to 92,
        // and the 7 loaded rounds make 99.
        gp->gameProgressData.money = std::string(c.name) == "not enough money" ? 30 : 250;
        // A list of one entry puts index 1 out of range; the slot then shows just the 7 loaded
        // rounds.
        if (c.reserve == -2) wc->ammoTotal = {0};
        else wc->ammoTotal = {0, c.reserve, 36};
        inspect->refresh();
        EXPECT_EQ(on(inspect->buyAmmoButton), c.buttonShown);
        inspect->buyAmmo();
        EXPECT_EQ(money(), c.moneyAfter);
        // Skipped for the short list, where reading index 1 would run past its end.
        if (c.reserve != -2) { EXPECT_EQ(wc->ammoTotal[1], c.reserveAfter); }
        slot->setData();
        EXPECT_EQ(slot->ammoTxt->text, c.shown);
    }
}

TEST_F(Shop, SelectingCarriesTheWeaponAndTheInventoryListIsSaved) {
    InvControl::AddItem(101);
    inspect->selectWep();
    EXPECT_EQ(wc->currentIndex, 1);
    SaveData data;
    InvControl::SaveData(data);
    // Emptied between saving and loading, so that finding 101 again proves it came from the saved
    // data.
    InvControl::InventoryReset();
    EXPECT_FALSE(InvControl::Contains(101));
    InvControl::LoadData(data);
    EXPECT_TRUE(InvControl::Contains(101));
    InvControl::RemoveItem(101);
    InvControl::RemoveItem(101);  // not held any more: nothing
    EXPECT_TRUE(InvControl::Inventory.empty());
}

TEST_F(Shop, WeaponsOfOneCalibreShareTheirReserve) {
    // two weapon templates whose rounds come from reserve 1
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("shop_assets_" + std::to_string(Random::range(0, 1 << 30)));
    std::filesystem::create_directories(dir / "weapons");
    // The first three characters of the file name serve as `invIndex`, while `indexProjectile` is
    // 1 in both templates, which makes them share a reserve.
    for (const char* name : {"201_carbine", "202_pistol"})
        std::ofstream(dir / "weapons" / (std::string(name) + ".json"))
            << R"({"name": "w", "components": [{"type": "WeaponFPS", "invIndex": )" << std::string(name).substr(0, 3)
            << R"(, "indexProjectile": 1}]})";
    setenv("TARVEX_ASSETS", dir.c_str(), 1);
    struct Restore {
        std::filesystem::path dir;
        // Runs however the test is left, so later tests don't see the variable pointing at a
        // deleted folder.
        ~Restore() {
            unsetenv("TARVEX_ASSETS");
            std::filesystem::remove_all(dir);
        }
    } restore{dir};
    wc->weaponsString = {"", "201_carbine", "202_pistol"};
    wc->ammo = {0, 10, 15};
    // The pistol's own entry is 0, so a slot reading the wrong reserve would show 15 instead of 60
    // + 15 = 75.
    wc->ammoTotal = {0, 60, 0};
    InvControl::AddItem(201);
    InvControl::AddItem(202);
    Wep_Slot* carbine = addSlot(1, 201);
    Wep_Slot* pistol = addSlot(2, 202);

    carbine->setData();
    pistol->setData();
    EXPECT_EQ(carbine->ammoTxt->text, "70");
    EXPECT_EQ(pistol->ammoTxt->text, "75") << "the shared reserve and the pistol's own magazine";
    // Makes the pistol's slot current, so the pack is bought through it: the shared reserve
    // becomes 60 + 50 = 110, and the carbine then reads 110 + 10 = 120.
    pistol->clickSlot();
    inspect->buyAmmo();
    EXPECT_EQ(money(), 210);
    EXPECT_EQ(wc->ammoTotal[1], 110);
    EXPECT_EQ(wc->ammoTotal[2], 0) << "the pistol's own index is not its reserve";
    carbine->setData();
    EXPECT_EQ(carbine->ammoTxt->text, "120") << "the other weapon of the calibre shows the pack too";
}

TEST_F(Shop, OpeningAnotherSlotReplacesTheModelOnShow) {
    GameObject* stage = w.createObject("Stage");
    Wep_Slot* pistol = addSlot(1, 101, "101_pistol");
    Wep_Slot* revolver = addSlot(2, 102, "102_revolver");
    // Both slots show their model under one stage, so its child count reveals a model left behind.
    for (Wep_Slot* s : {pistol, revolver}) s->inspectSlot = &stage->transform();
    auto models = [&] { return stage->transform().childCount(); };
    pistol->clickSlot();
    EXPECT_EQ(models(), 1);
    revolver->clickSlot();
    w.step(kDt);  // destruction completes at the end of the frame
    // Must hold before going on, since the next line reads child 0.
    ASSERT_EQ(models(), 1) << "the pistol's model went with the revolver's opening";
    EXPECT_EQ(stage->transform().child(0)->gameObject().name, "102_revolver");
    EXPECT_EQ(Wep_Slot::current, revolver);
    revolver->clickSlot();
    w.step(kDt);
    EXPECT_EQ(models(), 1) << "opening the same slot again shows one model still";
}

}  // namespace
}  // namespace tarvex::test
