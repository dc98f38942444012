// The trigger, the fire decision, dry fire, the shot and the burst of WeaponFPS.
#include "missiles/missile.h"
#include "missiles/missile_launcher.h"
#include "platform/anim/animator_component.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "player/input_android.h"
#include "player/inputs.h"
#include "player/player_fps.h"
#include "targets/target_count.h"
#include "text/settings_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/wep_gui.h"

namespace tarvex {

// Turns trigger input into shots in two stages. triggerInput reads the mouse or touch flag and
// leaves a request in callShoot, by rules that differ for open bolt, double action and closed
// bolts with or without allowDA. fireDecision then drops that request or acts on it after testing
// the shot interval, the rounds, the bolt and the hammer, and hands over to dryFire, shoot or the
// burstShoot routine. The stages share isTriggerDown, isDisconected, firstShot, isHammer and
// isChambered, so a change to one of these in one method shifts what the others allow.
void WeaponFPS::triggerInput() {
    const Input& in = input();
    const bool touch = SettingsControl::android;
    // On touch one flag serves as both press and hold, so the isTriggerDown tests below are what
    // turn a resting finger into a single press.
    const bool pressed = touch ? InputAndroid::Fire : in.getKeyDown(Inputs::mouseLeft);
    const bool held = touch ? InputAndroid::Fire : in.getKey(Inputs::mouseLeft);
    auto common = [&] {
        if (pressed && !isTriggerDown) setTrigger(true);
        else if (!held && isTriggerDown) setTrigger(false);
    };

    if (openBolt) {
        isShot = false;
        isHammer = isLocked;  // the held-back bolt is the cocked state
        if (isLocked && extraBulletChamber && Ammo() != 0) isChambered = true;
        common();
        if (isTriggerDown) {
            if (!isDisconected) callShoot = true;
            // the bolt key held while the trigger is pulled eases the bolt forward without firing
            if (isLocked && (in.getKey(Inputs::Space) || InputAndroid::Bolt)) {
                // Withdraws the request made just above, so fireDecision sees no shot while the
                // bolt goes forward.
                callShoot = false;
                if (Ammo() != 0) isChambered = true;
                setLocked(false);
            }
        } else {
            callShoot = false;
        }
    } else if (doubleAction) {
        // With the hammer down, the press cocks and the release fires. With it cocked, the press
        // fires and fireDecision drops the hammer, so the release finds isHammer false and asks
        // for no second shot.
        if (pressed && !isTriggerDown) {
            setTrigger(true);
            if (isHammer) {
                callShoot = true;  // cocked by hand: fires on the press
            } else {
                setHammer(true);
                callShoot = false;
            }
        } else if (!held && isTriggerDown) {
            setTrigger(false);
            callShoot = isHammer;  // the cocked hammer falls on release
        } else {
            callShoot = false;
        }
    } else if (!allowDA) {
        common();
        // The request is renewed on each pass while the trigger is held, which gives fire mode 3
        // its repeat; modes 1 and 2 stop it by setting isDisconected.
        callShoot = isTriggerDown && !isDisconected;
    } else {
        if (pressed && !isTriggerDown) {
            setTrigger(true);
            const bool fresh = firstShot && !isDisconected;
            if (!isHammer) {
                if (fresh) setHammer(true);
                callShoot = false;
            } else {
                callShoot = fresh;
            }
        } else if (held || !isTriggerDown) {
            // A held trigger withdraws the request here, so one press asks for at most one shot on
            // the press and one on the release.
            callShoot = false;
            if (!isTriggerDown) isDisconected = false;
        } else {
            // released with the trigger down
            callShoot = isHammer && !isDisconected;
            setTrigger(false);
            // A requested shot means isDisconected was already false, so just the release without
            // a shot has to clear it.
            if (!callShoot) isDisconected = false;
        }
    }
}

void WeaponFPS::fireDecision() {
    const double interval = shotInterval();
    // A request that comes too early is dropped, not queued; a trigger still held may ask again on
    // the next pass.
    if (!callShoot || !(since(timeLastShot) >= interval)) {
        callShoot = false;
        bindAnimator();
        // The animator leaves its shooting state only after ten intervals without a shot: at 0.1 s
        // per shot, one second after the last.
        if (!isShooting && animator && pShooting_ >= 0 && animator->getBool(pShooting_) && since(timeLastShot) >= 10 * interval)
            animBool(pShooting_, false);
        return;
    }
    const int a = Ammo();
    // A closed bolt needs a live round in the chamber, so a spent case counts as no round even
    // with a full magazine. An open bolt looks at the count alone.
    const bool noRound = a == 0 || (!openBolt && (!isChambered || isShot));
    if (noRound) {
        if (selectedFireMode != 0) dryFire();
        return;
    }
    const bool boltReady = openBolt ? isLocked : (!isBolting && !isLocked);
    if (!(a > 0 || a == -1) || autoBurstMode || !boltReady) return;
    if (!isHammer) return;

    if (doubleAction) {
        callShoot = false;
        // The hammer drops before the shot, so the coming release cannot fire again.
        setHammer(false);
        if (!delayShot) shoot();
        else if (!isInvoking("shoot")) delayedShotStep();
        return;
    }
    switch (selectedFireMode) {
        // callShoot and isDisconected stay untouched here, so a held trigger keeps firing at the
        // pace of the interval test.
        case 3:
            if (!delayShot) shoot();
            else if (!isInvoking("shoot") && isTriggerDown) delayedShotStep();
            break;
        case 2:
            callShoot = false;
            isDisconected = true;
            InputAndroid::sendInput(InputAndroid::KeyButton::Fire, false);
            // isBursting keeps a second routine from running beside an unfinished burst.
            if (!isBursting) startRoutine(burstShoot());
            break;
        case 1:
            if (delayShot && isInvoking("shoot")) break;
            callShoot = false;
            isDisconected = true;
            InputAndroid::sendInput(InputAndroid::KeyButton::Fire, false);
            if (delayShot) delayedShotStep();
            else shoot();
            break;
        default:
            break;
    }
}

void WeaponFPS::delayedShotStep() {
    // The delay applies to the first shot alone; once shoot() has cleared firstShot, further shots
    // go out at once.
    if (!firstShot) {
        shoot();
        return;
    }
    animateShot();
    // timeLastShot does not change until shoot() runs, so during the delay the isInvoking tests,
    // not the interval, hold back another shot.
    invoke("shoot", delayTime);
}

void WeaponFPS::dryFire() {
    callShoot = false;
    const int a = Ammo();
    // a pull made with the disconnector reset that has not fired yet
    const bool fresh = firstShot && !isDisconected;
    auto click = [&] {
        playClip(emptySnd, 1);
        if (a == 0) showOutOfAmmo(false);
    };
    if (openBolt) {
        // With lockBolt, a bolt caught after the last round stays back while that same pull is
        // held, because shoot() has cleared firstShot.
        if (isLocked && (!lockBolt || fresh)) {
            setLocked(false);
            isHammer = false;
            click();
        }
        if (!(autoReload && a == 0)) return;
        // The first empty call only arms callAutoReload; a later one passes on to the reload test
        // at the end.
        if (!callAutoReload) {
            callAutoReload = true;
            return;
        }
    } else if (doubleAction) {
        if (!isHammer) return;
        setHammer(false);
        if (!callAutoReload) {
            click();
            if (autoReload && fresh && a == 0) callAutoReload = true;
            return;
        }
    } else if (isHammer && !isLocked) {
        setHammer(false);  // the hammer falls on the empty chamber
        isDisconected = true;
        click();
        if (!(autoReload && allowDA && a == 0)) return;
        if (!callAutoReload) {
            callAutoReload = true;
            return;
        }
    } else {
        isDisconected = true;
        // There is no return here, so with autoReload a fresh pull on an empty weapon arms and
        // starts the reload in the same call.
        if (autoReload && fresh && a == 0) callAutoReload = true;
        else if (a == 0) showOutOfAmmo(false);
    }
    // fresh was taken before isDisconected was set above, so the pull that set it can still start
    // the reload.
    if (autoReload && callAutoReload && fresh) reload();
}

void WeaponFPS::shoot() {
    isShooting = true;
    // rate of this shot; a draw at or below zero keeps the authored rate so the gate never divides by it
    float r = 0;
    // A positive rpmVar spreads both ways, a negative one only slows: with rpmFire 600, a value of
    // 50 gives 550 to 650 and -50 gives 550 to 600.
    if (rpmVar > 0) r = Random::range(-rpmVar, rpmVar);
    else if (rpmVar < 0) r = Random::range(rpmVar, 0.0f);
    rpmCurrent = rpmFire + r;
    if (rpmCurrent <= 0) rpmCurrent = rpmFire;
    timeLastShot = now();

    int a = Ammo();
    // Zero stays zero, so a delayed shot that finds the weapon empty cannot bring the count to -1,
    // which means unlimited.
    if (a != 0 && a != -1) setAmmo(a - 1);
    a = Ammo();
    if (a == 0 && !boltMode) isChambered = false;
    TargetCount::AddShot();
    if (WepGUI* g = WepGUI::instance) g->ammo();
    // For a delayed first shot delayedShotStep or burstShoot has already started the animation.
    // The test must come before firstShot is cleared.
    if ((!delayShot || !firstShot) && !boltMode) animateShot();
    firstShot = false;
    if (lockBolt && a == 0) setLocked(true);
    if (boltMode) {
        setHammer(false);
        if (autoCycleMode && a != 0) {
            // isBolting makes fireDecision refuse further shots until readyBolt or endCycleBolt
            // clears it.
            isBolting = true;
            isHammer = true;  // cocked silently by the cycling bolt
            animBool(pHammer_, true);
            animateShot();
        } else {
            isChambered = true;
            isShot = true;  // the spent case stays in the chamber
            isBolting = false;
        }
    } else if (a == 0) {
        isChambered = false;
    }
    if (openBolt) {
        isChambered = false;
        isShot = false;
    }
    playClip(shotSnd, drawPitch());

    // Without allowShoot the round is still spent and the sound still plays; the projectile,
    // launch, automatic reload, recoil and casing are left out.
    if (allowShoot) {
        Transform* m = muzzle.get();
        if (projectile) {
            Transform& from = m ? *m : transform();
            world().instantiate(projectile, from.position(), from.rotation());
            if (m) m->gameObject().setActive(true);
        }
        if (sendLaunchToSlot) {
            if (Missile* missile = currentMissile.get()) {
                missile->launch();
                // Both references are dropped because reloadRocket puts a new missile in the slot
                // only when currentMissile is empty.
                currentMissile = nullptr;
                if (MissileLauncher* l = missileLauncher.get()) {
                    l->currentMissile = nullptr;
                    l->isActive = false;
                }
                if (m) m->gameObject().setActive(true);
            }
            // An unlimited count also reloads here, since the launch has emptied the slot whatever
            // the count says.
            if (autoReload && autoReloadTime >= 0 && (a == 0 || a == -1)) invoke("reload", autoReloadTime);
        } else if (autoReload && autoReloadTime >= 0 && a == 0) {
            invoke("reload", autoReloadTime);
        }
        // recoil kick; its recovery is part of the weapon motion
        const float c = playerFPS && playerFPS->isCrouching ? recoilCrouchFactor : 1.0f;
        Vec3 rot{Random::range(recoilRotMin.x, recoilRotMax.x), Random::range(recoilRotMin.y, recoilRotMax.y),
                 Random::range(recoilRotMin.z, recoilRotMax.z)};
        // Kicks multiply onto what is left of earlier ones, so quick shots add up until
        // fixedUpdate has worn them down.
        recoilAngular = recoilAngular * Quat::euler(rot * (recoilRotA * c));
        Vec3 pos{Random::range(recoilMin.x, recoilMax.x), Random::range(recoilMin.y, recoilMax.y),
                 Random::range(recoilMin.z, recoilMax.z)};
        recoil += pos * recoilA;
        // In bolt mode the case stays in the chamber until cycleBolt throws it out.
        if (!boltMode && extractor && capsule) {
            createCasing(capsule);
            isShot = false;
        }
        updateAllAmmoVisible();
    }
    isShooting = false;
}

Routine WeaponFPS::burstShoot() {
    isBursting = true;
    // The limit is a float, so 2.5 gives three shots just as 3 does. Lowering the weapon, as
    // reload() does, ends the burst before its next shot.
    for (int i = 0; static_cast<float>(i) < burstLenght && isActive; ++i) {
        if (Ammo() == 0) {
            isChambered = false;
            if (lockBolt) {
                setLocked(true);
            } else if (singleAction && isHammer) {
                setHammer(false);
                showOutOfAmmo(false);
                playClip(emptySnd, 1);
            }
            break;
        }
        if (delayShot && firstShot) {
            animateShot();
            co_await wait(delayTime);
            shoot();
        } else {
            shoot();
        }
        while (since(timeLastShot) <= shotInterval() && Ammo() != 0) co_await nextFrame();
    }
    isBursting = false;
    co_await nextFrame();
}

}  // namespace tarvex
