#pragma once
// Cursors, crosshair, pause menu and the interface sound source. Static operations do nothing without a live instance.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class GuiControl : public Component {
public:
    static inline GuiControl* current = nullptr;
    static void OpenPauseMenu();
    static void ClosePauseMenu();
    static void HideCrossHair();
    static void ShowCrossHair();
};

}  // namespace tarvex
