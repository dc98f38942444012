/*
 * Runs one drill from its start checks to its recorded result as a single routine, RunDrill, which
 * triggerScript starts after stopping whatever this component was still running. The routine
 * leaves the counting to TargetCount::currentTargetCount and polls it until it is gone or
 * inactive; calculateScore and getMoneyFromScore then turn its figures into what GameProgress
 * saves and shows. The career index must be set before saving, because the short SaveIndexData
 * reads it back from GameProgress. isRunning, isShooting and the wind given to the weapon
 * controller outlive a stopped routine, so triggerScript and onDisable reset what the routine
 * could no longer reset itself.
 */
#include "career/drill_script.h"

// Index: registration · operations · rating and money · all-hit check · the run · life cycle.

#include <cmath>
#include <sstream>

#include "ballistics/bullet_hole_pool.h"
#include "career/enable_game_progress.h"
#include "career/game_progress.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "player/player_fps.h"
#include "save/save_game_control.h"
#include "shell/level_control.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "shell/snd_control.h"
#include "targets/target_carrier.h"
#include "targets/target_count.h"
#include "targets/target_hit.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"
#include "weapons/wep_gui.h"

namespace tarvex {

TARVEX_COMPONENT(DrillScript);

namespace {
constexpr int kStringNoWeapon = 59;
constexpr int kStringNoAmmo = 58;
constexpr int kSoundRefusal = 5;
// The run loop calls checkTargetHits once per pass and a pass takes at least three frames, so a
// scan comes every 180 frames or more, about three seconds at 60 frames per second.
constexpr int kFullCheckEvery = 60;

// One raised flag is enough to hold a drill back; RunDrill polls this each frame before it touches
// the player or the career index.
bool busy() {
    return MainControl::isLoading || MainControl::isNavigating || MainControl::isLoadingGame || MainControl::isSavingGame;
}
bool consoleQuiet() { return !ConsoleMsg::isShowingMsg(); }
}  // namespace

// The quoted names are the keys used by scene data and named calls, so they must stay as they are
// when a member is renamed. Run state such as score, n and firstTime is left out.
void DrillScript::describe(ClassInfo<DrillScript>& c) {
    c.field("runOnEnable", &DrillScript::runOnEnable).field("callResults", &DrillScript::callResults)
        .field("reloadSceneOnReset", &DrillScript::reloadSceneOnReset).field("autoSave", &DrillScript::autoSave)
        .field("world", &DrillScript::world).field("level", &DrillScript::level)
        .field("moneyArray", &DrillScript::moneyArray).field("minAmmo", &DrillScript::minAmmo)
        .field("lockPlayer", &DrillScript::lockPlayer).field("lookTo", &DrillScript::lookTo)
        .field("speedLookTo", &DrillScript::speedLookTo).field("targetCount", &DrillScript::targetCount)
        .field("enableTCAM", &DrillScript::enableTCAM).field("targetCAM", &DrillScript::targetCAM)
        .field("useTargetCarrier", &DrillScript::useTargetCarrier).field("targetCarrier", &DrillScript::targetCarrier)
        .field("carrierIndex", &DrillScript::carrierIndex).field("resultsCarrierIndex", &DrillScript::resultsCarrierIndex)
        .field("clearHoles", &DrillScript::clearHoles).field("precisionWeight", &DrillScript::precisionWeight)
        .field("useWind", &DrillScript::useWind).field("windVel", &DrillScript::windVel)
        .field("windDir", &DrillScript::windDir).field("useTargetHit", &DrillScript::useTargetHit)
        .field("resetPlates", &DrillScript::resetPlates).field("resetSnd", &DrillScript::resetSnd)
        .field("targetPlates", &DrillScript::targetPlates).field("targetHits", &DrillScript::targetHits)
        .field("goToIndex", &DrillScript::goToIndex).field("nextWorld", &DrillScript::nextWorld)
        .field("nextLevel", &DrillScript::nextLevel).field("nextEnterPoint", &DrillScript::nextEnterPoint)
        .field("openLevelScreen", &DrillScript::openLevelScreen).field("goToRootLevel", &DrillScript::goToRootLevel)
        .field("unlockExtra", &DrillScript::unlockExtra).field("extraMinScore", &DrillScript::extraMinScore)
        .field("extraWL", &DrillScript::extraWL).field("showMsg", &DrillScript::showMsg)
        .field("byStringDataBase", &DrillScript::byStringDataBase).field("typeMode", &DrillScript::typeMode)
        .field("narrator", &DrillScript::narrator).field("multiNarrator", &DrillScript::multiNarrator)
        .field("startMsgs", &DrillScript::startMsgs).field("finalMsgs", &DrillScript::finalMsgs)
        .method("triggerScript", &DrillScript::triggerScript).method("restartDrill", &DrillScript::restartDrill)
        .method("clickNext", &DrillScript::clickNext).method("unlockAllExtraLevel", &DrillScript::unlockAllExtraLevel)
        .method("getAllTargetHitsContext", &DrillScript::getAllTargetHitsContext);
}

// ---- operations ---------------------------------------------------------------------------------

void DrillScript::triggerScript() {
    // A run still waiting at a co_await would otherwise carry on beside the new one. It never
    // reaches its own last lines once stopped, which is why the flags are cleared by hand below.
    stopAllRoutines();
    current = this;
    isRunning = false;
    isShooting = false;
    // A run that ended through the all-hit check leaves this guard set, and checkTargetHits would
    // refuse to work while it is.
    isCheckingTargetHits = false;
    currentResetPlates = resetPlates;
    startRoutine(RunDrill());
}

void DrillScript::restartDrill() {
    currentResetPlates = resetPlates;
    // The running routine is stopped before the load so that it cannot go on acting on a scene
    // being replaced. triggerScript is not called on this path; with runOnEnable set, the reloaded
    // component starts the drill from onEnable.
    if (reloadSceneOnReset) {
        stopAllRoutines();
        SceneControl::LoadScene(Component::world().activeScene(), -1, -1, -1, ScreenFadeMode::Default, LoadingMode::HideLoading);
        return;
    }
    triggerScript();
}

void DrillScript::ResetValues() {
    // Only the allowance is refilled: hit flags and the evaluation count n stay as they are.
    if (current) current->currentResetPlates = current->resetPlates;
}

bool DrillScript::TakingResultFrom(const TargetCount& counter) {
    const DrillScript* d = current;
    // Either match will do, since calculateScore reads the global counter while targetCount may
    // not have been made current yet during the start steps. isRunning drops only on the last line
    // of RunDrill, after the figures were used.
    return d && d->isRunning && (d->targetCount.get() == &counter || TargetCount::currentTargetCount == &counter);
}

void DrillScript::clickNext() {
    // The first flag set wins, in the order level address, level screen, level selection. With
    // none set, the player simply gets the lane back: camera view off, movement free, mode 1.
    if (goToIndex) {
        if (!LevelControl::current)
            Log::warn("DrillScript: no level registry to load level " + std::to_string(nextWorld) + "," +
                      std::to_string(nextLevel));
        LevelControl::LoadLevel(nextWorld, nextLevel, nextEnterPoint, true);
        return;
    }
    if (openLevelScreen) {
        GameProgress::LevelScreen(true);
        return;
    }
    if (goToRootLevel) {
        if (MainControl::current) MainControl::current->openSelectLevel();
        return;
    }
    if (GameObject* cam = targetCAM.get()) cam->setActive(false);
    lockPlayerMove(false);
    MainControl::GameMode(1);
}

void DrillScript::unlockAllExtraLevel() {
    // 305 is split into world 3, level 5. A negative code yields a negative part, which
    // unlockExtraLevel rejects.
    for (int code : extraWL) unlockExtraLevel(code / 100, code % 100);
}

void DrillScript::unlockExtraLevel(int worldIndex, int levelIndex) {
    GameProgress* gp = GameProgress::current;
    // The table has 100 worlds of 100 levels, so anything outside must be turned away before the
    // access below.
    if (!gp || worldIndex < 0 || worldIndex >= 100 || levelIndex < 0 || levelIndex >= 100) return;
    float& v = gp->gameProgressData.worldLevelScore.at(worldIndex, levelIndex, 0);
    // A negative cell means locked and 0 means open but unrated; a rating already earned is not
    // touched.
    if (v < 0) v = 0;
}

// ---- rating and money ---------------------------------------------------------------------------

float DrillScript::calculateScore() const {
    const TargetCount* tc = TargetCount::currentTargetCount;
    if (!tc) return 5;
    // a zero maximum gives 0 rather than a division by zero
    auto ratio = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    float r;
    // Plain points: 80 points of a maximum of 100 give 80 × 5 / 100 = 4.
    if (!tc->percentageMode) {
        r = ratio(tc->points * 5, tc->maxPointRef);
    } else if (!tc->bothMode) {
        // Here points is already a percentage, so no maximum is needed: 80 gives 4.
        r = tc->points * 5 / 100;
    } else if (tc->percentageShowOnly) {
        // The percentage is for display only, so the rating comes from the raw points: 90 of 100
        // give 4.5.
        r = ratio(tc->rawPoints, tc->maxPointRef) * 5;
    } else {
        // Combined rating: a is the share of raw points reached and b the percentage as a share,
        // and precisionWeight sets how much b counts.
        float a = ratio(tc->rawPoints, tc->maxPointRef);
        float b = tc->points / 100;
        float w = precisionWeight;
        // Weight 1 is a formula of its own, the plain product: a = 0.9 and b = 0.8 give 3.6. Other
        // weights take a weighted geometric mean: with w = 2, 0.9 × 0.64 = 0.576, its cube root is
        // about 0.832, and the rating about 4.16. Weight 0 leaves a alone.
        if (w == 1) r = a * 5 * b;
        else r = std::pow(a * std::pow(b, w), 1 / (w + 1)) * 5;
    }
    // pow returns NaN for a negative base with a fractional exponent, and a NaN would fail the
    // comparisons made on the score later.
    return std::isfinite(r) ? r : 0.0f;
}

int DrillScript::getMoneyFromScore(float value) {
    // moneyLevel is set even when moneyArray is too short for it; the pay is then 0.
    auto pay = [&](int lvl) {
        moneyLevel = lvl;
        return lvl < static_cast<int>(moneyArray.size()) ? moneyArray[static_cast<size_t>(lvl)] : 0;
    };
    // Comparisons with NaN are false, so without this test NaN would fall through to the highest
    // pay.
    if (std::isnan(value)) {
        moneyLevel = 0;
        return 0;
    }
    // With the default money array 3.4 gives level 1 and 50, while 3.5 gives level 2 and 100.
    // Ratings below 0 or above 5 land in the outer levels.
    if (value < 2.5f) return pay(0);
    if (value < 3.5f) return pay(1);
    if (value < 4.5f) return pay(2);
    return pay(3);
}

// ---- all-hit check ------------------------------------------------------------------------------

bool DrillScript::checkTargetHits() {
    if (!useTargetHit || isCheckingTargetHits) return false;
    isCheckingTargetHits = true;
    ++n;
    // Calls 1 to 59 only count, and the 60th scans. triggerScript does not clear n, so the first
    // scan of a restarted drill can come sooner.
    if (n < kFullCheckEvery) {
        isCheckingTargetHits = false;
        return false;
    }
    n = 0;
    // every watched zone hit (an empty list counts as all hit); a missing zone, one not hit or
    // one with hits still to take stops the scan
    for (const Ref<TargetHit>& ref : targetHits) {
        const TargetHit* zone = ref.get();
        if (!zone || !zone->isHit || zone->disableOnHits > 0) {
            isCheckingTargetHits = false;
            return false;
        }
    }
    if (currentResetPlates == 0) return true;  // the guard stays set: this check ended the drill
    // With resetPlates = 2 the plates are raised after the first and second full clearing, and the
    // third ends the drill.
    --currentResetPlates;
    // isHit is not cleared here. Unless the answer to "resetPlate" clears it, the next scan finds
    // all zones hit again and uses up another reset.
    for (const Ref<Component>& plate : targetPlates)
        if (Component* p = plate.get()) p->call("resetPlate");
    if (resetSnd) SndControl::PlaySnd(resetSnd, 1);
    isCheckingTargetHits = false;
    return false;
}

void DrillScript::resetTargetHits() {
    if (!useTargetHit) return;
    for (const Ref<TargetHit>& ref : targetHits)
        if (TargetHit* zone = ref.get()) zone->isHit = false;
}

void DrillScript::getAllTargetHitsContext() {
    // Emptying both lists first keeps a repeated call from entering the same plates and zones
    // twice.
    targetPlates.clear();
    targetHits.clear();
    std::vector<Component*> all;
    gameObject().getComponentsInChildren(all, true);
    for (Component* c : all) {
        // plates are found by their class name, so the runner needs no plate declarations
        if (c->typeName() == "TargetPlate") targetPlates.emplace_back(c);
        else if (auto* zone = dynamic_cast<TargetHit*>(c)) targetHits.emplace_back(zone);
    }
}

// ---- the run ------------------------------------------------------------------------------------

WeaponFPS* DrillScript::currentWeapon() const {
    return WeaponControl::current ? WeaponControl::current->currentWeapon.get() : nullptr;
}

bool DrillScript::weaponHasAmmo(const WeaponFPS& weapon) const {
    // the held weapon's rounds and reserve against minAmmo (negative: that many full magazines)
    int rounds = weapon.Ammo();
    int reserve = weapon.AmmoTotal();
    // A negative count stands for unlimited ammunition, so the weapon passes whatever minAmmo
    // asks.
    if (rounds < 0 || reserve < 0) return true;
    // minAmmo -2 with a magazine of 15 asks for 30 rounds, which 10 loaded and 20 in reserve just
    // meet. The wide type keeps product and sum from overflowing.
    long long need = minAmmo < 0 ? static_cast<long long>(-minAmmo) * weapon.magazine : minAmmo;
    return static_cast<long long>(rounds) + reserve >= need;
}

void DrillScript::applyTargetCam() {
    if (GameObject* cam = targetCAM.get()) cam->setActive(enableTCAM);
    if (WepGUI::instance) WepGUI::instance->showTargetView(enableTCAM);
}

void DrillScript::lockPlayerMove(bool lock) {
    // the first-person controller answers "lockPlayerMove" once it has movement
    if (PlayerFPS* p = PlayerFPS::selectedPlayer) p->call("lockPlayerMove", Value(lock));
}

void DrillScript::giveWind(bool on, float vel, Vec3 dir) {
    // The wind is stored in the weapon controller and outlasts the run. RunDrill therefore calls
    // this with useWind off too, which clears an earlier lane's wind, and onDisable takes it back.
    if (WeaponControl* wc = WeaponControl::current) {
        wc->windVel = vel;
        wc->windDir = dir;
        wc->useWind = on;
    }
}

bool DrillScript::devChord(const Input& in) {
    return in.getKey(KeyCode::Delete) && in.getKeyDown(KeyCode::F10) && in.getKeyDown(KeyCode::F11);
}

Routine DrillScript::RunDrill() {
    // 1. wait for loads, navigation and saves to finish
    co_await nextFrame();
    while (busy()) co_await nextFrame();

    // 2. hold the player
    isRunning = true;
    isShooting = false;
    // Mode 2 is set before the checks and messages, and only step 9 goes to mode 1.
    MainControl::GameMode(2);
    if (lockPlayer) lockPlayerMove(true);
    score = 0;
    money = 0;
    // This also zeroes the last value and money in GameProgress, so an earlier result cannot be
    // taken for this one.
    GameProgress::SetIndex(world, level, 0);
    // Arms one quick-save for the next opening of the level screen, where applyAnyScreen clears
    // the flag again.
    if (GameProgress::current) GameProgress::current->callSaveOnLevelScreen = true;

    // 3. face the lane
    if (const Transform* t = lookTo.get()) PlayerFPS::LookTo(t, speedLookTo);
    if (clearHoles) BulletHolePool::ClearPool(false, false);

    // 4. weapon and ammunition
    if (WeaponFPS* wep = currentWeapon(); !wep || !weaponHasAmmo(*wep)) {
        SndControl::PlaySnd(kSoundRefusal, 1);
        ConsoleMsg::ShowMsg(StringDataBase::GetString(wep ? kStringNoAmmo : kStringNoWeapon), 1, 0, false, false);
        // The menu would replace the scene, so the player gets to read the refusal first.
        co_await until(consoleQuiet);
        // Must be set before the menu opens, because EnableGameProgress reads it there when it is
        // enabled.
        EnableGameProgress::overrideToWeapons = true;
        // nothing runs any more: the weapon's restart key must not restart a refused drill
        isRunning = false;
        if (MainControl::current) MainControl::current->openSelectLevel();
        co_return;
    }

    // 5. the target to its distance
    if (TargetCarrier* c = targetCarrier.get(); c && useTargetCarrier) c->setIndex(carrierIndex, true, true);

    // 6. this lane's wind
    giveWind(useWind, windVel, windDir);

    // 7. start messages, once per enabling
    if (firstTime) {
        // Cleared before the wait, so a restart while the messages still show does not queue them
        // again; onDisable makes them due once more.
        firstTime = false;
        ConsoleMsg::ShowMsgList(startMsgs, showMsg, typeMode, MessageOptions{byStringDataBase, multiNarrator, narrator, false});
        co_await until(consoleQuiet);
    }

    // 8. wield and arm the counter
    if (WeaponFPS* wep = currentWeapon()) wep->setActive(true, true);
    if (TargetCount* tc = targetCount.get()) {
        // If the named call reports no success, the static pointer is set directly. A drill
        // without its own counter works with whichever one is already current.
        if (!tc->call("setCurrentTarget")) TargetCount::currentTargetCount = tc;
    }
    // The reset names no counter, so it has to follow the choice of the current one above.
    TargetCount::ResetTarget(true);
    currentResetPlates = resetPlates;

    // 9. shooting
    co_await wait(0.25f);
    // Done after the short wait, so that zones hit while the lane was being prepared do not count
    // for this run.
    resetTargetHits();
    MainControl::GameMode(1);
    isShooting = true;
    applyTargetCam();
    co_await nextFrame();
    isCheckingTargetHits = false;

    // 10. run until the counter ends the drill
    bool perfect = false;
    for (;;) {
        // A missing counter also counts as ended: such a drill leaves the loop at once, and
        // calculateScore gives it 5.
        auto ended = [] { return !TargetCount::currentTargetCount || !TargetCount::currentTargetCount->active; };
        if (ended()) break;
        // a reload after the last shot must not hide the end: the end is read before, during and
        // after the wait
        for (WeaponFPS* w = currentWeapon(); w && w->isReloading && !ended(); w = currentWeapon()) co_await nextFrame();
        if (ended()) break;
        if (useTargetHit && !isCheckingTargetHits && checkTargetHits()) {
            MainControl::GameMode(2);
            // The loop is not left here: Finish lets the counter close, and the next pass sees it
            // through ended(). The guard left set by checkTargetHits prevents a second Finish.
            TargetCount::Finish();
        }
        co_await nextFrame();
        co_await nextFrame();
        if (devChord(input())) {
            perfect = true;
            break;
        }
        co_await nextFrame();
    }

    if (!perfect) {
        // 11. end of shooting
        MainControl::GameMode(2);
        isShooting = false;
        if (PlayerFPS* p = PlayerFPS::selectedPlayer) p->isAiming = false;
        if (WeaponFPS* wep = currentWeapon()) wep->cancelInvoke();
        applyTargetCam();
        if (TargetCarrier* c = targetCarrier.get(); c && useTargetCarrier && resultsCarrierIndex >= 0)
            c->setIndex(resultsCarrierIndex, true, true);
        co_await wait(2.5f);
        // Messages shown during shooting have to clear before the final ones start.
        co_await until(consoleQuiet);

        // 12. final messages, rating and money
        ConsoleMsg::ShowMsgList(finalMsgs, showMsg, typeMode, MessageOptions{byStringDataBase, multiNarrator, narrator, false});
        // Set again because the index is shared and other code may have moved it during the run;
        // SaveIndexData below writes to whatever it holds.
        GameProgress::SetIndex(world, level, 0);
        score = calculateScore();
        // Also sets moneyLevel, which the results screen gets at the end.
        money = getMoneyFromScore(score);
    } else {
        // a perfect run by the developer chord: no messages, no rating from the counter
        score = 5;
        money = 0;
        isShooting = false;
    }

    // 13.-14. record
    if (unlockExtra && score >= extraMinScore) unlockAllExtraLevel();
    // Comes after the extra unlocks and before the quick-save, so the save holds both.
    GameProgress::SaveIndexData(score, money);

    // 15.-16.
    if (autoSave) SaveGameControl::SaveGame("Quick");
    if (WeaponControl* wc = WeaponControl::current) {
        int i = wc->currentIndex;
        if (i >= 0 && i < static_cast<int>(wc->weaponsString.size())) {
            const std::string& name = wc->weaponsString[static_cast<size_t>(i)];
            // A weapon name that is empty or only white space gives no report line.
            if (name.find_first_not_of(" \t\r\n") != std::string::npos) {
                std::ostringstream line;
                line << "Drill: " << world << "," << level << " Score: " << score << " Wep: " << name;
                // the analytics reporter takes this line over when it exists
                Log::info(line.str());
            }
        }
    }

    // 17.-18. results
    co_await until(consoleQuiet);
    GameProgress* gp = GameProgress::current;
    // The canvas is tested here because showResults returns before changing the game mode when
    // there is none, which would leave the player in mode 2.
    if (callResults && gp && gp->resultsCanvas.get()) {
        GameProgress::ShowResults(world, level, score, money, moneyLevel, 5);
    } else {
        // without a results screen to show, the player is returned to free play rather than left waiting
        MainControl::GameMode(1);
        lockPlayerMove(false);
        if (GameObject* cam = targetCAM.get()) cam->setActive(false);
    }
    // Comes last: from here on TakingResultFrom lets go of the counter's figures.
    isRunning = false;
}

// ---- life cycle ---------------------------------------------------------------------------------

void DrillScript::onEnable() {
    if (runOnEnable) triggerScript();
}

void DrillScript::onDisable() {
    // Disabling can cut the run at any co_await, so its flags and the wind are taken back here.
    stopAllRoutines();
    if (current == this) current = nullptr;
    isRunning = false;
    isShooting = false;
    giveWind(false, 0, Vec3{});
    firstTime = true;
}

void DrillScript::onDestroy() {
    // current is a plain pointer and would dangle if it still named this object.
    if (current == this) current = nullptr;
}

}  // namespace tarvex
