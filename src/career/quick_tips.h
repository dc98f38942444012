#pragma once
// The tip cards viewer. Static operations do nothing without a live viewer.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class QuickTips : public Component {
public:
    static inline QuickTips* current = nullptr;
    /// Closes a shown card on Escape; true when it did.
    static bool EscClose();
};

}  // namespace tarvex
