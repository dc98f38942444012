#pragma once
// The sight's touch buttons, a group on the touch canvas: the turret clicks and the hold-breath
// button are shown while a sight is aimed through, the power buttons only for a variable scope; all
// of them while the layout is edited. The touch canvas shows and hides the group itself.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class SightTouchButtons : public Component {
public:
    std::vector<Ref<GameObject>> turrets;  ///< elevation up and down, windage right and left
    Ref<GameObject> breath;                ///< hold breath
    std::vector<Ref<GameObject>> power;    ///< scope power up and down

    void lateUpdate() override;
    static void describe(ClassInfo<SightTouchButtons>& c);

private:
    static void show(std::vector<Ref<GameObject>>& list, bool on);
};

}  // namespace tarvex
