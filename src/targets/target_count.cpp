/*
 * Runs a lane's drill from reset to final message, keeping the running score and a shot card side
 * by side. resetPoints opens the drill, AddShot and addPoints feed it, and endDrill closes it
 * after the fixed number of shots, on the timer or on request. The static calls act on
 * currentTargetCount, so setCurrentTarget has to come before them. A shot must be counted before
 * its booking, because the precision and the shot limit read shotsFired. For a hole, noteImpact
 * must come before addPoints in the same frame, or the card records a miss.
 */
#include "targets/target_count.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "career/drill_script.h"
#include "platform/core/world.h"
#include "shell/scene_control.h"
#include "targets/target_cam.h"
#include "targets/shot_history.h"
#include "targets/target_hud.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(TargetCount);

namespace {

constexpr int kMissMsgId = 56;

/// Whole number text, as the final message shows its numbers.
std::string wholeText(float v) {
    // Rounds to a whole number, so 89.6 gives "90"; text longer than the buffer is cut.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
}

}  // namespace

void TargetCount::describe(ClassInfo<TargetCount>& c) {
    c.field("targetPlates", &TargetCount::targetPlates).field("targetPlateBroadCast", &TargetCount::targetPlateBroadCast)
     .field("resetRb", &TargetCount::resetRb).field("shotsFired", &TargetCount::shotsFired)
     .field("points", &TargetCount::points).field("rawPoints", &TargetCount::rawPoints)
     .field("maxPointRef", &TargetCount::maxPointRef).field("maxUnitaryPointRef", &TargetCount::maxUnitaryPointRef)
     .field("allowNegativePoints", &TargetCount::allowNegativePoints).field("fixedShots", &TargetCount::fixedShots)
     .field("useMagazine", &TargetCount::useMagazine).field("magMultiplier", &TargetCount::magMultiplier)
     .field("updateMaxRef", &TargetCount::updateMaxRef).field("useTimer", &TargetCount::useTimer)
     .field("timerTime", &TargetCount::timerTime).field("doStartSnd", &TargetCount::doStartSnd)
     .field("doEndSnd", &TargetCount::doEndSnd).field("isTimerRunning", &TargetCount::isTimerRunning)
     .field("active", &TargetCount::active).field("percentageMode", &TargetCount::percentageMode)
     .field("bothMode", &TargetCount::bothMode).field("percentageShowOnly", &TargetCount::percentageShowOnly)
     .field("useWepGUI", &TargetCount::useWepGUI).field("countActiveOnly", &TargetCount::countActiveOnly)
     .field("clearHits", &TargetCount::clearHits).field("resetOnReload", &TargetCount::resetOnReload)
     .field("allowReloadCases", &TargetCount::allowReloadCases)
     .field("reloadSceneOnReset", &TargetCount::reloadSceneOnReset).field("showMsg", &TargetCount::showMsg)
     .field("showHit", &TargetCount::showHit).field("showMiss", &TargetCount::showMiss)
     .field("finalMsgIndex", &TargetCount::finalMsgIndex).field("precisionMsgIndex", &TargetCount::precisionMsgIndex)
     .field("msgTime", &TargetCount::msgTime);
    c.method("setCurrentTarget", &TargetCount::setCurrentTarget)
     .method("clearCurrentTarget", &TargetCount::clearCurrentTarget)
     .method("resetPoints", &TargetCount::resetPoints).method("resetPointsReload", &TargetCount::resetPointsReload)
     .method("finish", &TargetCount::finish).method("showFinalScore", &TargetCount::showFinalScore)
     .method("clearTargetHits", &TargetCount::clearTargetHits).method("contextAddMiss", &TargetCount::contextAddMiss)
     .method("finishContext", &TargetCount::finishContext)
     .method("resetPointsContext", &TargetCount::resetPointsContext);
}

// ---- static operations -----------------------------------------------------------------------------

void TargetCount::AddShot() {
    // Shots outside a running drill change neither the count nor the card.
    if (TargetCount* t = currentTargetCount; t && t->active) {
        ++t->shotsFired;
        t->card_.shotFired(t->now());
    }
}

void TargetCount::AddMiss(bool ignoreMissMsg) {
    // A miss is a booking of zero points, so it too can complete a drill with a fixed number of
    // shots.
    if (TargetCount* t = currentTargetCount; t && t->active) t->addPoints(0, ignoreMissMsg);
}

void TargetCount::ResetTarget(bool autoWieldUp) {
    if (TargetCount* t = currentTargetCount) t->resetPoints(autoWieldUp);
}

void TargetCount::Finish() {
    if (TargetCount* t = currentTargetCount) t->finish();
}

// ---- current counter -------------------------------------------------------------------------------

bool TargetCount::isCurrentWithHud() const {
    return useWepGUI && currentTargetCount == this && TargetHud::current;
}

void TargetCount::setCurrentTarget() {
    currentTargetCount = this;
    if (TargetHud* hud = TargetHud::current; hud && useWepGUI) {
        hud->pointsTarget(points, false);
        hud->showFinal(!active);
    }
}

