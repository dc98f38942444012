#pragma once
// The save controller: keeps the live save record (the save-system asset's), copies the game's state
// into it and back (career, arsenal, scene position, saveable objects), writes it to a slot file with
// a screenshot, reads a slot file back and reopens the saved scene, and carries the state of visited
// scenes between scene loads. Survives scene loads. Static operations do nothing without a live
// controller; its busy flags then read false.
//
// Index: life cycle and own keys · static entry points · save · load · copying state · messages
// (save_game_control.cpp).
#include <memory>
#include <string>

#include "platform/core/class_registry.h"
#include "save/save_data.h"

namespace tarvex {

class SaveObj;

class SaveGameSystem;
class Text;

class SaveGameControl : public Component {
public:
    static inline SaveGameControl* current = nullptr;
    static inline bool isSaving = false;   ///< a save is in progress
    static inline bool isLoading = false;  ///< a game load is in progress
    static inline int overrideScene = -1;  ///< scene to open after a load instead of the saved one
    static constexpr const char* kLastSaveSlotKey = "lastSaveSlot";

    bool isActive = true;                         ///< the controller works at all
    std::shared_ptr<SaveGameSystem> saveGameData; ///< the save-system asset (live record, stamp)
    bool scenePersistence = true;   ///< keep the state of visited scenes across scene loads
    bool qsProfileMode = false;     ///< quick save and load use the last used slot, not "Quick"
    bool quickSaveOnQuit = false;   ///< save to "Quick" when the application quits
    bool useKeys = true;            ///< own keys (only while no main control is live: it has them)
    int quickSaveKey = 286, quickLoadKey = 290, restartKey = 288;  ///< F5, F9, F7
    std::string saveName;           ///< file name prefix; empty: the product name
    std::string savePath;           ///< the folder of the slot files (the per-user data folder)
    std::string saveSlot = "Quick";      ///< slot of the next save or load
    std::string lastSaveSlot = "Quick";  ///< slot of the last save or load; stored
    Ref<Text> msgTxt;               ///< where the controller's short messages appear
    bool skipNextMsg = false;       ///< suppress the next saved, loaded or missing-file message
    std::string lastTimedMsg;       ///< the message whose timed clearing is pending
    bool printDebug = false;        ///< extra development log lines

    /// The live record's free script data; null without a controller or record.
    static SaveCustomData* Data();
    static void Data(const SaveCustomData& d);

    /// Starts a save ("" the current slot); false when refused (see saveGame).
    static bool SaveGame(const std::string& slotString);
    /// Starts a load ("" the current slot) into scene `sceneOverride` unless it is negative. The file
    /// is read and checked first: false when refused, and then the running game is untouched.
    static bool LoadGame(const std::string& slotString, int sceneOverride);
    /// Loads the last used slot (the menu's continue).
    static bool LoadLastGame(int sceneOverride);
    /// Loads the current slot (the save/load action).
    static bool LoadGameScene(int sceneOverride);
    /// Copies the game's state into the live record (no file); false when it did not run.
    static bool SaveSceneData();
    /// Copies the live record into the game (no file); false when it did not run.
    static bool LoadSceneData();
    /// The slot's save file exists (false for a slot that is not "Quick" or "0".."99").
    static bool ExistLoadFile(const std::string& slotString);
    static bool ExistLastSavedFile();
    /// The first slot "0" … "99" without a save file becomes the current and last slot.
    static void SetNextEmptyProfile();
    /// Marks every scene as not yet entered and starts a fresh free-script record.
    static void ResetPersistence();
    /// Stops the routines, forgets the running save or load, re-reads the stored last slot.
    static void Clear();

    bool saveGame(const std::string& slotString);
    bool loadGame(const std::string& slotString, int sceneOverride);
    bool saveSceneData();
    bool loadSceneData();
    bool existLoadFile(const std::string& slotString) const;
    void setNextEmptyProfile();
    void resetPersistence();
    void clear();
    /// As clear(), then scene 0 through the scene loader.
    void restartGame();
    void showQuick(const std::string& msg) { displayMsg(msg, 2); }
    /// Shows `msg` in msgTxt; cleared after `timed` seconds of game time when `timed` > 0.
    void displayMsg(const std::string& msg, float timed);
    void debugCurrentIndex();
    // editor and button entries
    void saveGameContext() { saveGame(""); }
    void loadGameContext() { loadGame("", -1); }

    /// The slot files' path, or empty for a slot that must not reach a path.
    std::string saveFilePath(const std::string& slot) const;
    std::string screenshotPath(const std::string& slot) const;

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationQuit() override;

    static void describe(ClassInfo<SaveGameControl>& c);

private:
    bool hasSlot(const SaveObj& o, int count) const;
    void stampPlace(SaveData& d);
    /// The slot a request names: "" the current slot, "Quick" the last slot in profile mode.
    std::string resolveSlot(const std::string& slotString);
    bool recordReady(const char* what) const;
    /// Writes the live record to the slot; false (logged) when nothing was written.
    bool writeRecord(const std::string& slot);
    void storeLastSlot(const std::string& slot);
    void fitSceneFirstTime();
    void installHooks();
    /// Shows `msg` for 2 s unless skipNextMsg, which is then cleared.
    void quickOrSkip(const std::string& msg);
    Routine saveRoutine(std::string slot);
    Routine loadRoutine(std::shared_ptr<SaveData> record);
    Routine screenshotRoutine(std::string slot);
    Routine clearMsgRoutine(float seconds);
    RoutineId clearMsg_{};
};

}  // namespace tarvex
