#pragma once
// A weapon of the weapons screen: its price, its ammunition pack and the player's rounds for it.
// An owned weapon (its item is in the inventory) shows a star, one for sale a price tag; the weapon
// carried into the drills has a border. Clicking the slot opens the inspection screen on it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/math/math.h"

namespace tarvex {

class GuiToWorld;
class Image;
class RectLayout;
class SetScrollPos;
class Sprite;
class Text;
class WeaponFPS;

class Wep_Slot : public Component {
public:
    static inline Wep_Slot* current = nullptr;  ///< the slot opened last
    /// The arsenal's authored weapon of the slot shown last (a detached copy; null when none).
    static inline std::shared_ptr<WeaponFPS> wepFPS;

    bool isActive = true;     ///< reacts to clicks
    int wepIndex = -1;        ///< arsenal index; -1: from invIndex
    int invIndex = 0;         ///< inventory item meaning "owned"; 0: a slot without a weapon
    bool autoIndexImg = true; ///< the slot picture follows the item number
    std::vector<int> extraBuyWepIndex;  ///< further items granted with the purchase
    int buyPrice = 100;
    int buyAmmo = 100;        ///< price of one pack
    int ammoPack = 100;       ///< rounds in one pack
    Vec3 inspectOffSet{0, 0, 1};
    std::string inspectWepString;  ///< inspection model under "weapons/viewer/"
    std::shared_ptr<Sprite> descripSprite;
    Ref<Image> wepImg;
    Ref<GameObject> selectedBorder;
    Ref<RectLayout> rectTransform;  ///< scrolled into view; the slot's own layout when unset
    Ref<GameObject> lockedIcon, buyIcon, starIcon;
    Ref<Text> description, caliber;
    Ref<SetScrollPos> setScrollPos;  ///< scrolls the list to a slot
    Ref<Image> descriptionImg;
    Ref<Text> ammoPackTxt, ammoTxt, buyPriceTxt, buyAmmoTxt;
    Ref<Transform> inspectSlot;   ///< parent of the inspection model
    Ref<Text> inspectDescription;
    Ref<GuiToWorld> guiToWorld;  ///< keeps the model over its place on the inspection screen
    bool firstTime = true;

    void clickSlot();
    /// Read-outs (price, pack, rounds held) and the money.
    void setData();
    /// Border and icons.
    void refresh();
    /// Scrolls the list so that this slot is in view.
    void scrollHere();
    /// The arsenal index, derived from the item number when not set.
    int weaponIndex();
    /// The reserve index of the weapon's projectile type (the weapon's own index without one).
    int projectileIndex();

    void start() override;
    void onEnable() override;
    void onDestroy() override;

    static void describe(ClassInfo<Wep_Slot>& c);

private:
    bool clickable_ = true;
    int projectileOf_ = -2;  ///< cached for wepIndex_; -2 not read yet
    int projectileFor_ = -1;
};

}  // namespace tarvex
