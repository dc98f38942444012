/*
 * Draws one weapon's entry in the list and opens the inspection screen on it. Item number, arsenal
 * index and projectile index are resolved in that order, the later ones on demand and then kept.
 * setData writes the numbers and refresh sets the border and icons; both read the live weapon
 * control and inventory, so they must be called again after a change. The slot clicked last, its
 * detached weapon and the inspection model are shared by all slots, so each new click replaces
 * them.
 */
#include "career/wep_slot.h"

#include <string>

#include "adventure/inv_control.h"
#include "behaviours/gui_to_world.h"
#include "behaviours/set_scroll_pos.h"
#include "career/game_progress.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/screen_fade.h"
#include "shell/snd_control.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(Wep_Slot);

void Wep_Slot::describe(ClassInfo<Wep_Slot>& c) {
    c.field("isActive", &Wep_Slot::isActive).field("wepIndex", &Wep_Slot::wepIndex)
        .field("invIndex", &Wep_Slot::invIndex).field("autoIndexImg", &Wep_Slot::autoIndexImg)
        .field("extraBuyWepIndex", &Wep_Slot::extraBuyWepIndex).field("buyPrice", &Wep_Slot::buyPrice)
        .field("buyAmmo", &Wep_Slot::buyAmmo).field("ammoPack", &Wep_Slot::ammoPack)
        .field("inspectOffSet", &Wep_Slot::inspectOffSet).field("inspectWepString", &Wep_Slot::inspectWepString)
        .field("descripSprite", &Wep_Slot::descripSprite).field("wepImg", &Wep_Slot::wepImg)
        .field("selectedBorder", &Wep_Slot::selectedBorder).field("rectTransform", &Wep_Slot::rectTransform)
        .field("lockedIcon", &Wep_Slot::lockedIcon).field("setScrollPos", &Wep_Slot::setScrollPos)
        .field("buyIcon", &Wep_Slot::buyIcon).field("starIcon", &Wep_Slot::starIcon)
        .field("description", &Wep_Slot::description).field("caliber", &Wep_Slot::caliber)
        .field("descriptionImg", &Wep_Slot::descriptionImg).field("ammoPackTxt", &Wep_Slot::ammoPackTxt)
        .field("ammoTxt", &Wep_Slot::ammoTxt).field("buyPriceTxt", &Wep_Slot::buyPriceTxt)
        .field("buyAmmoTxt", &Wep_Slot::buyAmmoTxt).field("inspectSlot", &Wep_Slot::inspectSlot)
        .field("inspectDescription", &Wep_Slot::inspectDescription).field("guiToWorld", &Wep_Slot::guiToWorld)
        .field("firstTime", &Wep_Slot::firstTime)
        .method("clickSlot", &Wep_Slot::clickSlot).method("setData", &Wep_Slot::setData)
        .method("refresh", &Wep_Slot::refresh);
}

namespace {
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}
void setText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->text = s;
}
/// The inspection model on show; opening another slot replaces it.
Ref<GameObject> inspectModel;
}  // namespace

int Wep_Slot::weaponIndex() {
    // The lookup runs once and its result is stored in the field; a negative result is looked up
    // again on the next call. A slot without an item gets 0, which the other methods treat as no
    // weapon.
    if (wepIndex < 0) wepIndex = invIndex > 0 ? WeaponControl::GetWepIndex(invIndex) : 0;
    return wepIndex;
}

int Wep_Slot::projectileIndex() {
    const int w = weaponIndex();
    WeaponControl* wc = WeaponControl::current;
    if (!wc || w <= 0) return -1;
    // The cached value is tied to the weapon it was read for, so a changed wepIndex causes a new
    // read instead of returning the old weapon's projectile.
    if (projectileFor_ != w) {
        auto authored = wc->getWepPrefabScript(w);
        projectileOf_ = authored ? authored->indexProjectile : -1;
        projectileFor_ = w;
    }
    // An authored -1 means the weapon uses the reserve at its own index: weapon 7 with -1 draws on
    // reserve 7.
    return projectileOf_ == -1 ? w : projectileOf_;
}

