#pragma once
// The arsenal: every weapon the game offers (by template name, "weapons/" + name), which one is held,
// the rounds in each weapon and the reserve of each projectile type, the held weapon's mechanism
// snapshot between its lives, its projectile's scoring factors, the lane's wind, and the player's
// five weapon options with their stored keys and presets. It creates the held WeaponFPS in the
// registered WeaponSlot and packs its state into WeaponSaveData.
//
// Index: options and presets · selection and creation · counts · save records · restart and
// development helpers (weapon_control.cpp).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class Toggle;
class WeaponFPS;
class WeaponSlot;
struct WeaponSaveData;

class WeaponControl : public Component {
public:
    static inline WeaponControl* current = nullptr;
    /// The player has not yet chosen an options preset.
    static inline bool configFirstTime = true;
    /// The next weapon created through a newly registered slot starts from fresh mechanism data.
    static inline bool equipFirstTime = false;

    // Stored keys of the options (values 1/0) and of the preset choice.
    static constexpr const char* kAutoCycleKey = "WCautoCycle";
    static constexpr const char* kAutoReloadKey = "WCautoReload";
    static constexpr const char* kLaserPointKey = "WClaserPoint";
    static constexpr const char* kRealBallisticsKey = "WCrealBallistics";
    static constexpr const char* kSightsMovementKey = "WCsightsMovement";
    static constexpr const char* kConfigFirstTimeKey = "WCconfigFirstTime";

    bool dontDestroy = true;         ///< survive scene loads
    int currentIndex = 0;            ///< index of the held weapon in weaponsString; 0 none
    int currentIndexProjectile = 0;  ///< index of the held weapon's projectile type (its reserve)
    Ref<WeaponFPS> currentWeapon;    ///< the weapon object now held
    Ref<WeaponSlot> currentSlot;     ///< the registered mount point

    // Mechanism snapshot of the held weapon.
    bool isActive = true, isOn = true, isChambered = true, isShot = false, isReloading = false, isLocked = false,
         isHammer = false;
    int selectedFireMode = 3;

    float pointsFactor = 1;  ///< score weight of hits of the held weapon's projectile
    float APFactor = 1;      ///< its penetration factor
    float DamFactor = 1;     ///< its damage factor

    bool useWind = false;  ///< the current lane has wind (set by the drill runner)
    float windVel = 0;     ///< m/s
    Vec3 windDir;          ///< world direction the wind blows to

    bool giveAllWeps = false;    ///< an inventory reset adds every weapon
    bool infiniteAmmo = false;   ///< every reserve becomes unlimited when the arsenal is created
    bool allowKeyboard = false;  ///< weapon selection by key is allowed
    int offSetKey = 0;           ///< added to the digit keys when selecting weapons

    // The player's options.
    bool autoCycle = false, autoReload = false, laserPoint = true, realBallistics = true, sightsMovement = true;

    std::vector<std::string> weaponsString;  ///< template names by weapon index; [0] and blanks: none
    std::vector<Template> weapons;           ///< authoring list filling blank or missing names
    std::vector<Template> projectiles;       ///< projectile template per projectile index
    std::vector<int> ammo;                   ///< rounds in each weapon; -1 unlimited
    std::vector<int> ammoTotal;              ///< reserve per projectile type; -1 unlimited

    Ref<Toggle> laserAimToggle, autoCycleToggle, autoReloadToggle, realBallisticsToggle, sightsMovementToggle;

    // ---- static facade (each does nothing, or answers false / 0, without a live arsenal)
    static void Restart();
    static void UpdateWeapon();
    /// Selects a weapon by index; in key mode only when `allowKeyboard`.
    static void CreateWeapon(int index, bool keyMode);
    /// Selects the weapon whose name is the template's; false without an arsenal or with no names.
    static bool CreateWeapon(const Template& weaponTemplate);
    static void SetSlot(WeaponSlot* slot);
    static void ClearSlot(WeaponSlot* slot);
    static void UpdatePointsFactor();
    /// The weapon index whose name begins with `invIndex` in three digits; 0 when none.
    static int GetWepIndex(int invIndex);
    /// A raised weapon is held that is not marked `ignoreEquipped`.
    static bool IsEquipped();
    /// Enough rounds plus reserve for `amount` shots; negative: that many full magazines.
    static bool CheckCurrentAmmo(int amount);

