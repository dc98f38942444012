#pragma once
// The shot and score counter of a lane: shots fired while it is the current counter, the points its
// hit zones book, precision, the end of the drill (shot count, magazine, countdown) and the final
// score message. Static operations act on the current counter only and do nothing without one.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "targets/shot_card.h"

namespace tarvex {

class TargetCount : public Component {
public:
    /// The one current counter, or null.
    static inline TargetCount* currentTargetCount = nullptr;

    std::vector<Ref<Component>> targetPlates;  ///< plates of this lane (told "initPlate" / "disablePlate")
    Ref<GameObject> targetPlateBroadCast;      ///< root whose descendants hear the plate messages
    Ref<Component> resetRb;                    ///< bodies restored on reset (told "resetAll")
    int shotsFired = 0;                ///< shots fired while current and active
    float points = 0;                  ///< score: the sum, or the precision percentage in percentageMode
    float rawPoints = 0;               ///< sum of booked points
    float maxPointRef = 100;           ///< best attainable score of the drill
    float maxUnitaryPointRef = 5;      ///< best points of a single shot
    bool allowNegativePoints = false;  ///< percentageMode: a negative sum gives a negative percentage
    int fixedShots = 0;                ///< the drill ends after this many shots; ≤ 0 no limit
    bool useMagazine = true;           ///< reset: fixedShots = magazine × magMultiplier
    int magMultiplier = 1;             ///< magazines per drill
    bool updateMaxRef = true;          ///< reset: maxPointRef = maxUnitaryPointRef × fixedShots
    bool useTimer = false;             ///< the drill runs against the HUD countdown
    float timerTime = 10;              ///< s, countdown length
    bool doStartSnd = true;            ///< the HUD plays its start sound when the countdown starts
    bool doEndSnd = true;              ///< the HUD plays its end sound when the countdown ends
    bool isTimerRunning = false;       ///< this counter's countdown runs
    bool active = true;                ///< counting; false once the drill ended
    bool percentageMode = false;       ///< the score is a precision percentage
    bool bothMode = false;             ///< with percentageMode: show the sum and the precision
    bool percentageShowOnly = false;   ///< with bothMode: the drill score uses the sum only
    bool useWepGUI = true;             ///< report to the weapon HUD
    bool countActiveOnly = true;       ///< zones score only while this is the current counter
    bool clearHits = true;             ///< reset clears the lane's impact marks
    bool resetOnReload = true;         ///< a completed reload resets the drill
    bool allowReloadCases = false;     ///< a reload in the middle of an active drill keeps it
    bool reloadSceneOnReset = false;   ///< reset reloads the scene instead
    bool showMsg = true;               ///< show the final score message
    bool showHit = true;               ///< zones may show their hit messages
    bool showMiss = true;              ///< show "Miss!" on misses
    int finalMsgIndex = 86;            ///< string id of the final score caption
    int precisionMsgIndex = 87;        ///< string id of the precision caption
    float msgTime = 10;                ///< s, display time of the final message

    // Bookings since program start (diagnostics for the run report).
    static inline long long bookingsWithPoints = 0;     ///< addPoints with a non-zero value
    static inline long long bookingsWithoutPoints = 0;  ///< addPoints with 0 (misses)

    /// One shot fired (the weapon calls it for every shot); counted by an active current counter.
    static void AddShot();
    /// A miss: `addPoints(0, ignoreMissMsg)` on an active current counter.
    static void AddMiss(bool ignoreMissMsg);
    /// `resetPoints(autoWieldUp)` on the current counter.
    static void ResetTarget(bool autoWieldUp);
    /// `finish()` on the current counter.
    static void Finish();

    /// Becomes the current counter; the HUD shows its points.
    void setCurrentTarget();
    /// Stops the countdown, ends counting and gives up being current.
    void clearCurrentTarget();
    /// Re-arms the drill; `autoWieldUp` raises a lowered weapon.
    void resetPoints(bool autoWieldUp);
    /// The reset rule applied after every completed reload; an ended counter whose drill has not
    /// taken the result yet is kept.
    void resetPointsReload();
    /// Books a hit of `point` points, or a miss when it is 0; ends a fixed-shot drill once the
    /// last shot's booking arrived.
    void addPoints(float point, bool ignoreMissMsg);
    /// Ends the drill: plates down, final message after 0.5 s.
    void finish();
    /// The final score (and precision) message.
    void showFinalScore();
    /// Tells the lane's impact marks to return to the pool ("disableHitHole").
    void clearTargetHits();
    void contextAddMiss() { AddMiss(false); }
    void finishContext() { finish(); }
    void resetPointsContext() { resetPoints(true); }

    /// Average points per shot fired as a percentage of maxUnitaryPointRef, at most 100; 0 when no
    /// shot was fired or the reference is not positive; 0 for a negative sum unless allowed.
    float precision() const;
    /// The drill ended by its shot count, the countdown or finish() (not by clearCurrentTarget).
    bool finished() const { return finished_; }
    /// Bookings of this counter since its last reset, with and without points.
    long long hitsBooked() const { return hitsBooked_; }
    long long missesBooked() const { return missesBooked_; }

    /// The card of the drill under way (started by the reset, ended with the drill).
    const ShotCard& shotCard() const { return card_; }
    /// The card of the last drill that ended, kept until the next one ends.
    const ShotCard& lastShotCard() const { return lastCard_; }
    /// The next booking of this frame is a hole at (x, y) cm from the aim point of its target.
    void noteImpact(float xCm, float yCm, const std::string& zone, float range);
    /// The printed face of this drill's holes (the first one noted is kept).
    void noteFace(ShotCard::Face face) { card_.noteFace(std::move(face)); }
    /// The drill's name in the shot history: scene name / counter object's name.
    std::string drillName() const;

    void onDestroy() override;
    static void describe(ClassInfo<TargetCount>& c);

private:
    Routine timerRoutine();
    void endDrill();       // inactive, plates down, final message: shared by finish and the countdown
    void disablePlates();
    bool isCurrentWithHud() const;

    bool finished_ = false;
    ShotCard card_, lastCard_;
    long long hitsBooked_ = 0;
    long long missesBooked_ = 0;
};

}  // namespace tarvex
