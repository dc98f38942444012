#pragma once
// The shared state of the on-screen touch controls: stick outputs and held-button flags with their
// previous-frame copies. The sticks and buttons that write them come with the touch controls.
#include "platform/core/class_registry.h"

namespace tarvex {

class InputAndroid : public Component {
public:
    enum class KeyButton : int {
        None = 0, inputTest = 1, Crouch = 2, Run = 3, Jump = 4, Fire = 5, Reload = 6, Aim = 7, Flashlight = 8,
        Switch = 9, LaserSpot = 10, Target = 11, LeftAction = 12, RightAction = 13, Inventory = 14, Bolt = 15,
        ClearTarget = 16, LookZ = 17, LookX = 18, GetWep = 19,
    };

    static inline InputAndroid* anyInstance = nullptr;
    static inline int total = 0;       ///< fingers down on sticks and buttons
    static inline Vec2 inputMove;      ///< movement stick (x strafe, y forward)
    static inline Vec2 inputRotation;  ///< look stick or look area

    static inline bool inputTest = false, Crouch = false, Run = false, Jump = false, Fire = false, Reload = false,
                       Aim = false, Flashlight = false, Switch = false, Bolt = false, LaserSpot = false,
                       Target = false, LeftAction = false, RightAction = false, Inventory = false, LookZ = false,
                       LookX = false, GetWep = false;
    static inline bool inputTest_Last = false, Crouch_Last = false, Run_Last = false, Jump_Last = false,
                       Fire_Last = false, Reload_Last = false, Aim_Last = false, Flashlight_Last = false,
                       Switch_Last = false, Bolt_Last = false, LaserSpot_Last = false, Target_Last = false,
                       LeftAction_Last = false, RightAction_Last = false, Inventory_Last = false;

    /// Sets a button flag (the momentary ones keep their previous value in the `_Last` copy).
    static void sendInput(KeyButton key, bool active);
    /// Every flag and stick back to rest.
    static void resetAll();
};

}  // namespace tarvex
