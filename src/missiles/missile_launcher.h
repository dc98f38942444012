#pragma once
// The missile launcher: designation, lock and the loaded missile.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class Missile;

class MissileLauncher : public Component {
public:
    static inline MissileLauncher* current = nullptr;
    Ref<Missile> currentMissile;  ///< the missile loaded in the slot, if any
    bool isActive = false;        ///< a missile is ready to launch
};

}  // namespace tarvex
