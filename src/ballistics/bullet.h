#pragma once
// The projectile's flight component comes with the ballistics; the weapon already toggles the trail
// display that every projectile reads when it starts.
#include "platform/core/class_registry.h"

namespace tarvex {

class Bullet : public Component {
public:
    /// Every projectile enables its trail at first run while this is set (false at program start).
    static inline bool showTrail = false;
};

}  // namespace tarvex
