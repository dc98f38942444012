// The reload of WeaponFPS: refusal rules, the reload routine, the transfer from the reserve, per-round
// reloads driven by the animation, the bolt key with bolt cycling and ejection, and the visible rounds.
#include "missiles/missile.h"
#include "missiles/missile_launcher.h"
#include "platform/anim/animator_component.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "save/save_game_control.h"
#include "shell/main_control.h"
#include "targets/target_count.h"
#include "text/console_msg.h"
#include "text/settings_control.h"
#include "text/string_data_base.h"
#include "weapons/ammo_visible.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/wep_gui.h"

namespace tarvex {

namespace {
bool gameLoading() { return SaveGameControl::current && SaveGameControl::isLoading; }
void refreshHud() {
    if (WepGUI* g = WepGUI::instance) g->ammo();
}
}  // namespace

// ---- refusal rules ------------------------------------------------------------------------------

void WeaponFPS::reload() {
    if (isReloading || selectedFireMode == 0 || MainControl::gameMode != 1) return;
    if (AmmoTotal() == 0) {
        showOutOfAmmo(true);
        return;
    }
    // an unlimited count (-1) compares as a small number, so it never counts as full
    const int a = Ammo();
    const int spent = isChambered && isShot ? 1 : 0;
    bool refuse = false;
    bool lockRule = true;  // the locked-bolt and no-extra-chamber rule below
    if (boltMode) {
        refuse = (extraBulletChamber && isChambered && a + spent > magazine) || (!isChambered && a == magazine);
    } else if (openBolt) {
        lockRule = false;
        if (!extraBulletChamber) refuse = a >= magazine;
        else refuse = (a > magazine && isLocked) || (a == magazine && !isChambered);
    } else {
        refuse = (extraBulletChamber && a > magazine && isChambered) || (a == magazine && !isChambered);
    }
    if (!refuse && lockRule) refuse = (isLocked && a >= magazine) || (!extraBulletChamber && a >= magazine);
    if (refuse) return;

    isActive = false;
    isBolting = false;
    callAutoReload = false;
    isReloading = true;
    breakReload = false;
    timeLastReload = now();
    if (underArsenal() && !gameLoading()) WeaponControl::current->setData();
    startRoutine(reloadWeapon());
}

void WeaponFPS::restartReload() {
    if (!isReloading) return;
    isReloading = false;
    reload();
    // a reload restored from the arsenal may have moved its rounds already and be refused now:
    // the weapon it lowered comes back up instead of staying down
    if (!isReloading) isActive = true;
}

bool WeaponFPS::reloadKeyHeld() const {
    return input().getKeyDown(Inputs::R) || (SettingsControl::android && InputAndroid::Reload);
}

// ---- the reload routine -------------------------------------------------------------------------

Routine WeaponFPS::reloadWeapon() {
    if (!ConsoleMsg::isShowingMsg()) ConsoleMsg::ShowMsg(StringDataBase::GetString(51), 0, waitAnimReload ? 0.5f : reloadTime);
    updateAllAmmoVisible();
    if (cycleBeforeReload && !isLocked) cycleBolt();
    if (AudioSource* s = audioSource.get()) s->pitch = 1;

    const bool selfCycle = autoCycleMode || reloadAutoCycle;
    if (lockBolt || Ammo() != 0 || boltMode || openBolt) {
        if ((Ammo() == 0 || reloadAutoCycle) && selfCycle && (boltMode || lockBolt || openBolt) && !isLocked) setLocked(true);
        if (!waitAnimReload) {
            playClip(reloadSnd, 1);
            co_await wait(reloadTime);
        }
    } else if (!waitAnimReload) {
        playClip(reloadSnd, 1);
        co_await wait(reloadTime);
        // an empty closed bolt without a bolt catch is charged by hand after the magazine goes in
        if (selfCycle && !isLocked && boltSnd) {
            playClip(boltSnd, 1);
            co_await wait(std::max(0.0f, boltSnd->length() - 0.5f));
        }
    }

    transfer();

    if (singleAction && doubleAction) {
        setHammer(false);
        isChambered = true;
    } else if (singleAction) {
        if (selfCycle) setHammer(true);
    } else if (doubleAction) {
        setHammer(false);
        isChambered = true;
    }

    if (waitAnimReload) {
        startReload();
        while (waitReloading) {
            co_await nextFrame();
            if (reloadKeyHeld() && since(timeLastReload) > 0.1) breakReload = true;
        }
    }
    reloadCycles = 0;
    breakReload = false;

    isActive = true;
    if (Ammo() != 0) setLight(true, !isOn);
    refreshHud();
    if (TargetCount* tc = TargetCount::currentTargetCount) tc->resetPointsReload();
    co_await nextFrame();

    if (reloadAutoChamber && Ammo() != 0) isChambered = true;
    if (isLocked) {
        if (openBolt || (!selfCycle && allowLockBolt)) {
            isChambered = false;  // the bolt stays back until the player releases it
        } else {
            resetAnimation();
            co_await wait(0.5f);
            setLocked(false);
            co_await wait(0.1f);
            isChambered = Ammo() != 0;
            if (Ammo() != 0) isShot = false;
        }
    } else if (selfCycle && Ammo() != 0) {
        isChambered = true;
        isShot = false;
    }
    if (reloadToSlot && Ammo() != 0 && (autoCycleMode || reloadAutoCycle || autoCycleRockets)) {
        isChambered = true;
        isShot = false;
        isHammer = true;
    }

    isReloading = false;
    isBolting = false;
    fistAmmoMsg = true;
    // both displays: a magazine display cleared for the reload would otherwise stay empty until the next shot
    updateAllAmmoVisible();
    if (underArsenal() && !gameLoading()) WeaponControl::current->setData();
}

void WeaponFPS::transfer() {
    if (reloadToSlot && !waitAnimReload) reloadRocket();
    const int a = Ammo();
    if (a == -1) return;
    const int total = AmmoTotal();
    if (total == 0) return;
    // one more round fits beside a full magazine when a live round already sits in the chamber
    bool chamberBonus;
    if (boltMode) chamberBonus = extraBulletChamber && !isLocked && a > 0 && isChambered && !isShot;
    else chamberBonus = extraBulletChamber && (!isLocked || openBolt) && a > 0 && (isChambered || openBolt);
    const int capacity = magazine + (chamberBonus ? 1 : 0);
    // never more than the magazine and chamber hold, never fewer than are already in
    int n = std::max(0, capacity - a);
    if (total != -1) n = std::min(n, total);
    setAmmo(a + n);
    if (total != -1) setAmmoTotal(total - n);
    reloadCycles = n;
}

void WeaponFPS::startReload() {
    bindAnimator();
    // without an animator that knows "Reload" nothing would ever end the wait
    if (!animator || !animator->runtime() || pReload_ < 0) return;
    waitReloading = true;
    animBool(pReload_, true);
}

void WeaponFPS::endReload() {
    animBool(pReload_, false);
    waitReloading = false;
}

void WeaponFPS::endCycle() {
    reloadCycles -= 1;
    if (breakReload) {
        // the rounds not yet inserted go back to the reserve
        setAmmo(Ammo() - reloadCycles);
        if (AmmoTotal() != -1) setAmmoTotal(AmmoTotal() + reloadCycles);
        reloadCycles = 0;
        timeLastReload = now();
        refreshHud();
    }
    if (reloadCycles <= 0) {
        reloadCycles = 0;
        animBool(pReload_, false);
        waitReloading = false;
        timeLastReload = now();
    }
}

void WeaponFPS::reloadRocket() {
    if (!reloadToSlot) return;
    if (slot && rocketPreFab && !currentMissile) {
        // in the slot, not at the world origin the plain parented form would leave it at
        Transform& s = *slot;
        if (GameObject* g = world().instantiate(rocketPreFab, s.position(), s.rotation(), &s))
            currentMissile = g->getComponent<Missile>();
    }
    if (MissileLauncher* l = missileLauncher.get(); l && currentMissile) {
        l->isActive = true;
        l->currentMissile = currentMissile;
    }
}

// ---- bolt key and bolt cycling ------------------------------------------------------------------

void WeaponFPS::boltKey() {
    Input& in = input();
    const bool touch = SettingsControl::android;
    const bool press = in.getKeyDown(Inputs::Space) || (touch && InputAndroid::Bolt && !InputAndroid::Bolt_Last);
    const bool release = in.getKeyUp(Inputs::Space) || (touch && !InputAndroid::Bolt && InputAndroid::Bolt_Last);
    if (press) {
        InputAndroid::Bolt_Last = true;
        if (useHandle) handleUpdate(true);
        boltPressActed_ = false;
        if (!isInvoking("endCycleBolt")) cycleBolt();
    }
    if (!release) return;
    InputAndroid::Bolt_Last = false;
    if (useHandle) handleUpdate(false);
    if (allowLockBolt && (in.getKey(Inputs::F) || (touch && InputAndroid::Switch) || openBolt)) {
        // the bolt stays back: the cycle is left unfinished
        playClip(selectSnd, 1);
        if (useHandle && lockHandle && !openBolt) handleUpdate(true);
        return;
    }
    if (!allowLockBolt && openBolt) return;
    // a press that did nothing (a cycle left unfinished by holding the bolt back) is not completed
    // by its release: the weapon must be lowered first
    if (!boltPressActed_ || isInvoking("endCycleBolt")) return;
    if (since(lastTimeBolt) < static_cast<double>(boltTime)) invoke("endCycleBolt", boltTime);
    else endCycleBolt();
}

void WeaponFPS::dumpRound() {
    const int a = Ammo();
    if (a != 0 && a != -1) setAmmo(a - 1);
    if (AmmoTotal() != -1) setAmmoTotal(AmmoTotal() + 1);
    refreshHud();
    isChambered = false;
    ejectAmmo();
}

void WeaponFPS::cycleBolt() {
    if (!allowCycle || (!openBolt && isBolting)) return;
    boltPressActed_ = true;
    lastTimeBolt = now();
    const bool triggerHeld = isTriggerDown || input().getKey(Inputs::mouseLeft) || (SettingsControl::android && InputAndroid::Fire);
    if (openBolt) {
        if (isLocked) {
            if (!triggerHeld) return;
            // released onto a round with the trigger held
            if (Ammo() != 0) {
                Log::info("NEGLIGENT DISCHARGE!!!!");
                shoot();
            } else {
                setLocked(false);
            }
            return;
        }
        if (triggerHeld) return;
        setLocked(true);
        if (isChambered && allowDumpCycle) dumpRound();
        return;
    }
    if (doubleAction) {
        setHammer(!isHammer);
        return;
    }
    isBolting = true;
    if (isLocked) {
        endCycleBolt();  // the key releases a locked bolt
        return;
    }
    setLocked(true);
    if (isChambered && allowDumpCycle) {
        if (isShot) {
            isShot = false;
            isChambered = false;
            ejectCapsule();
        } else {
            dumpRound();
        }
        refreshHud();
    } else {
        isShot = false;
    }
}

void WeaponFPS::endCycleBolt() {
    if (!allowCycle) return;
    cancelInvoke("endCycleBolt");
    if (isLocked) setLocked(false);
    if (!openBolt) isChambered = Ammo() != 0;
    isBolting = false;
    if (useHandle) handleUpdate(false);
    updateAllAmmoVisible();
    arsenalSetData();
}

void WeaponFPS::readyBolt() {
    if (boltMode) isBolting = false;
}

void WeaponFPS::playBolt() { playClip(boltSnd, 1); }

// ---- casings and visible rounds -----------------------------------------------------------------

void WeaponFPS::createCasing(const Template& casing) {
    Transform* e = extractor.get();
    if (!e || !casing) return;
    world().instantiate(casing, e->position(), e->rotation());
}

void WeaponFPS::ejectCapsule() {
    createCasing(capsule);
    updateAllAmmoVisible();
}

void WeaponFPS::ejectAmmo() {
    createCasing(capsuleFull);
    updateAllAmmoVisible();
}

void WeaponFPS::updateAllAmmoVisible() {
    updateAmmoVisibleMag();
    if (ammoVisible.get() != ammoVisibleMag.get()) updateAmmoVisible();
}

void WeaponFPS::updateAmmoVisible() {
    if (AmmoVisible* v = ammoVisible.get()) v->updateAmmo();
}

void WeaponFPS::updateAmmoVisibleMag() {
    if (AmmoVisible* v = ammoVisibleMag.get()) v->updateAmmo();
}

}  // namespace tarvex