void TargetCount::clearCurrentTarget() {
    // Stopping the timer routine first keeps it from reaching endDrill. Leaving the lane this way
    // writes no card and asks for no final message.
    stopAllRoutines();
    TargetHud* hud = TargetHud::current;
    if (hud) hud->pauseTimer(false);
    active = false;
    if (useTimer) {
        isTimerRunning = false;
        if (hud) hud->showTimer(false);
    }
    if (currentTargetCount == this) currentTargetCount = nullptr;
}

void TargetCount::onDestroy() {
    // The static pointer does not own the counter and would dangle after this object is gone.
    if (currentTargetCount == this) currentTargetCount = nullptr;
}

// ---- booking ---------------------------------------------------------------------------------------

float TargetCount::precision() const {
    // a reference of 0 (or less) has no meaningful ratio: the precision is 0, never inf or NaN
    if (shotsFired < 1 || !(maxUnitaryPointRef > 0)) return 0;
    if (rawPoints < 0 && !allowNegativePoints) return 0;
    // With 45 raw points, 10 per shot at best and 5 shots, this is 45 / 10 * 100 / 5 = 90. A sum
    // of 60 would give 120 and is capped at 100. There is no lower cap, so allowed negative points
    // give a negative precision.
    return std::min(rawPoints / maxUnitaryPointRef * 100.0f / static_cast<float>(shotsFired), 100.0f);
}

void TargetCount::noteImpact(float xCm, float yCm, const std::string& zone, float range) {
    // The frame number ties this hole to the booking that follows; addPoints passes the same
    // counter to the card.
    card_.noteImpact(time().frameCount(), xCm, yCm, zone, range);
}

// This name goes into the saved card and is what a history lookup compares, so renaming the scene
// or the object separates the drill from its earlier cards.
std::string TargetCount::drillName() const { return world().activeSceneName() + "/" + gameObject().name; }

void TargetCount::addPoints(float point, bool ignoreMissMsg) {
    card_.booking(time().frameCount(), point);
    rawPoints += point;
    if (point != 0) {
        // A negative value counts as a hit as well, since the test is for non-zero. resetPoints
        // zeroes hitsBooked_ and missesBooked_ but leaves the two bookings counters running across
        // drills.
        ++hitsBooked_;
        ++bookingsWithPoints;
    } else {
        ++missesBooked_;
        ++bookingsWithoutPoints;
    }
    // Once a shot is counted, percentage mode recomputes `points` from rawPoints, which holds the
    // sum; adding the percentages up would be meaningless.
    if (percentageMode && shotsFired >= 1) points = precision();
    else points += point;

    if (isCurrentWithHud()) {
        TargetHud* hud = TargetHud::current;
        if (!percentageMode) hud->pointsTarget(points, false);
        else if (bothMode) hud->pointsTarget(rawPoints, false);
        else hud->pointsTarget(points, true);
    }
    if (point == 0 && showMiss && !ignoreMissMsg && !ConsoleMsg::isShowingMsg())
        ConsoleMsg::ShowMsg(StringDataBase::GetString(kMissMsgId), 0, 1, false, false);
    // The limit is tested at the booking, not when the shot is counted, so with fixedShots 5 the
    // fifth shot still gets its points before the drill ends. Zero means no limit.
    if (fixedShots > 0 && shotsFired >= fixedShots) finish();
}

// ---- ending ----------------------------------------------------------------------------------------

void TargetCount::disablePlates() {
    for (const Ref<Component>& p : targetPlates)
        if (p) p->call("disablePlate");
    if (GameObject* root = targetPlateBroadCast.get()) root->broadcastMessage("disablePlate");
}

void TargetCount::endDrill() {
    // Clearing this flag also tells timerRoutine to take down the HUD timer when it next looks.
    isTimerRunning = false;
    active = false;
    finished_ = true;
    // A repeated finish finds the card finished and does not append it a second time.
    if (card_.started() && !card_.finished()) {
        card_.finish();
        // The final message comes with a delay and reads this copy, so a new drill starting in
        // between does not empty its table.
        lastCard_ = card_;
        ShotHistory::Append(card_.json(drillName()));
    }
    disablePlates();
    if (showMsg) invoke("showFinalScore", 0.5f);
}

void TargetCount::finish() { endDrill(); }