    // ---- options and presets
    /// Reads the stored options (storing the current value of any that is absent), then updateConfig().
    void initConfig();
    /// Pushes the options into the held weapon, the HUD and the option switches.
    void updateConfig();
    void setAutoCycle(bool v);
    void setAutoReload(bool v);
    void setLaserPoint(bool v);
    void setRealBallistics(bool v);
    void setSightsMovement(bool v);
    void setSimulation();
    void setBalanced();
    void setCasual();

    // ---- mechanism snapshot
    /// Copies the held weapon's mechanism state into the arsenal.
    void setData();
    /// Copies the arsenal's mechanism snapshot into `weapon`.
    void getData(WeaponFPS& weapon);

    // ---- selection and creation
    /// Selects weapon `index`: 0 puts the held one away; the held index raises it again.
    void createWeapon(int index);
    /// Re-creates the held weapon in the registered slot (after a scene load, a game load ...).
    void updateWeapon();
    /// The held weapon's projectile factors; 1 without a projectile component.
    void updatePointsFactor();
    /// The weapon template named "weapons/" + name; invalid when it is missing.
    Template getWepPrefab(const std::string& name) const;
    Template getWepPrefab(int index) const;
    /// A detached copy of the template's WeaponFPS with its authored values; null when none.
    std::unique_ptr<WeaponFPS> getWepPrefabScript(int index) const;
    int getWepIndex(int invIndex) const;
    bool checkCurrentAmmo(int amount);

    // ---- counts (an index outside a list reads 0 and writes nothing)
    int ammoAt(int weaponIndex) const;
    void setAmmoAt(int weaponIndex, int value);
    int ammoTotalAt(int projectileIndex) const;
    void setAmmoTotalAt(int projectileIndex, int value);

    // ---- save records (the counts are copied, never shared)
    void SaveData(WeaponSaveData& data);
    void LoadData(const WeaponSaveData& data);

    // ---- restart and development helpers
    /// Back to the values the arsenal had when it was created; no weapon held, no slot.
    void restart();
    /// Takes the starting copies that restart() returns to.
    void setDefault();
    /// The inventory ids of every named weapon template.
    std::vector<int> allWeaponInvIndices() const;
    void DebugGiveAllWeps();
    void DebugGiveInfinitAmmo();
    void DebugGiveInfinitAmmo2();

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<WeaponControl>& c);

    std::vector<int> _ammo, _ammoTotal;  ///< the starting counts, restored by restart()

private:
    /// Creates template `t` under the slot at the slot's position plus its orientation applied to `offset`.
    WeaponFPS* spawnInSlot(const Template& t, Vec3 offset);
    void resolveProjectile(WeaponFPS& w);
    void storeOption(const char* key, bool v);
    void applyPreset(bool cycle, bool reload, bool laser, bool ballistics, bool sights);
    void fillNames();
    /// Keeps the held weapon's mechanism state under its index before it is put away.
    void keepHeld();
    /// The state kept for weapon `index` into the snapshot; false when none was kept.
    bool restoreKept(int index);

    /// Mechanism state of a weapon put away, restored when it is selected again (in memory only).
    struct Kept {
        bool valid = false;
        bool isReloading = false, isChambered = true, isShot = false, isLocked = false, isHammer = false, isOn = true;
        int selectedFireMode = 3;
    };
    std::vector<Kept> kept_;

    // starting copies, restored by restart()
    int _currentIndex = 0, _currentIndexProjectile = 0;
    bool _isActive = true, _isOn = true, _isReloading = false, _isChambered = true, _isShot = false, _isLocked = false,
         _isHammer = false;
    bool _useWind = false;
    float _windVel = 0;
    Vec3 _windDir;
};

}  // namespace tarvex
