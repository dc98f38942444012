#pragma once
// The dialog system. Static operations do nothing without a live controller.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class DialogControl : public Component {
public:
    static inline DialogControl* current = nullptr;
    /// Reloads the dialog table.
    static void LoadDataBase();
};

}  // namespace tarvex
