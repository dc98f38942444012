/*
 * Runs the held weapon's mechanism between shots: its counts, sounds, animator flags, trigger,
 * hammer, bolt, selector, light, and its creation and removal. Counts come either from the arsenal
 * or from the weapon's own fields, and underArsenal() makes that choice for the reads, the writes
 * and the snapshot. awake() stores the default fire mode, onEnable() resets the mechanism, and
 * equip() then loads fresh or saved state and pushes it to the animator. After that, frameUpdate()
 * handles input in a fixed order of steps, many of which end the frame early. State changes go
 * through the setters, which keep flag, animator and sound together, and several of them also copy
 * the state back to the arsenal.
 */
#include "weapons/weapon_fps.h"

#include "ballistics/bullet.h"
#include "ballistics/bullet_hole_pool.h"
#include "career/drill_script.h"
#include "missiles/missile.h"
#include "missiles/missile_launcher.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "save/save_game_control.h"
#include "shell/main_control.h"
#include "shell/snd_control.h"
#include "targets/target_count.h"
#include "text/console_msg.h"
#include "text/settings_control.h"
#include "text/string_data_base.h"
#include "weapons/ammo_visible.h"
#include "weapons/weapon_control.h"
#include "weapons/wep_gui.h"

namespace tarvex {

TARVEX_COMPONENT(WeaponFPS);

// Binds each setting to the string name it is known by outside the code. Mechanism flags such as
// isHammer, isLocked and isChambered are left out of this list, since onEnable(), setDefault() and
// the arsenal snapshot set them at run time.
void WeaponFPS::describe(ClassInfo<WeaponFPS>& c) {
    c.field("invIndex", &WeaponFPS::invIndex).field("weaponName", &WeaponFPS::weaponName)
     .field("caliberNamer", &WeaponFPS::caliberNamer).field("useControl", &WeaponFPS::useControl)
     .field("ignoreEquipped", &WeaponFPS::ignoreEquipped).field("allowShoot", &WeaponFPS::allowShoot)
     .field("useEnableDisable", &WeaponFPS::useEnableDisable).field("useLight", &WeaponFPS::useLight)
     .field("lightObj", &WeaponFPS::lightObj).field("selectedFireMode", &WeaponFPS::selectedFireMode)
     .field("singleShot", &WeaponFPS::singleShot).field("burstShot", &WeaponFPS::burstShot)
     .field("autoShot", &WeaponFPS::autoShot).field("autoBurstMode", &WeaponFPS::autoBurstMode)
     .field("rpmFire", &WeaponFPS::rpmFire).field("rpmVar", &WeaponFPS::rpmVar)
     .field("burstLenght", &WeaponFPS::burstLenght).field("delayShot", &WeaponFPS::delayShot)
     .field("delayTime", &WeaponFPS::delayTime).field("singleAction", &WeaponFPS::singleAction)
     .field("allowDA", &WeaponFPS::allowDA).field("doubleAction", &WeaponFPS::doubleAction)
     .field("allowHammer", &WeaponFPS::allowHammer).field("openBolt", &WeaponFPS::openBolt)
     .field("lockBolt", &WeaponFPS::lockBolt).field("allowLockBolt", &WeaponFPS::allowLockBolt)
     .field("extraBulletChamber", &WeaponFPS::extraBulletChamber).field("boltMode", &WeaponFPS::boltMode)
     .field("autoCycleMode", &WeaponFPS::autoCycleMode).field("allowCycle", &WeaponFPS::allowCycle)
     .field("allowDumpCycle", &WeaponFPS::allowDumpCycle).field("useHandle", &WeaponFPS::useHandle)
     .field("lockHandle", &WeaponFPS::lockHandle).field("boltTime", &WeaponFPS::boltTime)
     .field("magazine", &WeaponFPS::magazine).field("reloadTime", &WeaponFPS::reloadTime)
     .field("waitAnimReload", &WeaponFPS::waitAnimReload).field("cycleBeforeReload", &WeaponFPS::cycleBeforeReload)
     .field("reloadAutoCycle", &WeaponFPS::reloadAutoCycle).field("reloadAutoChamber", &WeaponFPS::reloadAutoChamber)
     .field("autoReload", &WeaponFPS::autoReload).field("autoReloadTime", &WeaponFPS::autoReloadTime)
     .field("projectile", &WeaponFPS::projectile).field("indexProjectile", &WeaponFPS::indexProjectile)
     .field("capsule", &WeaponFPS::capsule).field("capsuleFull", &WeaponFPS::capsuleFull)
     .field("muzzle", &WeaponFPS::muzzle).field("extractor", &WeaponFPS::extractor)
     .field("animator", &WeaponFPS::animator).field("animVel", &WeaponFPS::animVel)
     .field("playerFPS", &WeaponFPS::playerFPS).field("reloadToSlot", &WeaponFPS::reloadToSlot)
     .field("sendLaunchToSlot", &WeaponFPS::sendLaunchToSlot).field("autoCycleRockets", &WeaponFPS::autoCycleRockets)
     .field("rocketPreFab", &WeaponFPS::rocketPreFab).field("slot", &WeaponFPS::slot)
     .field("missileLauncher", &WeaponFPS::missileLauncher).field("currentMissile", &WeaponFPS::currentMissile).field("pitchMin", &WeaponFPS::pitchMin)
     .field("pitchMax", &WeaponFPS::pitchMax).field("recoilRotMin", &WeaponFPS::recoilRotMin)
     .field("recoilRotMax", &WeaponFPS::recoilRotMax).field("recoilMin", &WeaponFPS::recoilMin)
     .field("recoilMax", &WeaponFPS::recoilMax).field("recoilCrouchFactor", &WeaponFPS::recoilCrouchFactor)
     .field("wepMass", &WeaponFPS::wepMass).field("vRecoil", &WeaponFPS::vRecoil)
     .field("isActive", &WeaponFPS::isActive).field("isOn", &WeaponFPS::isOn)
     .field("ammo", &WeaponFPS::ammo).field("ammoTotal", &WeaponFPS::ammoTotal)
     .field("ammoVisibleMag", &WeaponFPS::ammoVisibleMag).field("ammoVisible", &WeaponFPS::ammoVisible)
     .field("audioSource", &WeaponFPS::audioSource).field("shotSnd", &WeaponFPS::shotSnd)
     .field("selectSnd", &WeaponFPS::selectSnd).field("emptySnd", &WeaponFPS::emptySnd)
     .field("hammerSnd", &WeaponFPS::hammerSnd).field("hammerOffSnd", &WeaponFPS::hammerOffSnd)
     .field("trigResetSnd", &WeaponFPS::trigResetSnd).field("lockSnd", &WeaponFPS::lockSnd)
     .field("unlockSnd", &WeaponFPS::unlockSnd).field("boltSnd", &WeaponFPS::boltSnd)
     .field("reloadSnd", &WeaponFPS::reloadSnd).field("soundOn", &WeaponFPS::soundOn)
     .field("soundOff", &WeaponFPS::soundOff).field("equipSound", &WeaponFPS::equipSound)
     .field("dropSound", &WeaponFPS::dropSound).field("playArray", &WeaponFPS::playArray);
    // These operations can be called by name: delayed shots schedule "shoot", and animation events
    // call entries such as "endReload" or "readyBolt". Renaming the C++ method leaves the string
    // as it is, but changing the string breaks those callers.
    c.method("shoot", &WeaponFPS::shoot).method("burstShoot", &WeaponFPS::burstShoot)
     .method("reload", &WeaponFPS::reload).method("readyBolt", &WeaponFPS::readyBolt)
     .method("endReload", &WeaponFPS::endReload).method("endCycle", &WeaponFPS::endCycle)
     .method("playBolt", &WeaponFPS::playBolt).method("play", &WeaponFPS::play)
     .method("reloadRocket", &WeaponFPS::reloadRocket).method("ejectCapsule", &WeaponFPS::ejectCapsule)
     .method("ejectAmmo", &WeaponFPS::ejectAmmo).method("resetAnimation", &WeaponFPS::resetAnimation)
     .method("animateShot", &WeaponFPS::animateShot).method("setDefault", &WeaponFPS::setDefault)
     .method("changeFireMode", &WeaponFPS::changeFireMode).method("toogleActive", &WeaponFPS::toogleActive)
     .method("toogleLight", &WeaponFPS::toogleLight).method("drop", &WeaponFPS::drop)
     .method("reloadWeapon", &WeaponFPS::reloadWeapon).method("startReload", &WeaponFPS::startReload)
     .method("cycleBolt", &WeaponFPS::cycleBolt).method("endCycleBolt", &WeaponFPS::endCycleBolt)
     .method("updateAllAmmoVisible", &WeaponFPS::updateAllAmmoVisible)
     .method("updateAmmoVisible", &WeaponFPS::updateAmmoVisible)
     .method("updateAmmoVisibleMag", &WeaponFPS::updateAmmoVisibleMag);
    describeMotion(c);
}

namespace {
// The loading flag counts only while a save control exists; without one the answer is false.
bool gameLoading() { return SaveGameControl::current && SaveGameControl::isLoading; }
}  // namespace

// ---- counts -------------------------------------------------------------------------------------

bool WeaponFPS::underArsenal() const {
    // a weapon being put away after another was selected no longer speaks for the arsenal's counts
    const WeaponControl* wc = WeaponControl::current;
    // An arsenal with no current weapon also passes, so a weapon that is not yet registered as
    // held already reads the arsenal's counts. In the other cases the weapon falls back on its own
    // ammo and ammoTotal.
    return useControl && wc && (!wc->currentWeapon || wc->currentWeapon.get() == this);
}

int WeaponFPS::Ammo() const {
    if (!underArsenal()) return ammo;
    WeaponControl& wc = *WeaponControl::current;
    // Although the method is const, it may write to the arsenal: a negative projectile index means
    // the weapon uses its own index as projectile type. With currentIndex 4 and
    // currentIndexProjectile -1, the reserve index becomes 4. AmmoTotal() and setAmmoTotal() take
    // the index as it stands.
    if (wc.currentIndexProjectile < 0) wc.currentIndexProjectile = wc.currentIndex;
    return wc.ammoAt(wc.currentIndex);
}

// The slot written is the arsenal's currentIndex, not this weapon's invIndex. The value is passed
// on unchanged, so -1 keeps its meaning of unlimited.
void WeaponFPS::setAmmo(int value) {
    if (!underArsenal()) ammo = value;
    else WeaponControl::current->setAmmoAt(WeaponControl::current->currentIndex, value);
}

int WeaponFPS::AmmoTotal() const {
    if (!underArsenal()) return ammoTotal;
    const WeaponControl& wc = *WeaponControl::current;
    return wc.ammoTotalAt(wc.currentIndexProjectile);
}

// The reserve belongs to a projectile type, so weapons that share a type under the arsenal draw on
// the same number.
void WeaponFPS::setAmmoTotal(int value) {
    if (!underArsenal()) ammoTotal = value;
    else WeaponControl::current->setAmmoTotalAt(WeaponControl::current->currentIndexProjectile, value);
}

// While a save is loading the weapon still holds its start-up state, and copying it now would
// overwrite the snapshot.
void WeaponFPS::arsenalSetData() {
    if (underArsenal() && !gameLoading()) WeaponControl::current->setData();
}

// ---- sound and animation ------------------------------------------------------------------------

void WeaponFPS::playClip(const std::shared_ptr<AudioClip>& clip, float pitch) {
    // The pitch is stored before the early return, so shotPitch() has a value even when the weapon
    // has no source or the clip is empty.
    shotPitch_ = pitch;
    AudioSource* s = audioSource.get();
    if (!s || !clip) return;
    // a one-shot keeps the pitch it starts with, so overlapping mechanism sounds keep theirs
    s->pitch = pitch;
    s->playOneShot(clip);
}

// With the default range -0.3 to 0.1, a draw of -0.2 gives 0.8. A range of 0.9 to 1.1 lies above
// zero, so its draw is used as it is. The lower limit is found with min, so swapped limits are
// judged the same way.
float WeaponFPS::drawPitch() const {
    if (pitchMin == 0 && pitchMax == 0) return 1;
    float lo = std::min(pitchMin, pitchMax);
    float p = Random::range(pitchMin, pitchMax);
    // A range that reaches down to zero cannot be absolute pitches: it is an offset from 1.
    if (lo <= 0) p += 1;
    // The floor matters for wide offsets: a draw of -1.5 becomes -0.5 after the shift and is
    // raised to 0.05, which keeps the pitch positive.
    return std::max(p, 0.05f);
}

// Caches the parameter indices for one controller and looks them up again only when the controller
// changes. When the animator is gone the indices become -1, which animBool() and animFloat()
// ignore, so callers need no check of their own.
void WeaponFPS::bindAnimator() {
    AnimatorComponent* a = animator.get();
    const AnimatorController* ctrl = a && a->runtime() ? &a->runtime()->controller() : nullptr;
    if (ctrl == animBound_) return;
    animBound_ = ctrl;
    pTrigger_ = a ? a->parameterIndex("Trigger") : -1;
    pHammer_ = a ? a->parameterIndex("Hammer") : -1;
    pLocked_ = a ? a->parameterIndex("Locked") : -1;
    pHandle_ = a ? a->parameterIndex("Handle") : -1;
    pReload_ = a ? a->parameterIndex("Reload") : -1;
    pShooting_ = a ? a->parameterIndex("Shooting") : -1;
    pAnimVel_ = a ? a->parameterIndex("AnimVel") : -1;
}

// A negative index marks a parameter that is not bound, and the call then does nothing.
void WeaponFPS::animBool(int index, bool v) {
    bindAnimator();
    if (AnimatorComponent* a = animator.get(); a && index >= 0) a->setBool(index, v);
}

void WeaponFPS::animFloat(int index, float v) {
    bindAnimator();
    if (AnimatorComponent* a = animator.get(); a && index >= 0) a->setFloat(index, v);
}

void WeaponFPS::animateShot() {
    // Binding must come first here: the index is passed by value, so it is read before the bind
    // inside animFloat() could refresh it.
    bindAnimator();
    animFloat(pAnimVel_, animVel);
    animBool(pShooting_, true);
}

void WeaponFPS::updateAnim() {
    // Writes the present flags without playing mechanism sounds, which suits state that was
    // restored rather than changed by an action. Binding first keeps the indices below current.
    bindAnimator();
    animFloat(pAnimVel_, animVel);
    animBool(pShooting_, isShooting);
    animBool(pHammer_, isHammer);
    animBool(pLocked_, isLocked);
}

void WeaponFPS::resetAnimation() {
    bindAnimator();
    animBool(pShooting_, false);
}

void WeaponFPS::play(int index) {
    // An index outside the array is ignored, so an animation event with a wrong number stays
    // silent.
    if (index >= 0 && index < static_cast<int>(playArray.size())) playClip(playArray[static_cast<size_t>(index)], 1);
}

// ---- life cycle ---------------------------------------------------------------------------------

void WeaponFPS::awake() { initDefault(); }

// Moves a mode the weapon does not offer to one it does; the order of the tests matters because
// each may pass the mode on to the next. With only singleShot set, a selected burst goes 2, 0, 3,
// 1. With no mode offered, 3 goes 1, 2, 0. The result is always true.
bool WeaponFPS::fireModeCheck() {
    if (autoBurstMode) {
        selectedFireMode = 2;
        return true;
    }
    int& m = selectedFireMode;
    if (m == 2 && !burstShot) m = 0;
    if (m <= 0 && (autoShot || burstShot || singleShot)) m = 3;
    if (m == 3 && !autoShot) m = 1;
    if (m == 1 && !singleShot) m = 2;
    if (m == 2 && !burstShot) m = 0;
    return true;
}

void WeaponFPS::onEnable() {
    updateData = true;
    if (!playerFPS) playerFPS = getComponentInParent<PlayerFPS>();
    motionEnable();
    isTriggerDown = isDisconected = isBolting = isShooting = isBursting = isHandle = firstShot = false;
    // Until the first shot draws a varied rate, the interval follows the nominal one: 600 rounds
    // per minute gives 0.1 s.
    rpmCurrent = rpmFire;
    // An open-bolt weapon starts with the bolt held back, and its chamber is filled only if
    // extraBulletChamber is set. A closed-bolt weapon starts with the bolt forward on a chambered
    // round.
    if (openBolt) {
        isLocked = true;
        isShot = false;
        isChambered = extraBulletChamber;
    } else {
        isLocked = false;
        isChambered = true;
        isShot = false;
    }
    // The check runs before the copy below, so the arsenal receives a mode that has been through
    // it.
    fireModeCheck();
    // a weapon the arsenal is still creating must not overwrite the snapshot its equip restores
    if (WeaponControl* wc = WeaponControl::current; wc && wc->currentWeapon.get() == this) wc->selectedFireMode = selectedFireMode;
    // Applies the stored switch state to the light object without a click.
    setLight(isOn, false);
    if (WepGUI::instance) WepGUI::instance->startGUI();
    restartReload();
}

// Disabling is final: the Space key goes back to the player, the state is saved and the object is
// destroyed. Do not disable a weapon to hide it for a while; setActive(false, ...) lowers it
// instead.
void WeaponFPS::onDisable() {
    if (PlayerFPS* p = playerFPS.get()) p->weaponTakesSpace = false;
    arsenalSetData();
    world().destroy(&gameObject());
}

void WeaponFPS::equip(bool doSound, bool toDefaultData) {
    if (doSound) playClip(equipSound, 1);
    // Recoil scale grows with the recoil speed and stops at 1: a vRecoil of 2 m/s gives 0.5, and 4
    // m/s or more gives 1. Zero or less means no speed is known, and the full scale is used.
    if (vRecoil > 0) recoilA = recoilRotA = clamp(0.25f * vRecoil, 0, 1);
    else recoilA = recoilRotA = 1;
    // With no rounds left, a missile still on the weapon would contradict the count, so it is
    // destroyed and the launcher is cleared and switched off. Unlimited ammo, -1, does not enter
    // here.
    if (Ammo() == 0) {
        if (Missile* m = currentMissile.get()) world().destroy(&m->gameObject());
        currentMissile = nullptr;
        if (MissileLauncher* l = missileLauncher.get()) {
            l->currentMissile = nullptr;
            l->isActive = false;
        }
    }
    // The state must be settled before the next two calls, because updateAnim() shows it and
    // arsenalSetData() saves it. Without an arsenal and without toDefaultData, the state from
    // onEnable() stays.
    if (toDefaultData) setDefault();
    else if (underArsenal()) WeaponControl::current->getData(*this);
    updateAnim();
    arsenalSetData();
    restartReload();
    if (TargetCount* tc = TargetCount::currentTargetCount) tc->resetPoints(true);
}

void WeaponFPS::setDefault() {
    selectedFireMode = defaultFireMode;
    // The first matching action type wins, so a weapon with doubleAction set is treated as such
    // even if singleAction, which defaults to true, is also set.
    if (doubleAction) {
        setHammer(false);
        isChambered = true;
    } else if (openBolt) {
        isChambered = false;
        // The bolt rests back only when there is something to fire. The test is against 0, so -1
        // for unlimited counts as loaded.
        isLocked = Ammo() != 0;
    } else if (singleAction) {
        // A single-action weapon with rounds starts cocked and chambered; with a count of 0 it
        // starts uncocked with an empty chamber.
        bool rounds = Ammo() != 0;
        setHammer(rounds);
        isChambered = rounds;
    }
}

// ---- raising, lowering, light, putting away -------------------------------------------------------

void WeaponFPS::setActive(bool active, bool doSwitchSound) {
    if (PlayerFPS* p = playerFPS.get()) p->isAiming = false;
    // Compared before the assignment, so asking for the state the weapon already has plays no
    // raise or lower sound.
    bool changed = isActive != active;
    isActive = active;
    updateData = true;
    // The light follows the weapon: on when raised, off when lowered. The click needs both the
    // caller's wish and a real change of isOn, which is compared before setLight() alters it.
    setLight(active, doSwitchSound && isOn != active);
    arsenalSetData();
    if (changed) playClip(active ? equipSound : dropSound, 1);
}

void WeaponFPS::setLight(bool active, bool doSound) {
    // Without a light, isOn is left alone. That matters because isOn is also the run switch of
    // autoBurstMode weapons.
    if (!useLight) return;
    isOn = active;
    if (GameObject* l = lightObj.get()) l->setActive(active);
    if (doSound) playClip(active ? soundOn : soundOff, 1);
    arsenalSetData();
}

void WeaponFPS::drop() {
    // a reload, burst or delayed bolt of a weapon put away stops here; a reload restarts when it returns
    stopAllRoutines();
    cancelInvoke();
    isBursting = false;
    playClip(dropSound, 1);
    if (WepGUI::instance) WepGUI::instance->clearGUI();
    if (PlayerFPS* p = playerFPS.get()) p->isAiming = p->weaponTakesSpace = false;
    // The arsenal's slot is cleared only while it still points to this weapon. If another weapon
    // has been selected already, its index must survive this call.
    if (WeaponControl* wc = WeaponControl::current; wc && wc->currentWeapon.get() == this) {
        wc->currentWeapon = nullptr;
        wc->currentIndex = 0;
        wc->currentIndexProjectile = 0;
    }
    // A lowered weapon goes at once. A raised one is marked lowered first and lives for another
    // 0.25 s, and setting isActive to false keeps it from firing in that time.
    if (!isActive) {
        world().destroy(&gameObject());
    } else {
        isActive = false;
        world().destroy(&gameObject(), 0.25f);
    }
}

// ---- mechanism setters --------------------------------------------------------------------------

void WeaponFPS::setTrigger(bool down) {
    if (down) {
        isTriggerDown = true;
        // A pull arms the first shot only if the disconnector has been reset; holding or pulling
        // again while disconnected does not.
        if (!isDisconected) firstShot = true;
    } else {
        isTriggerDown = false;
        // Releasing the trigger resets the disconnector, and the reset click sounds only when
        // there was something to reset.
        if (isDisconected) {
            isDisconected = false;
            playClip(trigResetSnd, 1);
        }
    }
    animBool(pTrigger_, isTriggerDown);
}

void WeaponFPS::setHammer(bool active) {
    // The sound marks a real change, so setting the hammer to the position it already has is
    // silent.
    if (active != isHammer) playClip(active ? hammerSnd : hammerOffSnd, 1);
    isHammer = active;
    animBool(pHammer_, isHammer);
}

void WeaponFPS::setLocked(bool active) {
    isLocked = active;
    // The bolt moving back cocks a single-action hammer. The flag is set here directly rather than
    // through setHammer(), so only the lock sound plays and not the hammer's as well.
    if (active && singleAction) {
        isHammer = true;
        animBool(pHammer_, true);
    }
    animBool(pLocked_, isLocked);
    playClip(active ? lockSnd : unlockSnd, 1);
    arsenalSetData();
}

void WeaponFPS::handleUpdate(bool active) {
    if (!useHandle) return;
    isHandle = active;
    animBool(pHandle_, active);
    // The handle makes a sound only when it is worked with the bolt locked back.
    if (active && isLocked) playClip(selectSnd, 1);
}

void WeaponFPS::changeFireMode() {
    // Delete is the modifier of the developer chord, so the selector ignores presses made while it
    // is held.
    if (input().getKey(KeyCode::Delete)) return;
    if (autoBurstMode) {
        selectedFireMode = 2;
        return;
    }
    // While the bolt key is held, the selector must not act on the hammer or the mode.
    if (input().getKey(Inputs::Space) || InputAndroid::Bolt) return;
    // The key works the hammer first and turns the selector only if this test fails. A
    // single-action weapon with allowHammer therefore cocks or decocks while the bolt is forward,
    // and changes mode only with the bolt locked back.
    if (doubleAction || (allowDA && allowHammer && !isLocked) || (singleAction && allowHammer && !isLocked)) {
        setHammer(!isHammer);
        return;
    }
    // With all three modes the order is 3, 1, 2, 3. With single and automatic only, it swaps
    // between 3 and 1. A weapon with one mode gets next equal to m and leaves below without
    // message or sound; mode 0 does the same.
    int m = selectedFireMode, next = m;
    if (m == 3) next = singleShot ? 1 : (burstShot ? 2 : m);
    else if (m == 2) next = autoShot ? 3 : (singleShot ? 1 : m);
    else if (m == 1) next = burstShot ? 2 : (autoShot ? 3 : m);
    if (next == m) return;
    selectedFireMode = next;
    arsenalSetData();
    ConsoleMsg::ShowMsg(StringDataBase::GetString(51 + next), 0, 1);
    playClip(selectSnd, 1);
}

void WeaponFPS::showOutOfAmmo(bool force) {
    // Forcing arms the message but does not show it over another one. If a message is on screen,
    // the flag stays set and a later call shows it.
    if (force) fistAmmoMsg = true;
    if (ConsoleMsg::isShowingMsg()) return;
    // Unless armed, the message appears again only when more than 30 s have passed since the last
    // one.
    if (!fistAmmoMsg && !(since(lastAmmoMsg) > 30)) return;
    fistAmmoMsg = false;
    lastAmmoMsg = now();
    ConsoleMsg::ShowMsg(StringDataBase::GetString(50), 0, 1);
}

// ---- each frame ---------------------------------------------------------------------------------

void WeaponFPS::update() { frameUpdate(); }

void WeaponFPS::frameUpdate() {
    Input& in = input();
    const bool touch = SettingsControl::android;
    // 1. developer chord: projectile trails
    if (in.getKey(KeyCode::Delete) && in.getKeyDown(KeyCode::K)) {
        Bullet::showTrail = !Bullet::showTrail;
        SndControl::PlaySndGui(0, 1);
    }
    // 2. the source follows the sound mute
    if (AudioSource* s = audioSource.get()) s->mute = SettingsControl::muteSound;
    // 3. field of view and crosshair
    fieldOfViewStep();
    crossHairStep();
    const bool play = MainControl::gameMode == 1 && MainControl::IsInteractable;
    // 4. raise and lower
    if (play && !isReloading && useEnableDisable) {
        // Each raise or lower ends the frame. Otherwise the F press that raises the weapon, and
        // with it turns on the light, would reach the light step below and turn it off again.
        if (in.getKeyDown(Inputs::G)) return setActive(!isActive, false);
        if (touch && InputAndroid::Flashlight && !isActive) return setActive(true, false);
        if (touch && InputAndroid::GetWep) return setActive(!isActive, false);
        if (in.getKeyDown(Inputs::F) && !isActive && !isBolting) return setActive(true, false);
        if (!touch && in.getKeyDown(Inputs::mouseMiddle) && !isBolting) return setActive(!isActive, false);
    }
    // 5. posture offsets and look keys
    offsetStep();
    // Space is the bolt key of a raised weapon, not the player's jump
    if (PlayerFPS* p = playerFPS.get()) p->weaponTakesSpace = isActive && play;
    // 6. a lowered weapon, or one outside free play, does nothing more
    if (!isActive || !play || isReloading) {
        // Lowering a continuous-burst weapon must stop its running routine here, because the step
        // that normally ends bursts lies below the return.
        if (autoBurstMode && !isActive && isBursting) {
            stopAllRoutines();
            isBursting = false;
        }
        // The bolt key and reload steps are not reached on such a frame, so a bolt movement or
        // pending automatic reload is dropped rather than resumed later.
        isBolting = false;
        callAutoReload = false;
        return;
    }
    // 7. clear the targets' holes and restart a running drill
    if (in.getKeyDown(Inputs::H)) {
        SndControl::PlaySnd(0, 1);
        BulletHolePool::ClearPool(true, false);
        if (DrillScript* d = DrillScript::current; d && d->isRunning) d->restartDrill();
    }
    // 8. light
    if (in.getKeyDown(Inputs::F) || (!touch && in.getKeyDown(Inputs::mouseMiddle)) || (touch && InputAndroid::Flashlight))
        setLight(!isOn, true);
    // 9. target view
    if (in.getKeyDown(Inputs::T)) {
        SndControl::PlaySnd(0, 1);
        if (WepGUI* g = WepGUI::instance) g->showTargetView(!g->showTarget);
    }
    // 10. selector
    if (in.getKeyDown(Inputs::F) || (touch && InputAndroid::Switch)) changeFireMode();
    // 11. laser point option
    if (in.getKeyDown(Inputs::L) && underArsenal()) WeaponControl::current->setLaserPoint(!WeaponControl::current->laserPoint);
    // 12. continuous-burst weapons
    if (autoBurstMode) {
        int a = Ammo();
        if (isOn && (a > 0 || a == -1)) {
            // isBursting guards against a second routine while one is running. Once a burst ends
            // and the flag is clear, the next frame starts another as long as the switch is on and
            // rounds remain.
            if (!isBursting) startRoutine(burstShoot());
        } else if (isBursting) {
            stopAllRoutines();
            isBursting = false;
        }
        // An empty weapon switches itself off, so it does not start again by itself after a
        // reload. Unlimited ammo does not match 0.
        if (isOn && Ammo() == 0) setLight(false, true);
    }
    // 13. reload key
    if (allowShoot && !isReloading && (in.getKeyDown(Inputs::R) || (touch && InputAndroid::Reload)) && since(timeLastReload) > 0.5)
        reload();
    // The bolt, look and aim steps come before the allowShoot test, so a weapon that may not fire
    // can still be cycled and aimed.
    boltKey();
    lookStep();
    aimInputStep();
    // 14., 15.
    if (!allowShoot || isReloading) return;
    // The trigger is read first so that the fire decision sees this frame's pull or release.
    triggerInput();
    fireDecision();
}

}  // namespace tarvex
