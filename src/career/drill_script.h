#pragma once
// The drill runner of a lane: places the player, checks weapon and ammunition, shows the start
// messages, lets the lane's counter run the shooting, then turns the counter's figures into a rating
// (0 to 5) and money and records them in the career. Started by the named message "triggerScript" or
// when enabled; the drill started last is `current`. Static operations do nothing while no drill is current.
//
// Game modes of a run: 2 while starting and showing the start messages, 1 while shooting, 2 at the
// end and while the final messages show, then 0 on the results screen (or 1 without it).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class AudioClip;
class TargetCarrier;
class TargetCount;
class TargetHit;
class WeaponFPS;

class DrillScript : public Component {
public:
    static inline DrillScript* current = nullptr;

    bool runOnEnable = true;          ///< start the drill when enabled
    bool callResults = true;          ///< show the results screen at the end; otherwise back to free play
    bool reloadSceneOnReset = false;  ///< a restart reloads the whole scene
    bool autoSave = false;            ///< quick-save after the result was recorded
    int world = 0, level = 0;         ///< address of this drill in the career table
    std::vector<int> moneyArray{0, 50, 100, 150};  ///< money paid for money levels 0 to 3
    int minAmmo = -1;                 ///< ammunition needed to start; -k means k full magazines
    bool lockPlayer = true;           ///< lock the player's movement during the drill
    Ref<Transform> lookTo;            ///< point the player is turned towards at the start
    float speedLookTo = 0.075f;
    Ref<TargetCount> targetCount;     ///< the lane's counter, made the current one at the start
    bool enableTCAM = true;           ///< show the target camera view during and after the drill
    Ref<GameObject> targetCAM;        ///< the target camera view object
    bool clearHoles = false;          ///< remove all bullet holes at the start
    float precisionWeight = 1;        ///< weight of precision against points in the combined rating
    bool useWind = false;
    float windVel = 0;                ///< m/s
    Vec3 windDir;
    bool useTargetCarrier = false;    ///< the lane has a target carrier
    Ref<TargetCarrier> targetCarrier; ///< the carrier
    int carrierIndex = 1;             ///< carrier position at the start
    int resultsCarrierIndex = -1;     ///< carrier position after the end; negative leaves it
    bool useTargetHit = false;        ///< the drill also ends when every watched hit zone is hit
    int resetPlates = 0;              ///< plate resets allowed before the all-hit condition ends the drill
    std::shared_ptr<AudioClip> resetSnd;  ///< played when the plates are reset
    /// Plates raised again when every watched zone was hit and resets remain (told "resetPlate").
    std::vector<Ref<Component>> targetPlates;
    std::vector<Ref<TargetHit>> targetHits;  ///< hit zones watched by the all-hit condition
    int currentResetPlates = 0;       ///< plate resets left in this run
    bool isCheckingTargetHits = false;  ///< guard of the all-hit check; stays set once it ended the drill
    bool goToIndex = false;           ///< next: load (nextWorld, nextLevel, nextEnterPoint)
    int nextWorld = -1, nextLevel = -1, nextEnterPoint = -1;
    bool openLevelScreen = false;     ///< next: the career's level screen
    bool goToRootLevel = false;       ///< next: back to the level selection
    bool unlockExtra = false;         ///< a good result unlocks the extra levels
    float extraMinScore = 2.5f;
    std::vector<int> extraWL;         ///< extra levels, each world × 100 + level
    bool showMsg = true;
    int byStringDataBase = 0;
    bool typeMode = false;
    int narrator = 0;
    bool multiNarrator = true;
    std::vector<std::string> startMsgs{"+01Get Ready.../Pista Quente..."};
    std::vector<std::string> finalMsgs{"+01Drill finished.../Exercício finalizado..."};
    bool isRunning = false;           ///< the drill routine is active
    bool isShooting = false;          ///< the shooting phase is active
    float score = 0;                  ///< rating of the last run
    int money = 0;                    ///< money of the last run
    int moneyLevel = 0;               ///< money level (0 to 3) of the last run
    int n = 0;                        ///< evaluations of the all-hit check (a full check every 60th)
    bool firstTime = true;            ///< the start messages are still due

    /// Starts or restarts the drill (never two runs at once).
    void triggerScript();
    /// Restarts the drill (or reloads the scene when the drill asks so).
    void restartDrill();
    /// Refills the plate resets of the current drill.
    static void ResetValues();
    /// A running drill has `counter` as its counter and has not recorded its result yet: an ended
    /// counter must keep its figures until then.
    static bool TakingResultFrom(const TargetCount& counter);
    /// The results screen's next action.
    void clickNext();
    void unlockAllExtraLevel();
    /// Unlocks that level when the career has it locked.
    void unlockExtraLevel(int worldIndex, int levelIndex);
    /// Rating of the current counter's figures (5 without a counter; 0 when the maximum is 0 or the
    /// figures give no finite number). Not clamped to 0..5.
    float calculateScore() const;
    /// Money for a rating; sets moneyLevel (0 below 2.5, 1 from 2.5, 2 from 3.5, 3 from 4.5; a rating
    /// that is not a number pays 0 at level 0).
    int getMoneyFromScore(float value);
    /// The all-hit check (a full scan every 60th evaluation); true when it ends the drill.
    bool checkTargetHits();
    /// With useTargetHit: clears the hit flag of every watched zone.
    void resetTargetHits();
    /// Fills targetPlates and targetHits with the plates and hit zones below this object,
    /// inactive ones included.
    void getAllTargetHitsContext();

    /// The developer chord that ends a run as perfect: Delete held, F10 and F11 pressed together.
    static bool devChord(const class Input& in);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(ClassInfo<DrillScript>& c);

private:
    Routine RunDrill();
    WeaponFPS* currentWeapon() const;
    bool weaponHasAmmo(const WeaponFPS& weapon) const;
    void applyTargetCam();
    void lockPlayerMove(bool lock);
    void giveWind(bool on, float vel, Vec3 dir);
};

}  // namespace tarvex
