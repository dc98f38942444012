// The weapon shop: buying weapons and ammunition with the career money, ownership through the
// inventory, the inspection screen's buttons and the slot's read-outs.
#include <string>

#include "adventure/inv_control.h"
#include "career/weapon_viewer.h"
#include "career/wep_slot.h"
#include "career_world.h"
#include "save/save_data.h"

namespace tarvex::test {
namespace {

struct Shop : CareerWorld {
    void SetUp() override {
        CareerWorld::SetUp();
        InvControl::InventoryReset();
        makeCareer(17, 250);
        GameObject* a = w.createObject("WeaponControl");
        a->setActive(false);
        wc = a->addComponent<WeaponControl>();
        wc->weaponsString = {"", "101_pistol", "102_revolver"};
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
        i->setActive(true);
    }
    void TearDown() override {
        InvControl::InventoryReset();
        CareerWorld::TearDown();
    }
    bool on(const Ref<GameObject>& g) const { return g.get() && g->activeSelf(); }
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

    slot->buyPrice = 300;
    inspect->buyWep();
    EXPECT_EQ(money(), 250) << "refused";
    EXPECT_FALSE(InvControl::Contains(101));
    EXPECT_TRUE(said("Not Enough Money!"));

    slot->buyPrice = 200;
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
        gp->gameProgressData.money = std::string(c.name) == "not enough money" ? 30 : 250;
        if (c.reserve == -2) wc->ammoTotal = {0};
        else wc->ammoTotal = {0, c.reserve, 36};
        inspect->refresh();
        EXPECT_EQ(on(inspect->buyAmmoButton), c.buttonShown);
        inspect->buyAmmo();
        EXPECT_EQ(money(), c.moneyAfter);
        if (c.reserve != -2) EXPECT_EQ(wc->ammoTotal[1], c.reserveAfter);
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
    InvControl::InventoryReset();
    EXPECT_FALSE(InvControl::Contains(101));
    InvControl::LoadData(data);
    EXPECT_TRUE(InvControl::Contains(101));
    InvControl::RemoveItem(101);
    InvControl::RemoveItem(101);  // not held any more: nothing
    EXPECT_TRUE(InvControl::Inventory.empty());
}

}  // namespace
}  // namespace tarvex::test
