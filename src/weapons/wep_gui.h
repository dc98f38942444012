#pragma once
// The weapon HUD. Its drawing comes with the HUD; until then no instance is live and every call is
// silent.
#include "platform/core/class_registry.h"

namespace tarvex {

class WepGUI : public Component {
public:
    static inline WepGUI* instance = nullptr;
    bool showTarget = false;  ///< the target view is shown

    /// Refreshes the ammunition text.
    void ammo();
    /// Full redraw and restart of the update routine.
    void startGUI();
    /// Hides everything and stops updating.
    void clearGUI();
    void showTargetView(bool active);
    static void HideAimPoint(bool hide);
};

}  // namespace tarvex
