#pragma once
// The level registry of a scene. Static operations do nothing without a live registry.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class LevelControl : public Component {
public:
    static inline LevelControl* current = nullptr;
    bool isNavigating = false;  ///< a level change is in progress
};

class LevelNavPanel : public Component {
public:
    static inline LevelNavPanel* current = nullptr;
    void clear(bool hideOnly);
    void refresh();
};

}  // namespace tarvex
