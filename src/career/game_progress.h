#pragma once
// The career: the player's money and the best rating of every drill (the career record), recording
// of drill results, unlocking of the next level, world ratings, achievements and the score board,
// advert rewards, and the switching of the menu canvases (level, weapons, inspection, results).
// Static operations do nothing without a live career component.
//
// Career table [world][level][slot]: worlds 1 to 5; level 0 holds the world rating in slot 0, drills
// are levels 1 and up and always use slot 0. Negative is locked, 0 unlocked without a rating, a
// positive value the best rating so far (0 to 5). Nothing that is not finite is ever stored.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "save/game_progress_data.h"

namespace tarvex {

class AudioClip;
class Canvas;
class Text;
class Lev_Current;
class ResultsPanel;
struct WeaponSaveData;

class GameProgress : public Component {
public:
    /// The scene's values for a new career record (its table always starts from the defaults).
    struct InitialRecord {
        int version = 1;
        int money = 100;
        static void describe(StructInfo<InitialRecord>& s) {
            s.field("version", &InitialRecord::version).field("money", &InitialRecord::money);
        }
    };

    static inline GameProgress* current = nullptr;
    static inline bool isVisible = false;              ///< one of the menu canvases is shown
    static inline bool cursorPreviousResults = false;  ///< the cursor was locked when the results opened

    bool dontDestroy = true;       ///< keep the career across scene loads
    bool enableAtStart = false;    ///< show the menu canvases when created
    bool autoSave = false;         ///< quick-save when the level screen opens after a drill started
    bool useAchievements = false;  ///< check achievements after each recorded result
    bool useScoreBoard = false;    ///< post the money to the score board after each recorded result
    float minRating = 1;           ///< rating that unlocks the next level
    int worldIndex = 0, levelIndex = 0, scoreIndex = 0;  ///< address of the last drill
    float value = 0;               ///< last recorded rating
    int winMoney = 0;              ///< money of the last recorded result
    int moneyLevel = 0;            ///< money level shown by the argument-less ShowResults
    int rewardValue = 100;         ///< coins per advert reward
    std::shared_ptr<AudioClip> rewardSnd;  ///< reward and cheat sound
    bool unlockAllLevels = false;  ///< unlock every level of worlds 1 to 5 when created and on restart
    bool debugProgress = false;    ///< fill the table with random ratings when created
    Ref<Canvas> levelCanvas, weaponsCanvas, inspectCanvas, resultsCanvas;
    std::vector<Ref<Text>> moneyTxt;           ///< every place that shows the money
    std::vector<Ref<Lev_Current>> lev_Currents;  ///< the world panels; the first five are the five worlds
    Ref<ResultsPanel> resultsPanel;            ///< content of the results screen
    InitialRecord initialRecord;               ///< scene data "gameProgressData": version and money
    GameProgressData gameProgressData;         ///< the career record
    bool weaponsFromLevels_ = false;  ///< the weapons list was opened over the level screen
    int currentCanvas = 0;         ///< screen to reopen: 1 level, 2 weapons, 3 inspection (0 behaves as 1)
    int lastCanvas = 0;            ///< screen shown before the current one
    int moneyDefault = 100;        ///< starting money, taken from the record when created
    int versionDefault = 1;        ///< record version of a new career, taken when created
    bool callSaveOnLevelScreen = false;  ///< a drill has started since the last level-screen save

    // ---- static operations
    static void SetIndex(int world, int level, int score);
    /// Records a result at the current address (see saveIndexData).
    static void SaveIndexData(float scoreValue, int addMoney);
    static void SaveIndexData(int world, int level, int score, float scoreValue, int addMoney, bool overwrite);
    static void ShowResults(int worldIndex, int levelIndex, float score, int money, int levelMoney, float maxScore);
    /// The results of the last address: rating from the table, winMoney, moneyLevel, maximum 5.
    static void ShowResults();
    static void CloseResults(bool changeGameMode);
    static void SetScreen(bool active);
    static void LevelScreen(bool active);
    static void WeaponScreen(bool active);
    static void InspectScreen(bool active);
    static void DisableScreen();
    static void ToogleScreen();
    /// Escape on the career menu; true when it acted.
    static bool EscScreen();
    /// A level screen is there to open (it belongs to the level-selection scenes).
    static bool HasLevelScreen();
    /// Whether the results screen takes the Escape: its canvas is shown and its buttons are ready.
    static bool EscResults();
    static void UpdateGUI();
    /// Starts a new career.
    static void Restart();

    // ---- instance operations
    void setIndex(int world, int level, int score);
    /// Stores the address, adds `addMoney`, and stores `scoreValue` when `overwrite` or better than
    /// the stored one (then unlocks the next level at minRating and recomputes the world rating);
    /// achievements and score board follow. A rating that is not finite counts as 0.
    void saveIndexData(int world, int level, int score, float scoreValue, int addMoney, bool overwrite);
    void showResults(int worldIndex, int levelIndex, float score, int money, int levelMoney, float maxScore);
    void closeResults(bool changeGameMode);
    /// Unlocks [w][l + 1][0] when it is locked and l + 1 is in the table.
    void unlockNextLevel(int worldIndex, int levelIndex);
    /// Recomputes the world rating of every panel (-1), or of the panel of that world.
    void updateWorlsdRating(int indexWorld);
    /// Names of the achievements the record satisfies now.
    std::vector<std::string> achievementsEarned() const;
    /// Unlocks every achievement the record satisfies.
    void checkAchievements();
    /// Advert reward: rewardValue coins, the reward message, sound and money texts.
    void giveReward();
    void giveMoney(int coins);
    /// Brings an older record up to the current version (after a save or load copied the record);
    /// `savedGPD` is the record in the save and `savedWSD` the arsenal's saved state (both may be null).
    void updateVersion(GameProgressData* savedGPD, const WeaponSaveData* savedWSD);
    void restart();
    void updateGUI();
    // buttons
    void hoverSnd();
    void clickSnd();
    void effectSnd();
    void setScreen(bool active);
    void levelScreen(bool active);
    void weaponScreen(bool active);
    void inspectScreen(bool active);
    void disableScreen();
    /// The back button: inspection to weapons, weapons to levels (or closed without a level screen).
    void backScreen();
    // development fills
    void fillDebugProgress();
    void fillMaxProgress();
    void unlockAll();
    void debugGiveMoney() { giveMoney(10000); }
    void recomputeAllRatings() { updateWorlsdRating(-1); }

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<GameProgress>& c);

private:
    void applySetScreen(bool active);
    void applyLevelScreen(bool active);
    void applyWeaponScreen(bool active);
    void applyInspectScreen(bool active);
    void applyAnyScreen(int which, bool active);
};

}  // namespace tarvex
