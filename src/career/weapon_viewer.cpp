/*
 * Sells and selects the weapon of the slot opened last. Each action works on the shared slot,
 * progress and weapon control pointers and gives up quietly when one it needs is missing. A
 * purchase checks the money first, then takes the price, grants the goods, and redraws the slot
 * and these buttons. Purchases and selections also raise a flag that onDisable turns into a quick
 * save.
 */
#include "career/weapon_viewer.h"

#include <limits>
#include <string>

#include "adventure/inv_control.h"
#include "career/game_progress.h"
#include "career/wep_slot.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "save/save_game_control.h"
#include "shell/snd_control.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"

namespace tarvex {

TARVEX_COMPONENT(Wep_Inspect);

void Wep_Inspect::describe(ClassInfo<Wep_Inspect>& c) {
    c.field("buyButton", &Wep_Inspect::buyButton).field("selectButton", &Wep_Inspect::selectButton)
        .field("buyAmmoButton", &Wep_Inspect::buyAmmoButton).field("saveOnDisable", &Wep_Inspect::saveOnDisable)
        .method("buyWep", &Wep_Inspect::buyWep).method("buyAmmo", &Wep_Inspect::buyAmmo)
        .method("selectWep", &Wep_Inspect::selectWep).method("refresh", &Wep_Inspect::refresh);
}

namespace {
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}
void refuseMoney() {
    SndControl::PlaySndGui(5, 1);
    ConsoleMsg::ShowMsg(StringDataBase::GetString(57), 1, 0);
}
// Logs a sale by the weapon's template name; an index outside the list or a blank name logs
// nothing.
void reportBuy(int wepIndex) {
    const WeaponControl* wc = WeaponControl::current;
    if (!wc || wepIndex < 0 || wepIndex >= static_cast<int>(wc->weaponsString.size())) return;
    const std::string& name = wc->weaponsString[static_cast<size_t>(wepIndex)];
    // the analytics reporter takes this line over when it exists
    if (name.find_first_not_of(" \t\r\n") != std::string::npos) Log::info("Buy: " + name);
}
}  // namespace

void Wep_Inspect::refresh() {
    Wep_Slot* slot = Wep_Slot::current;
    WeaponControl* wc = WeaponControl::current;
    if (!slot || !wc) return;
    // Ownership is decided by the inventory alone, so items must be added before this runs if the
    // buttons are to change.
    if (InvControl::Contains(slot->invIndex)) {
        show(buyButton, false);
        show(selectButton, true);
        const int w = slot->weaponIndex();
        const int p = slot->projectileIndex();
        // unlimited rounds in the weapon or in its reserve: nothing to buy
        const bool inReserve = p >= 0 && p < static_cast<int>(wc->ammoTotal.size());
        const bool unlimited = wc->ammoAt(w) < 0 || (inReserve && wc->ammoTotal[static_cast<size_t>(p)] < 0);
        // A weapon without a reserve entry, such as projectile index -1, offers no ammunition
        // either.
        show(buyAmmoButton, inReserve && !unlimited);
    } else {
        show(buyButton, true);
        show(selectButton, false);
        show(buyAmmoButton, false);
    }
}

void Wep_Inspect::buyWep() {
    Wep_Slot* slot = Wep_Slot::current;
    GameProgress* gp = GameProgress::current;
    if (!slot || !gp) return;
    // A reference into the progress data, so the subtraction below changes the player's balance
    // itself.
    int& money = gp->gameProgressData.money;
    // Having exactly the price is enough: 100 against a price of 100 buys and leaves 0.
    if (money < slot->buyPrice) {
        refuseMoney();
        return;
    }
    money -= slot->buyPrice;
    // Item 0 stands for no weapon and is not added, while the extra items are granted regardless.
    if (slot->invIndex > 0) InvControl::AddItem(slot->invIndex);
    for (int item : slot->extraBuyWepIndex) InvControl::AddItem(item);
    const int w = slot->weaponIndex();
    WeaponControl::CreateWeapon(w, false);
    // Runs after the items and the weapon are in place, because the read-outs, star and border are
    // worked out from the inventory and the weapon control.
    slot->setData();
    slot->refresh();
    refresh();
    SndControl::PlaySndGui(3, 1);
    reportBuy(w);
    saveOnDisable = true;
}

void Wep_Inspect::buyAmmo() {
    Wep_Slot* slot = Wep_Slot::current;
    GameProgress* gp = GameProgress::current;
    WeaponControl* wc = WeaponControl::current;
    if (!slot || !gp || !wc) return;
    const int p = slot->projectileIndex();
    // Checked before the money, so a refused pack costs nothing and the index is valid for the
    // additions below.
    const bool inReserve = p >= 0 && p < static_cast<int>(wc->ammoTotal.size());
    // a reserve the arsenal does not keep, or one already unlimited, cannot take a pack: no sale
    if (!inReserve || wc->ammoTotal[static_cast<size_t>(p)] < 0) {
        SndControl::PlaySndGui(5, 1);
        return;
    }
    int& money = gp->gameProgressData.money;
    if (money < slot->buyAmmo) {
        refuseMoney();
        return;
    }
    money -= slot->buyAmmo;
    int& reserve = wc->ammoTotal[static_cast<size_t>(p)];
    // Added in 64 bits and capped, since an overflowing int could turn negative and read as
    // unlimited. For example, 2147483600 plus a pack of 100 gives 2147483700, which is stored as
    // 2147483647.
    const long long sum = static_cast<long long>(reserve) + slot->ammoPack;
    reserve = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    slot->setData();
    slot->refresh();
    refresh();
    SndControl::PlaySndGui(4, 1);
    reportBuy(slot->weaponIndex());
    saveOnDisable = true;
}

void Wep_Inspect::selectWep() {
    Wep_Slot* slot = Wep_Slot::current;
    if (!slot || !WeaponControl::current) return;
    WeaponControl::CreateWeapon(slot->weaponIndex(), false);
    // Set before the screen changes, because onDisable reads it when this screen is switched off.
    saveOnDisable = true;
    // without a level screen the list shows the weapon now carried
    if (GameProgress::HasLevelScreen()) GameProgress::LevelScreen(true);
    else GameProgress::WeaponScreen(true);
    SndControl::PlaySndGui(7, 1);
}

void Wep_Inspect::onEnable() {
    current = this;
    refresh();
}

void Wep_Inspect::onDisable() {
    if (saveOnDisable && GameProgress::current && GameProgress::current->autoSave) {
        // Cleared before saving, so closing the screen again without a new purchase or selection
        // does not save again.
        saveOnDisable = false;
        SaveGameControl::SaveGame("Quick");
    }
}

void Wep_Inspect::onDestroy() {
    // Leaves the pointer alone when another instance has been enabled since.
    if (current == this) current = nullptr;
}

}  // namespace tarvex
