#pragma once
// The save controller: slots, quick save and load. Static operations do nothing without a live controller.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class SaveGameControl : public Component {
public:
    static inline SaveGameControl* current = nullptr;
    static inline bool isSaving = false;   ///< a save is in progress
    static inline bool isLoading = false;  ///< a game load is in progress
    /// Saves to a slot ("" means the current slot).
    static void SaveGame(const std::string& slotString);
    /// Loads a slot, into scene `sceneOverride` unless it is -1.
    static void LoadGame(const std::string& slotString, int sceneOverride);
    /// Loads the last used slot (the menu's continue), into `sceneOverride` unless it is -1.
    static void LoadLastGame(int sceneOverride);
    /// The save file of the last used slot exists.
    static bool ExistLastSavedFile();
    /// The first slot "0" … "99" without a save file becomes the current and last slot.
    static void SetNextEmptyProfile();
    /// Marks every scene as not yet entered and starts a fresh free-script record.
    static void ResetPersistence();
    /// Stops the controller and forgets the running save or load.
    static void Clear();
};

}  // namespace tarvex
