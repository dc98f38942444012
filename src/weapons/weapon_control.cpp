/*
 * Keeps the arsenal as lists indexed by weapon number and swaps the held weapon by spawning its
 * template under the current slot. awake fills in names, records the defaults that restart returns
 * to, and loads the player's options. createWeapon keeps the old weapon's mechanism state, drops
 * it, brings back or starts the new one's state, settles its projectile and equips it. Without a
 * slot it records the choice alone, and updateWeapon spawns the weapon once there is one. The
 * static functions forward to the instance in current and do nothing, or return false or 0,
 * without one.
 */
#include "weapons/weapon_control.h"

#include "ballistics/arsenal_slot.h"
#include "platform/core/headless_report.h"
#include "player/player_fps.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/core/world.h"
#include "platform/ui/toggle.h"
#include "save/weapon_save_data.h"
#include "shell/snd_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/weapon_slot.h"
#include "weapons/wep_gui.h"
#include "weapons/wep_rot_sights.h"

namespace tarvex {

TARVEX_COMPONENT(WeaponControl);

namespace {
// The headless runner's report: the held weapon and its rounds, and where the player stands.
const bool kReportSection = [] {
    HeadlessReport::addSection("arsenal", [](World&) {
        std::string out = "{";
        if (WeaponControl* wc = WeaponControl::current) {
            WeaponFPS* w = wc->currentWeapon.get();
            out += "\"currentIndex\":" + std::to_string(wc->currentIndex);
            out += ",\"weapon\":" + HeadlessReport::quote(w ? w->weaponName : std::string());
            out += ",\"ammo\":" + std::to_string(w ? w->Ammo() : 0);
            out += ",\"ammoTotal\":" + std::to_string(w ? w->AmmoTotal() : 0);
            out += std::string(",\"raised\":") + (w && w->isActive ? "true" : "false");
        }
        if (PlayerFPS* p = PlayerFPS::selectedPlayer) {
            Vec3 pos = p->transform().position();
            // A length above 1 means the weapon part has written something after the opening
            // brace, so a comma is due; without a weapon control the player entry comes first and
            // takes none.
            out += std::string(out.size() > 1 ? "," : "") + "\"player\":[" + std::to_string(pos.x) + "," +
                   std::to_string(pos.y) + "," + std::to_string(pos.z) + "]";
        }
        return out + "}";
    });
    // The value itself carries no meaning; initialising the constant is what registers the
    // section.
    return true;
}();
}  // namespace

void WeaponControl::describe(ClassInfo<WeaponControl>& c) {
    c.field("dontDestroy", &WeaponControl::dontDestroy).field("currentIndex", &WeaponControl::currentIndex)
     .field("currentIndexProjectile", &WeaponControl::currentIndexProjectile)
     .field("currentWeapon", &WeaponControl::currentWeapon).field("currentSlot", &WeaponControl::currentSlot)
     .field("isActive", &WeaponControl::isActive).field("isOn", &WeaponControl::isOn)
     .field("isChambered", &WeaponControl::isChambered).field("isShot", &WeaponControl::isShot)
     .field("isReloading", &WeaponControl::isReloading).field("isLocked", &WeaponControl::isLocked)
     .field("isHammer", &WeaponControl::isHammer).field("selectedFireMode", &WeaponControl::selectedFireMode)
     .field("pointsFactor", &WeaponControl::pointsFactor).field("APFactor", &WeaponControl::APFactor)
     .field("DamFactor", &WeaponControl::DamFactor).field("useWind", &WeaponControl::useWind)
     .field("windVel", &WeaponControl::windVel).field("windDir", &WeaponControl::windDir)
     .field("giveAllWeps", &WeaponControl::giveAllWeps).field("infiniteAmmo", &WeaponControl::infiniteAmmo)
     .field("allowKeyboard", &WeaponControl::allowKeyboard).field("offSetKey", &WeaponControl::offSetKey)
     .field("autoCycle", &WeaponControl::autoCycle).field("autoReload", &WeaponControl::autoReload)
     .field("laserPoint", &WeaponControl::laserPoint).field("realBallistics", &WeaponControl::realBallistics)
     .field("sightsMovement", &WeaponControl::sightsMovement).field("weaponsString", &WeaponControl::weaponsString)
     .field("weapons", &WeaponControl::weapons).field("projectiles", &WeaponControl::projectiles)
     .field("ammo", &WeaponControl::ammo).field("ammoTotal", &WeaponControl::ammoTotal)
     .field("laserAimToggle", &WeaponControl::laserAimToggle).field("autoCycleToggle", &WeaponControl::autoCycleToggle)
     .field("autoReloadToggle", &WeaponControl::autoReloadToggle)
     .field("realBallisticsToggle", &WeaponControl::realBallisticsToggle)
     .field("sightsMovementToggle", &WeaponControl::sightsMovementToggle);
    c.method("restart", &WeaponControl::restart).method("updateWeapon", &WeaponControl::updateWeapon)
     .method("createWeapon", &WeaponControl::createWeapon).method("updatePointsFactor", &WeaponControl::updatePointsFactor)
     .method("setAutoCycle", &WeaponControl::setAutoCycle).method("setAutoReload", &WeaponControl::setAutoReload)
     .method("setLaserPoint", &WeaponControl::setLaserPoint)
     .method("setRealBallistics", &WeaponControl::setRealBallistics)
     .method("setSightsMovement", &WeaponControl::setSightsMovement)
     .method("setSimulation", &WeaponControl::setSimulation).method("setBalanced", &WeaponControl::setBalanced)
     .method("setCasual", &WeaponControl::setCasual).method("DebugGiveAllWeps", &WeaponControl::DebugGiveAllWeps)
     .method("DebugGiveInfinitAmmo", &WeaponControl::DebugGiveInfinitAmmo)
     .method("DebugGiveInfinitAmmo2", &WeaponControl::DebugGiveInfinitAmmo2);
}

namespace {

/// A float field of a component read by name through the class registry (so factors authored on a
/// projectile's component are found whatever its class declares); `def` when it has none.
float floatField(Component& c, const char* name, float def) {
    const ClassInfoBase* info = c.classInfo();
    const FieldInfo* f = info ? info->findField(name) : nullptr;
    if (!f || !f->type) return def;
    void* p = f->address(&c);
    // The kind is checked before the cast because the pointer is untyped: an int read as a float
    // would give a meaningless number, while here an int 2 becomes 2.0.
    if (f->type->kind == FieldKind::Float) return *static_cast<float*>(p);
    if (f->type->kind == FieldKind::Double) return static_cast<float>(*static_cast<double*>(p));
    if (f->type->kind == FieldKind::Int) return static_cast<float>(*static_cast<int*>(p));
    return def;
}

// A missing field, or one that is not a Vec3, gives a default Vec3, so callers need no check of
// their own.
Vec3 vec3Field(Component& c, const char* name) {
    const ClassInfoBase* info = c.classInfo();
    const FieldInfo* f = info ? info->findField(name) : nullptr;
    if (!f || !f->type || f->type->kind != FieldKind::Vec3) return {};
    return *static_cast<Vec3*>(f->address(&c));
}

// The sign is tested before the cast, since -1, used here for an index not set, would turn into a
// huge size_t.
bool inside(int i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; }

// Gives the part after the last slash: "weapons/name" becomes "name", and a path without a slash
// comes back whole.
std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The projectiles' view of the arsenal, filled in once when the program starts.
[[maybe_unused]] const bool kArsenalSlotFilled = [] {
    // Both hooks look up current when they are called, so they follow a change of instance.
    // Without one this returns false and leaves out untouched.
    ArsenalSlot::ballistics = [](ArsenalSlot::Ballistics& out) {
        const WeaponControl* wc = WeaponControl::current;
        if (!wc) return false;
        out = {wc->realBallistics, wc->useWind, wc->windVel, wc->windDir};
        return true;
    };
    ArsenalSlot::arsenal = []() -> Component* { return WeaponControl::current; };
    return true;
}();

}  // namespace

// ---- life cycle ---------------------------------------------------------------------------------

void WeaponControl::awake() {
    // The first instance stays: a second one removes its own object and returns before it touches
    // current, the names or the settings.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    if (dontDestroy) world().dontDestroyOnLoad(&gameObject());
    fillNames();
    // The endless mark of -1 goes in before setDefault takes its copy, so a restart brings back
    // endless reserves too.
    if (infiniteAmmo) std::fill(ammoTotal.begin(), ammoTotal.end(), -1);
    setDefault();
    initConfig();
}

void WeaponControl::onDestroy() {
    // A duplicate turned away by awake must not clear the pointer to the instance that stayed.
    if (current == this) current = nullptr;
}

void WeaponControl::fillNames() {
    // the authoring list names the weapons whose name entries are missing or blank
    if (weaponsString.size() < weapons.size()) weaponsString.resize(weapons.size());
    // Counting starts at 1 because index 0 stands for no weapon. The resize above guarantees that
    // weaponsString[i] exists for each i.
    for (size_t i = 1; i < weapons.size(); ++i)
        if (weaponsString[i].empty() && weapons[i]) weaponsString[i] = stem(weapons[i].path());
}

// Records the authored state for restart. The two count lists are copied whole, so rounds spent
// later do not change the defaults. A field added here needs its line in restart as well.
void WeaponControl::setDefault() {
    _currentIndex = currentIndex;
    _currentIndexProjectile = currentIndexProjectile;
    _isActive = isActive;
    _isOn = isOn;
    _isReloading = isReloading;
    _isChambered = isChambered;
    _isShot = isShot;
    _isLocked = isLocked;
    _isHammer = isHammer;
    _useWind = useWind;
    _windVel = windVel;
    _windDir = windDir;
    _ammo = ammo;
    _ammoTotal = ammoTotal;
}

// Returns to the state recorded by setDefault, with nothing in hand and no slot. The next weapon
// is spawned only after a slot has been set again. The player's options are not part of this and
// stay as they are.
void WeaponControl::restart() {
    if (WeaponFPS* w = currentWeapon.get()) world().destroy(&w->gameObject());
    currentWeapon = nullptr;
    currentSlot = nullptr;
    currentIndex = _currentIndex;
    currentIndexProjectile = _currentIndexProjectile;
    isActive = _isActive;
    isOn = _isOn;
    isReloading = _isReloading;
    isChambered = _isChambered;
    isShot = _isShot;
    isLocked = _isLocked;
    isHammer = _isHammer;
    useWind = _useWind;
    windVel = _windVel;
    windDir = _windDir;
    ammo = _ammo;
    ammoTotal = _ammoTotal;
    pointsFactor = APFactor = DamFactor = 1;
    // Without this, a weapon held in the earlier game would come back with its old mechanism state
    // instead of as a new one.
    kept_.clear();
    equipFirstTime = false;
}

// ---- options and presets ------------------------------------------------------------------------

void WeaponControl::initConfig() {
    SettingsStore& s = world().settings();
    // The key's presence is what counts, not its value; applyPreset stores 0 under it.
    if (s.hasKey(kConfigFirstTimeKey)) configFirstTime = false;
    bool stored = false;
    // A stored value wins over the authored one. A missing key is written with the authored value,
    // so from the next start on the store decides. Only 1 reads as on, and the single save below
    // covers all the keys added.
    auto read = [&](const char* key, bool& option) {
        if (s.hasKey(key)) {
            option = s.getInt(key) == 1;
        } else {
            s.setInt(key, option ? 1 : 0);
            stored = true;
        }
    };
    read(kAutoCycleKey, autoCycle);
    read(kAutoReloadKey, autoReload);
    read(kLaserPointKey, laserPoint);
    read(kRealBallisticsKey, realBallistics);
    read(kSightsMovementKey, sightsMovement);
    if (stored) s.save();
    updateConfig();
}

// Hands the current options to the held weapon, the HUD, the switches and the moving sights. It
// must also run after a weapon is spawned, as the new object knows only its template's values.
void WeaponControl::updateConfig() {
    if (WeaponFPS* w = currentWeapon.get()) {
        w->autoCycleMode = autoCycle;
        w->autoReload = autoReload;
        // the HUD follows the laser-point option on its restart
        WepGUI::SetAimPoint(laserPoint);
    }
    // each switch runs its change handler when its state changes: the handler is the option setter
    auto show = [](const Ref<Toggle>& t, bool v) {
        // A switch that changes runs its setter, which comes back into updateConfig, so the option
        // fields must already hold their final values when this function is entered.
        if (Toggle* x = t.get()) x->setIsOn(v);
    };
    show(laserAimToggle, laserPoint);
    show(autoCycleToggle, autoCycle);
    show(autoReloadToggle, autoReload);
    show(realBallisticsToggle, realBallistics);
    show(sightsMovementToggle, sightsMovement);
    WepRotSights::Refresh(sightsMovement);
}

// Stores the option as 1 or 0, the form initConfig reads back, and saves at once.
void WeaponControl::storeOption(const char* key, bool v) {
    world().settings().setInt(key, v ? 1 : 0);
    world().settings().save();
}

// The order here holds for the other four setters too: the field changes before updateConfig,
// which would otherwise push the old value back to the switch and the weapon.
void WeaponControl::setAutoCycle(bool v) {
    SndControl::PlaySndGui(1, 1);
    autoCycle = v;
    storeOption(kAutoCycleKey, v);
    updateConfig();
}

void WeaponControl::setAutoReload(bool v) {
    SndControl::PlaySndGui(1, 1);
    autoReload = v;
    storeOption(kAutoReloadKey, v);
    updateConfig();
}

void WeaponControl::setLaserPoint(bool v) {
    SndControl::PlaySndGui(1, 1);
    laserPoint = v;
    storeOption(kLaserPointKey, v);
    updateConfig();
}

void WeaponControl::setRealBallistics(bool v) {
    SndControl::PlaySndGui(1, 1);
    realBallistics = v;
    storeOption(kRealBallisticsKey, v);
    updateConfig();
}

void WeaponControl::setSightsMovement(bool v) {
    SndControl::PlaySndGui(1, 1);
    sightsMovement = v;
    storeOption(kSightsMovementKey, v);
    updateConfig();
}

// Sets all five fields before updateConfig is called, because a switch's handler can run it again
// from inside and would then spread a half-applied preset.
void WeaponControl::applyPreset(bool cycle, bool reload, bool laser, bool ballistics, bool sights) {
    SndControl::PlaySndGui(1, 1);
    autoCycle = cycle;
    autoReload = reload;
    laserPoint = laser;
    realBallistics = ballistics;
    sightsMovement = sights;
    // the options are kept whether or not a switch shows them, so the preset survives a restart
    SettingsStore& s = world().settings();
    s.setInt(kAutoCycleKey, cycle ? 1 : 0);
    s.setInt(kAutoReloadKey, reload ? 1 : 0);
    s.setInt(kLaserPointKey, laser ? 1 : 0);
    s.setInt(kRealBallisticsKey, ballistics ? 1 : 0);
    s.setInt(kSightsMovementKey, sights ? 1 : 0);
    updateConfig();
    s.setInt(kConfigFirstTimeKey, 0);
    s.save();
    configFirstTime = false;
}

// The arguments run cycle, reload, laser, ballistics, sights. Simulation turns off the automatic
// cycling and reloading, balanced turns everything on, and casual turns off real ballistics and
// the sights' movement.
void WeaponControl::setSimulation() { applyPreset(false, false, true, true, true); }
void WeaponControl::setBalanced() { applyPreset(true, true, true, true, true); }
void WeaponControl::setCasual() { applyPreset(true, true, true, false, false); }

// ---- mechanism snapshot -------------------------------------------------------------------------

void WeaponControl::setData() {
    const WeaponFPS* w = currentWeapon.get();
    if (!w) return;
    isActive = w->isActive;
    isOn = w->isOn;
    isReloading = w->isReloading;
    isChambered = w->isChambered;
    isShot = w->isShot;
    isLocked = w->isLocked;
    isHammer = w->isHammer;
    selectedFireMode = w->selectedFireMode;
}

// The reverse of setData, from this component to a weapon. Both must cover the same fields, or
// part of the mechanism would be lost on the way.
void WeaponControl::getData(WeaponFPS& w) {
    w.isActive = isActive;
    w.isOn = isOn;
    w.isReloading = isReloading;
    w.isChambered = isChambered;
    w.isShot = isShot;
    w.isLocked = isLocked;
    w.isHammer = isHammer;
    w.selectedFireMode = selectedFireMode;
}

// Files the held weapon's state under currentIndex, so it has to run before that index changes.
// Index 0 is no weapon and is not kept.
void WeaponControl::keepHeld() {
    if (!currentWeapon || currentIndex <= 0) return;
    setData();
    // The list grows on demand: keeping weapon 5 in an empty list makes six entries, and
    // restoreKept checks valid to find the one that was filled.
    if (kept_.size() <= static_cast<size_t>(currentIndex)) kept_.resize(static_cast<size_t>(currentIndex) + 1);
    // The values follow the order in which Kept declares its members. Most are bools, so a changed
    // order there would still compile and mix up the states.
    kept_[static_cast<size_t>(currentIndex)] = {true,      isReloading, isChambered, isShot,
                                                isLocked,  isHammer,    isOn,        selectedFireMode};
}

// On false no field has been touched, and the caller treats the weapon as new. isActive is not
// among the restored values, because createWeapon raises the weapon in either case.
bool WeaponControl::restoreKept(int index) {
    if (!inside(index, kept_.size()) || !kept_[static_cast<size_t>(index)].valid) return false;
    const Kept& k = kept_[static_cast<size_t>(index)];
    isReloading = k.isReloading;
    isChambered = k.isChambered;
    isShot = k.isShot;
    isLocked = k.isLocked;
    isHammer = k.isHammer;
    isOn = k.isOn;
    selectedFireMode = k.selectedFireMode;
    return true;
}

// ---- selection and creation ---------------------------------------------------------------------

Template WeaponControl::getWepPrefab(const std::string& name) const {
    if (name.empty()) return {};
    // A load that fails is logged and gives an empty template, which callers test for. An empty
    // name is an ordinary gap in the list and returns above without a warning.
    auto t = Template::tryLoad("weapons/" + name);
    if (!t) {
        Log::warn("WeaponControl: weapon template '" + name + "': " + t.error());
        return {};
    }
    return t.value();
}

Template WeaponControl::getWepPrefab(int index) const {
    if (!inside(index, weaponsString.size())) return {};
    return getWepPrefab(weaponsString[static_cast<size_t>(index)]);
}

// Reads the weapon component straight from the template, with no object placed in the world; the
// caller owns the copy. Null when the template cannot be loaded.
std::unique_ptr<WeaponFPS> WeaponControl::getWepPrefabScript(int index) const {
    Template t = getWepPrefab(index);
    return t ? t.read<WeaponFPS>() : nullptr;
}

// The offset is in the slot's own axes: it is turned by the slot's rotation before it is added, so
// {0, -0.5, -1} starts the weapon at the same place relative to the slot whichever way the player
// faces.
WeaponFPS* WeaponControl::spawnInSlot(const Template& t, Vec3 offset) {
    WeaponSlot* s = currentSlot.get();
    if (!s || !t) return nullptr;
    Transform& st = s->transform();
    GameObject* g = world().instantiate(t, st.position() + st.rotation() * offset, st.rotation(), &st);
    WeaponFPS* w = g ? g->getComponent<WeaponFPS>() : nullptr;
    // An object without the weapon component is removed again, so that it does not stay behind as
    // a child of the slot.
    if (g && !w) {
        Log::warn("WeaponControl: template '" + t.path() + "' has no WeaponFPS");
        world().destroy(g);
    }
    return w;
}

// Settles which projectile number the weapon uses and leaves it in currentIndexProjectile, which
// picks the reserve in ammoTotal. An index of 0 or more on the weapon is taken as it is; a
// negative one falls back to the weapon's own number, and then the list and the weapon can fill
// each other's gap.
void WeaponControl::resolveProjectile(WeaponFPS& w) {
    int p = w.indexProjectile;
    if (p < 0) {
        p = currentIndex;
        const bool has = inside(p, projectiles.size()) && projectiles[static_cast<size_t>(p)];
        if (has && !w.projectile) {
            w.projectile = projectiles[static_cast<size_t>(p)];
        } else if (!has && w.projectile && w.indexProjectile == -1 && p > 0) {
            // The weapon brings its own projectile and the list has none, so it is entered there.
            // Weapon 7 with a list of five entries grows it to eight and fills entry 7.
            if (projectiles.size() <= static_cast<size_t>(p)) projectiles.resize(static_cast<size_t>(p) + 1);
            projectiles[static_cast<size_t>(p)] = w.projectile;
        }
    }
    // Serves weapons that name a projectile number outright. A projectile already set on the
    // weapon is kept.
    if (p > 0 && inside(p, projectiles.size()) && !w.projectile) w.projectile = projectiles[static_cast<size_t>(p)];
    currentIndexProjectile = p;
}

// Index 0 puts the held weapon away, the held weapon's own index raises it again, and another
// index changes weapons. An index outside the list, or one with a blank name, changes nothing.
void WeaponControl::createWeapon(int index) {
    WeaponFPS* held = currentWeapon.get();
    if (index == 0) {
        if (held && held->useControl) {
            keepHeld();
            held->drop();
        }
        return;
    }
    if (!inside(index, weaponsString.size()) || weaponsString[static_cast<size_t>(index)].empty()) return;
    if (held && index == currentIndex) {
        // In the middle of a reload or a bolt stroke the request is ignored, so that movement is
        // not interrupted.
        if (!held->isReloading && !held->isBolting) held->setActive(true, true);
        return;
    }
    // Loaded before the old weapon is dropped, so a template that fails to load leaves the player
    // with the weapon in hand.
    Template t = getWepPrefab(index);
    if (!t) return;
    if (held) {
        // Must come before drop and before currentIndex is changed below, since it reads the held
        // weapon and files its state under the old index.
        keepHeld();
        held->drop();
    }
    currentIndex = index;
    // Set before restoreKept, which then replaces isOn with the kept value if there is one.
    isActive = true;
    isOn = true;
    // a weapon held before comes back as it was left; a new one starts from fresh data
    const bool kept = restoreKept(index);
    // With no slot to spawn into, the choice and its projectile number are recorded, and
    // equipFirstTime tells updateWeapon later whether the weapon is new.
    if (!currentSlot) {
        if (auto w = t.read<WeaponFPS>()) currentIndexProjectile = w->indexProjectile;
        equipFirstTime = !kept;
        return;
    }
    WeaponFPS* w = spawnInSlot(t, Vec3{0, -0.5f, -1});
    if (!w) return;
    currentWeapon = w;
    // The projectile comes first because updatePointsFactor reads its factors from it, and the
    // options are handed over before equip starts the weapon.
    resolveProjectile(*w);
    updatePointsFactor();
    updateConfig();
    w->equip(true, !kept);
}

// Builds the weapon of currentIndex anew in the slot, for a choice made without a slot or a loaded
// record. The old object goes without keepHeld, so the fields of this component, not the old
// weapon's, stay in force.
void WeaponControl::updateWeapon() {
    if (currentIndex == 0 || !inside(currentIndex, weaponsString.size()) || !currentSlot) return;
    Template t = getWepPrefab(currentIndex);
    if (!t) return;
    if (WeaponFPS* old = currentWeapon.get()) world().destroy(&old->gameObject());
    Vec3 offset;
    // The weapon appears at its resting place, raised or lowered according to isActive, rather
    // than at the starting offset createWeapon uses.
    if (auto tw = t.read<WeaponFPS>()) offset = vec3Field(*tw, isActive ? "headOffSet" : "inactiveOffSet");
    WeaponFPS* w = spawnInSlot(t, offset);
    if (!w) return;
    currentWeapon = w;
    // Only -1 ties the projectile to the weapon's number. Otherwise the number recorded by
    // createWeapon or by a save stands.
    if (w->indexProjectile == -1) currentIndexProjectile = currentIndex;
    const int p = currentIndexProjectile;
    if (p > 0 && inside(p, projectiles.size())) {
        if (!w->projectile) w->projectile = projectiles[static_cast<size_t>(p)];
        else if (w->indexProjectile == -1 && !projectiles[static_cast<size_t>(p)]) projectiles[static_cast<size_t>(p)] = w->projectile;
    }
    updatePointsFactor();
    updateConfig();
    w->equip(true, equipFirstTime);
    // The flag serves one spawn; a later rebuild of the same weapon is not a first equip.
    equipFirstTime = false;
}

void WeaponControl::updatePointsFactor() {
    // Reset first, so a weapon without a projectile, or a projectile without a Bullet component,
    // gets neutral factors and not those of the weapon before it.
    pointsFactor = APFactor = DamFactor = 1;
    const WeaponFPS* w = currentWeapon.get();
    if (!w || !w->projectile) return;
    std::unique_ptr<Component> b = w->projectile.readComponent("Bullet");
    if (!b) return;
    pointsFactor = floatField(*b, "pointsFactor", 1);
    APFactor = floatField(*b, "APFactor", 1);
    DamFactor = floatField(*b, "DamFactor", 1);
}

// Matches the inventory id against the first three characters of each name: 104 finds a name that
// begins with "104". The first match wins, and 0, the index for no weapon, means not found.
int WeaponControl::getWepIndex(int invIndex) const {
    const std::string id = std::to_string(invIndex);
    for (size_t i = 0; i < weaponsString.size(); ++i) {
        const std::string& n = weaponsString[i];
        // a name shorter than its three-digit prefix cannot carry an inventory id
        if (n.size() >= 3 && n.compare(0, 3, id) == 0) return static_cast<int>(i);
    }
    return 0;
}

// Tells whether loaded rounds and reserve together cover the amount. A negative amount counts
// magazines: -2 with a magazine of 30 needs 60, so 20 loaded and 45 in reserve are enough. With
// nothing in hand the weapon's template supplies the magazine size.
bool WeaponControl::checkCurrentAmmo(int amount) {
    std::unique_ptr<WeaponFPS> copy;
    const WeaponFPS* w = currentWeapon.get();
    if (!w) {
        copy = getWepPrefabScript(currentIndex);
        w = copy.get();
    }
    if (!w) return false;
    int p = currentIndexProjectile;
    // A projectile number not yet settled is worked out here and stored, so the reserve is looked
    // up under the right index now and later.
    if (p == -1) {
        p = w->indexProjectile != -1 ? w->indexProjectile : currentIndex;
        currentIndexProjectile = p;
    }
    const int rounds = ammoAt(currentIndex);
    const int reserve = ammoTotalAt(p);
    // A negative count on either side means endless, so any amount is covered.
    if (rounds < 0 || reserve < 0) return true;
    // The wider type keeps both the negation and the product from overflowing an int.
    const long long need = amount < 0 ? -static_cast<long long>(amount) * w->magazine : amount;
    return static_cast<long long>(rounds) + reserve >= need;
}

// ---- counts -------------------------------------------------------------------------------------

int WeaponControl::ammoAt(int i) const { return inside(i, ammo.size()) ? ammo[static_cast<size_t>(i)] : 0; }

// A write outside the list is dropped, as ammoAt reads 0 there; the list does not grow.
void WeaponControl::setAmmoAt(int i, int v) {
    if (inside(i, ammo.size())) ammo[static_cast<size_t>(i)] = v;
}

// Indexed by projectile number, not by weapon: two weapons that both use projectile 3 draw on the
// same reserve.
int WeaponControl::ammoTotalAt(int p) const { return inside(p, ammoTotal.size()) ? ammoTotal[static_cast<size_t>(p)] : 0; }

void WeaponControl::setAmmoTotalAt(int p, int v) {
    if (inside(p, ammoTotal.size())) ammoTotal[static_cast<size_t>(p)] = v;
}

// ---- save records -------------------------------------------------------------------------------

void WeaponControl::SaveData(WeaponSaveData& d) {
    // Brings the fields up to date first, because the held weapon's mechanism moves on without
    // them.
    setData();
    d.allowKeyboard = allowKeyboard;
    d.currentIndex = currentIndex;
    d.currentIndexProjectile = currentIndexProjectile;
    d.isActive = isActive;
    d.isOn = isOn;
    d.isReloading = isReloading;
    d.isChambered = isChambered;
    d.isShot = isShot;
    d.isLocked = isLocked;
    d.isHammer = isHammer;
    d.useWind = useWind;
    d.windVel = windVel;
    d.windDirX = windDir.x;
    d.windDirY = windDir.y;
    d.windDirZ = windDir.z;
    d.selectedFireMode = selectedFireMode;
    d.pointsFactor = pointsFactor;
    d.APFactor = APFactor;
    d.DamFactor = DamFactor;
    d.ammo = ammo;            // copies: later shots do not change a record already taken
    d.ammoTotal = ammoTotal;
}

// Sets the fields alone and leaves the object in hand as it is; updateWeapon then builds the
// weapon that the record names.
void WeaponControl::LoadData(const WeaponSaveData& d) {
    allowKeyboard = d.allowKeyboard;
    currentIndex = d.currentIndex;
    currentIndexProjectile = d.currentIndexProjectile;
    isActive = d.isActive;
    isOn = d.isOn;
    isReloading = d.isReloading;
    isChambered = d.isChambered;
    isShot = d.isShot;
    isLocked = d.isLocked;
    isHammer = d.isHammer;
    useWind = d.useWind;
    windVel = d.windVel;
    windDir = {d.windDirX, d.windDirY, d.windDirZ};
    selectedFireMode = d.selectedFireMode;
    pointsFactor = d.pointsFactor;
    APFactor = d.APFactor;
    DamFactor = d.DamFactor;
    // a record without a list keeps the arsenal's counts rather than emptying them
    if (d.ammo) ammo = *d.ammo;
    if (d.ammoTotal) ammoTotal = *d.ammoTotal;
    // other weapons' kept states belong to the game being left
    kept_.clear();
}

// ---- development helpers ------------------------------------------------------------------------

std::vector<int> WeaponControl::allWeaponInvIndices() const {
    // Blank names and templates that cannot be read are left out, so a position in the result is
    // not a weapon index. Each named weapon's template is read, which makes this too heavy for
    // every frame.
    std::vector<int> ids;
    for (size_t i = 1; i < weaponsString.size(); ++i) {
        if (weaponsString[i].empty()) continue;
        if (auto w = getWepPrefabScript(static_cast<int>(i))) ids.push_back(w->invIndex);
    }
    return ids;
}

void WeaponControl::DebugGiveAllWeps() {
    Log::info("DebugGiveAllWeps");
    // the inventory list comes with the inventory; until then the ids are only collected
    (void)allWeaponInvIndices();
}

// A reserve of -1 passes every check in checkCurrentAmmo.
void WeaponControl::DebugGiveInfinitAmmo() { std::fill(ammoTotal.begin(), ammoTotal.end(), -1); }

// Marks the loaded rounds as endless, where the helper above marks the reserves.
void WeaponControl::DebugGiveInfinitAmmo2() {
    for (size_t i = 0; i < ammoTotal.size() && i < ammo.size(); ++i) ammo[i] = -1;
}

// ---- static facade ------------------------------------------------------------------------------

void WeaponControl::Restart() {
    if (current) current->restart();
}

void WeaponControl::UpdateWeapon() {
    if (current) current->updateWeapon();
}

// keyMode marks a request from the keyboard, which is refused while allowKeyboard is off; other
// requests pass.
void WeaponControl::CreateWeapon(int index, bool keyMode) {
    if (!current || (keyMode && !current->allowKeyboard)) return;
    current->createWeapon(index);
}

bool WeaponControl::CreateWeapon(const Template& t) {
    if (!current || current->weaponsString.empty() || !t) return false;
    // The last part of the path is compared with the names, which fillNames derives the same way,
    // so a template leads back to its weapon index.
    const std::string name = stem(t.path());
    const auto& names = current->weaponsString;
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) current->createWeapon(static_cast<int>(it - names.begin()));
    return true;
}

void WeaponControl::SetSlot(WeaponSlot* slot) {
    if (current) current->currentSlot = slot;
}

void WeaponControl::ClearSlot(WeaponSlot* slot) {
    // Clears the slot only if it is still the current one, so an old slot that goes away after a
    // new one was set does not remove the new one.
    if (current && current->currentSlot.get() == slot) current->currentSlot = nullptr;
}

void WeaponControl::UpdatePointsFactor() {
    if (current) current->updatePointsFactor();
}

int WeaponControl::GetWepIndex(int invIndex) { return current ? current->getWepIndex(invIndex) : 0; }

// A weapon that is lowered, or that asks to be ignored, does not count as equipped even though it
// is held.
bool WeaponControl::IsEquipped() {
    const WeaponFPS* w = current ? current->currentWeapon.get() : nullptr;
    return w && w->isActive && !w->ignoreEquipped;
}

bool WeaponControl::CheckCurrentAmmo(int amount) { return current && current->checkCurrentAmmo(amount); }

}  // namespace tarvex
