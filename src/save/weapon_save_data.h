/*
 * Holds one flat record of weapon state, whose describe() passes each member under its own name to
 * a visitor supplied by the caller. Equality is memberwise, so the floats are compared exactly and
 * a NaN in one of them makes a record unequal even to itself. A member added here takes part in ==
 * at once, but reaches the visitor only when describe() gets a line for it too.
 */
#pragma once
// The arsenal's state in a save: held weapon, mechanism flags, wind, factors and counts.
#include <optional>
#include <string_view>
#include <vector>

namespace tarvex {

struct WeaponSaveData {
    static constexpr std::string_view kClassName = "Tarvex.WeaponSaveData";

    bool allowKeyboard = false;
    int currentIndex = 0;            ///< held weapon
    int currentIndexProjectile = 0;  ///< its projectile type (index into ammoTotal)
    bool isActive = true;
    bool isOn = true;
    bool isReloading = false;
    bool isChambered = true;
    bool isShot = false;
    bool isLocked = false;
    bool isHammer = false;
    bool useWind = false;
    float windVel = 0;  ///< m/s
    // The three components default to zero, so a default record has no wind direction, whatever
    // windVel says.
    float windDirX = 0;
    float windDirY = 0;
    float windDirZ = 0;
    int selectedFireMode = 3;  ///< 0 none, 1 single, 2 burst, 3 automatic
    float pointsFactor = 1;
    float APFactor = 1;
    float DamFactor = 1;
    // An absent list and a present but empty one are different states, and == tells them apart.
    std::optional<std::vector<int>> ammo;       ///< cartridges per weapon index; -1 unlimited
    std::optional<std::vector<int>> ammoTotal;  ///< reserve per projectile index; -1 unlimited

    // Static, because the visitor receives member pointers rather than values and needs no
    // instance to list the fields.
    template <class V>
    static void describe(V& v) {
        v.field("allowKeyboard", &WeaponSaveData::allowKeyboard);
        v.field("currentIndex", &WeaponSaveData::currentIndex);
        v.field("currentIndexProjectile", &WeaponSaveData::currentIndexProjectile);
        v.field("isActive", &WeaponSaveData::isActive);
        v.field("isOn", &WeaponSaveData::isOn);
        v.field("isReloading", &WeaponSaveData::isReloading);
        v.field("isChambered", &WeaponSaveData::isChambered);
        v.field("isShot", &WeaponSaveData::isShot);
        v.field("isLocked", &WeaponSaveData::isLocked);
        v.field("isHammer", &WeaponSaveData::isHammer);
        v.field("useWind", &WeaponSaveData::useWind);
        v.field("windVel", &WeaponSaveData::windVel);
        v.field("windDirX", &WeaponSaveData::windDirX);
        v.field("windDirY", &WeaponSaveData::windDirY);
        v.field("windDirZ", &WeaponSaveData::windDirZ);
        v.field("selectedFireMode", &WeaponSaveData::selectedFireMode);
        v.field("pointsFactor", &WeaponSaveData::pointsFactor);
        v.field("APFactor", &WeaponSaveData::APFactor);
        v.field("DamFactor", &WeaponSaveData::DamFactor);
        v.field("ammo", &WeaponSaveData::ammo);
        v.field("ammoTotal", &WeaponSaveData::ammoTotal);
    }
    bool operator==(const WeaponSaveData&) const = default;
};

}  // namespace tarvex
