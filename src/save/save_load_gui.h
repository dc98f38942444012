#pragma once
// The save and load screen. Static operations do nothing without a live screen.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class SaveLoadGUI : public Component {
public:
    static inline SaveLoadGUI* current = nullptr;
    static bool IsOpen();
    /// Opens the screen in a mode (1 save, 2 load).
    static void OpenGUI(int mode);
    static void CloseGUI();
};

}  // namespace tarvex
