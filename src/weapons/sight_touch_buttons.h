#pragma once
// The sight's touch buttons, a group on the touch canvas: the hold-breath button is shown while a
// sight is aimed through, the turret clicks for a dot or a scope, the power buttons only for a
// variable scope; all
// of them while the layout is edited. The touch canvas shows and hides the group itself. While a
// sight is aimed through, the touch canvas is drawn over the HUD, so the scope's dark mask does not
// cover the buttons; it goes back under it when the aim ends.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class SightTouchButtons : public Component {
public:
    std::vector<Ref<GameObject>> turrets;  ///< elevation up and down, windage right and left
    Ref<GameObject> breath;                ///< hold breath
    std::vector<Ref<GameObject>> power;    ///< scope power up and down
    int aimSortingOrder = 12;              ///< the touch canvas's order while aiming (over the HUD's 10 and 11)
    int playSortingOrder = -1;             ///< and otherwise in play

    void lateUpdate() override;
    void onDisable() override;
    static void describe(ClassInfo<SightTouchButtons>& c);

private:
    static void show(std::vector<Ref<GameObject>>& list, bool on);
    void order(bool aiming);
};

}  // namespace tarvex
