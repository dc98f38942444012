#pragma once
// The arsenal: which weapon is held, the cartridge counts per weapon and per projectile type, the
// held weapon's mechanism snapshot and the player's weapon options. Its behaviour comes with the
// arsenal; until then no instance is live and every weapon keeps its own counts.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class WeaponFPS;

class WeaponControl : public Component {
public:
    static inline WeaponControl* current = nullptr;

    int currentIndex = 0;            ///< index of the held weapon; 0 none
    int currentIndexProjectile = 0;  ///< index of the held weapon's projectile type
    Ref<WeaponFPS> currentWeapon;    ///< the weapon object now held
    std::vector<int> ammo;           ///< rounds in each weapon; -1 unlimited
    std::vector<int> ammoTotal;      ///< reserve per projectile type; -1 unlimited
    int selectedFireMode = 3;        ///< snapshot of the held weapon's fire mode
    bool laserPoint = false;         ///< the laser-point option
    bool realBallistics = true;      ///< projectiles spread mass, speed and drift; off: casual ballistics
    bool useWind = false;            ///< wind of the current lane acts on projectiles
    float windVel = 0;               ///< m/s, wind speed of the current lane
    Vec3 windDir;                    ///< wind direction of the current lane (any length)
    float pointsFactor = 1;          ///< score weight of the held weapon's projectile type

    /// Starts the arsenal afresh (a new game).
    static void Restart();
    /// A raised weapon is held that is not marked `ignoreEquipped`.
    static bool IsEquipped();
    /// Copies the held weapon's mechanism state into the arsenal.
    void setData();
    /// Copies the arsenal's mechanism snapshot into `weapon`.
    void getData(WeaponFPS& weapon);
    void setLaserPoint(bool active);
};

}  // namespace tarvex
