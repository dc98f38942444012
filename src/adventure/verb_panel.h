#pragma once
// The verb panel of the adventure interface. Static operations do nothing without a live panel.
#include "platform/core/class_registry.h"

namespace tarvex {

class VerbPanel : public Component {
public:
    static inline VerbPanel* current = nullptr;
    /// Size index of the verb icons (0 smallest .. 4 largest).
    static void SetVerbSize(int size);
};

}  // namespace tarvex