void Wep_Slot::setData() {
    const int w = weaponIndex();
    // Shared by all slots, so it describes whichever slot ran setData last; a slot without a
    // weapon clears it.
    if (WeaponControl* wc = WeaponControl::current; wc && w > 0) wepFPS = wc->getWepPrefabScript(w);
    else wepFPS.reset();
    setText(buyPriceTxt, std::to_string(buyPrice));
    setText(buyAmmoTxt, std::to_string(buyAmmo));
    setText(ammoPackTxt, "x" + std::to_string(ammoPack));
    std::string rounds;
    if (WeaponControl* wc = WeaponControl::current; wc && w > 0) {
        const int p = projectileIndex();
        const bool inReserve = p >= 0 && p < static_cast<int>(wc->ammoTotal.size());
        // An index outside the reserve list counts as 0, so the rounds in the weapon are still
        // shown.
        const int reserve = inReserve ? wc->ammoTotal[static_cast<size_t>(p)] : 0;
        const int inWeapon = wc->ammoAt(w);
        // -1 is unlimited: never part of a sum
        rounds = reserve < 0 || inWeapon < 0 ? "\u221E" : std::to_string(reserve + inWeapon);
    }
    setText(ammoTxt, rounds);
    // Purchases lower the money before calling setData, so the new balance is shown along with the
    // rounds.
    GameProgress::UpdateGUI();
}

void Wep_Slot::scrollHere() {
    SetScrollPos* s = setScrollPos.get();
    if (RectLayout* r = rectTransform.get(); s && r) s->refresh(r);
}

void Wep_Slot::refresh() {
    const int w = weaponIndex();
    const WeaponControl* wc = WeaponControl::current;
    // Index 0 is ruled out, so slots without a weapon do not all get the border while nothing is
    // carried.
    const bool selected = w > 0 && wc && wc->currentIndex == w;
    show(selectedBorder, selected);
    // back from the inspection screen the list stays where the player left it
    const GameProgress* gp = GameProgress::current;
    if (selected && !(gp && gp->lastCanvas == 3)) scrollHere();
    show(lockedIcon, false);
    if (invIndex > 0) {
        const bool owned = InvControl::Contains(invIndex);
        show(starIcon, owned);
        show(buyIcon, !owned);
    } else {
        show(starIcon, false);
        show(buyIcon, false);
    }
}

void Wep_Slot::clickSlot() {
    // clickable_ is worked out in start from the item number, while isActive is the authored
    // switch; both must hold.
    if (!clickable_ || !isActive) return;
    ScreenFade::SetOut(false, false);
    ScreenFade::FadeInDelay(0.125f);
    // Set before the inspection screen opens, since that screen reads its slot from this pointer
    // when enabled.
    current = this;
    scrollHere();
    GuiToWorld* placing = guiToWorld.get();
    if (placing) {
        placing->offSet = inspectOffSet;
        placing->place();
        placing->setPosition();
    }
    if (GameObject* old = inspectModel.get()) world().destroy(old);
    // Emptied at once, so a slot with no model name or a missing template leaves no stale handle
    // behind.
    inspectModel = {};
    if (Transform* parent = inspectSlot.get(); parent && !inspectWepString.empty()) {
        Template t = Template::load("weapons/viewer/" + inspectWepString);
        // placed by the placing behaviour, or else at the offset from its parent
        const Vec3 at = placing ? parent->position() : parent->position() + parent->rotation() * inspectOffSet;
        if (t) inspectModel = world().instantiate(t, at, parent->rotation(), parent);
    }
    if (Text* d = inspectDescription.get()) d->text = description.get() ? description->text : "";
    if (Image* img = descriptionImg.get()) {
        img->sprite = descripSprite;
        // A slot without a description picture hides the image instead of leaving the previous
        // slot's on show.
        img->gameObject().setActive(descripSprite != nullptr);
    }
    setData();
    GameProgress::InspectScreen(true);
    SndControl::PlaySndGui(6, 1);
}

void Wep_Slot::start() {
    if (autoIndexImg) {
        // Only slots with automatic pictures lose their click for want of an item; the others keep
        // the default of true.
        clickable_ = invIndex > 0;
        if (Image* img = wepImg.get()) {
            std::shared_ptr<Sprite> s;
            if (invIndex > 0) s = Sprite::loadAsset("inventory/" + std::to_string(invIndex) + "_Obj");
            // A weapon whose own picture cannot be loaded gets the general one, and a slot without
            // an item the empty one.
            if (!s) s = Sprite::loadAsset(invIndex > 0 ? "inventory/0_Obj" : "inventory/0_Empty");
            img->sprite = s;
        }
    }
    if (!rectTransform.get()) rectTransform = getComponent<RectLayout>();
    // Cleared only once the layout is known, because refresh may scroll the list to it.
    firstTime = false;
    refresh();
}

void Wep_Slot::onEnable() {
    // Skips an enable that comes before start, which does the first refresh itself; later enables
    // pick up changes made while the slot was hidden.
    if (!firstTime) refresh();
}

void Wep_Slot::onDestroy() {
    if (current == this) current = nullptr;
    // the detached copy belongs to this world's handles: it must not outlive the slots
    wepFPS.reset();
}

}  // namespace tarvex
