#pragma once
// What projectiles and hit effects read from the arsenal, the weapons module's WeaponControl,
// which sits above this module: slots the arsenal fills in while it is live (see awake and
// onDestroy there). While they are empty, or answer that none is live, nothing is read.
#include "platform/math/math.h"

namespace tarvex {

class Component;

struct ArsenalSlot {
    /// The arsenal's settings a projectile takes at its first step.
    struct Ballistics {
        bool realBallistics = true;
        bool useWind = false;
        float windVel = 0;  ///< m/s
        Vec3 windDir;       ///< world direction the wind blows to
    };
    /// Fills `out` from the live arsenal; false when none is live.
    static inline bool (*ballistics)(Ballistics& out) = nullptr;
    /// The live arsenal, for the fields a hit effect reads by name; null when none is live.
    static inline Component* (*arsenal)() = nullptr;
};

}  // namespace tarvex