void TargetCount::showFinalScore() {
    // The stored totals themselves are raised to zero, not just the text, so a negative sum is
    // gone after this call.
    points = std::max(points, 0.0f);
    rawPoints = std::max(rawPoints, 0.0f);
    if (TargetHud* hud = TargetHud::current; hud && useWepGUI) hud->showFinal(true);
    const std::string caption = StringDataBase::GetString(finalMsgIndex);
    std::string text;
    if (!percentageMode) {
        text = caption + wholeText(points);
    } else if (bothMode) {
        text = caption + wholeText(rawPoints) + "\n" + StringDataBase::GetString(precisionMsgIndex) + wholeText(points) + "%";
    } else {
        text = caption + wholeText(points) + "%";
    }
    // A drill without shots gets the score text and no table.
    if (!lastCard_.shotTimes().empty()) {
        ShotCard::Captions words;
        auto word = [](std::string& w, int id) {
            // A text the database lacks leaves the English default in place.
            if (std::string s = StringDataBase::GetString(id); !s.empty()) w = std::move(s);
        };
        word(words.header, 340);
        word(words.group, 341);
        word(words.meanRadius, 342);
        word(words.extremeSpread, 343);
        word(words.firstShot, 344);
        word(words.hitFactor, 345);
        word(words.miss, 346);
        word(words.hit, 347);
        word(words.at, 348);
        text += "\n\n" + lastCard_.table(words);
    }
    ConsoleMsg::ShowMsg(text, 0, msgTime, false, false);
}

// ---- reset -----------------------------------------------------------------------------------------

void TargetCount::clearTargetHits() { gameObject().broadcastMessage("disableHitHole"); }

void TargetCount::resetPoints(bool autoWieldUp) {
    if (reloadSceneOnReset) {
        // The scene load replaces the reset: this path returns with the counters and the card
        // untouched.
        SceneControl::LoadScene(world().activeScene(), -1, -1, -1, ScreenFadeMode::Fade, LoadingMode::HideLoading);
        return;
    }
    rawPoints = 0;
    shotsFired = 0;
    points = 0;
    active = true;
    finished_ = false;
    hitsBooked_ = 0;
    missesBooked_ = 0;
    // The card's times count from this moment, with or without a timer; AddShot reads the same
    // clock.
    card_.begin(now());

    WeaponControl* arsenal = WeaponControl::current;
    // The plates, the hit reset and the timer depend on a current weapon. Without one, the
    // counters, card and HUD are still reset.
    if (WeaponFPS* weapon = arsenal ? arsenal->currentWeapon.get() : nullptr) {
        // A magazine of 10 with a multiplier of 2 gives 20 shots, and at 10 points per shot the
        // next line makes maxPointRef 200. The shot count must be set first because that product
        // uses it.
        if (useMagazine) fixedShots = weapon->magazine * magMultiplier;
        if (updateMaxRef) maxPointRef = maxUnitaryPointRef * static_cast<float>(fixedShots);
        if (autoWieldUp && !weapon->isActive && !weapon->isReloading) weapon->setActive(true, false);
        for (const Ref<Component>& p : targetPlates)
            if (p) p->call("initPlate");
        if (GameObject* root = targetPlateBroadCast.get()) root->broadcastMessage("initPlate");
        gameObject().broadcastMessage("resetHit");
        if (Component* rb = resetRb.get()) rb->call("resetAll");
        if (useTimer) {
            // Ends the countdown of an earlier drill, so that two timer routines never watch the
            // same flag.
            stopAllRoutines();
            isTimerRunning = false;
            if (gameObject().activeInHierarchy()) startRoutine(timerRoutine());
        }
    }
    if (isCurrentWithHud()) {
        TargetHud::current->pointsTarget(0, false);
        TargetHud::current->showFinal(false);
        if (TargetCAM::current) TargetHud::current->showTargetView(true);
        DrillScript::ResetValues();
    }
    if (clearHits) clearTargetHits();
}

void TargetCount::resetPointsReload() {
    // an ended drill keeps its figures until its runner has taken the result
    if (finished_ && DrillScript::TakingResultFrom(*this)) return;
    // A drill with shots left survives a reload: 4 of 10 fired returns here, 10 of 10 goes on.
    // With fixedShots 0 this test never holds.
    if (active && resetOnReload && allowReloadCases && shotsFired < fixedShots) return;
    // A reload in the last 1.5 seconds of the countdown must not restart the drill.
    if (useTimer && TargetHud::current && TargetHud::current->hudTimeLeft() <= 1.5f) return;
    if (resetOnReload) resetPoints(true);
}

Routine TargetCount::timerRoutine() {
    TargetHud* hud = TargetHud::current;
    // The HUD keeps the countdown, so without one this routine sets no time limit.
    if (!hud) co_return;
    hud->setTimer(timerTime, true, doStartSnd);
    hud->showTimer(true);
    isTimerRunning = true;
    for (;;) {
        co_await nextFrame();
        // The HUD may have gone or changed during the wait, so the pointer is fetched again after
        // each frame.
        hud = TargetHud::current;
        // the countdown ran out (or the HUD went away) while this counter was still counting
        if (isTimerRunning && (!hud || !hud->hudTimerRunning())) endDrill();
        // Reached when endDrill ran just above, or when finish was called between frames; either
        // way the same pass takes down the timer.
        if (!isTimerRunning) {
            if (hud) {
                hud->pauseTimer(doEndSnd);
                hud->showTimer(false);
            }
            co_await nextFrame();
            co_return;
        }
    }
}

}  // namespace tarvex
