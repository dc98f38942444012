/*
 * Shows the picture of the weapon now carried, read anew each time the component is enabled or
 * refreshed.
 */
#include "career/wep_current.h"

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "weapons/weapon_control.h"

namespace tarvex {

TARVEX_COMPONENT(Wep_Current);

void Wep_Current::refresh() {
    Image* img = wepImg.get();
    const WeaponControl* wc = WeaponControl::current;
    if (!img || !wc) return;
    std::shared_ptr<Sprite> s;
    const int i = wc->currentIndex;
    // Index 0 counts as no weapon and gets the default picture, as does an index past the list.
    if (i > 0 && i < static_cast<int>(wc->weaponsString.size())) {
        // a template name begins with its three-digit item number
        const std::string& name = wc->weaponsString[static_cast<size_t>(i)];
        // Guarantees three leading digits for stoi, which also drops leading zeros: "012" loads
        // "inventory/12_Obj". A name of digits only passes too, since npos is larger than 3.
        if (name.size() >= 3 && name.find_first_not_of("0123456789") >= 3)
            s = Sprite::loadAsset("inventory/" + std::to_string(std::stoi(name.substr(0, 3))) + "_Obj");
    }
    img->sprite = s ? s : Sprite::loadAsset("inventory/0_Obj");
}

}  // namespace tarvex
