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
    /// Stops the controller and forgets the running save or load.
    static void Clear();
};

}  // namespace tarvex
