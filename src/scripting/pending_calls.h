#pragma once
// Slots through which the scripted actions call controllers of modules above them: the inventory
// list and bar, the player's steered look, the level registry's navigation, the save
// controller's slot and message state, and the tip viewer's switch. Each does nothing (queries answer false or "") while its
// controller is not live or has not filled in its slot; the controller fills its slots in when it
// comes up.
#include <string>

namespace tarvex {

class GameObject;
class Transform;

/// The inventory (live while InvControl::current is set).
struct InventoryCalls {
    static inline void (*removeItem)(int item) = nullptr;      ///< removes the first entry of `item`
    static inline void (*addItem)(int item) = nullptr;         ///< appends `item`
    static inline void (*invLastPage)(bool quickShow) = nullptr;
    static inline void (*flashLastSlot)() = nullptr;
    static inline void (*lockInventory)(bool locked) = nullptr;
    static inline void (*invAutoSelect)(int item) = nullptr;

    static void RemoveItem(int item);
    static void AddItem(int item);
    static void InvLastPage(bool quickShow);
    static void FlashLastSlot();
    static void LockInventory(bool locked);
    static void InvAutoSelect(int item);
};

/// The first-person player's steered look (live while PlayerFPS::selectedPlayer is set).
struct PlayerCalls {
    static inline void (*lookTo)(Transform* target, float lookVelocity) = nullptr;
    static inline bool (*isLooking)() = nullptr;

    /// Turns the player toward `target` at `lookVelocity`.
    static void LookTo(Transform* target, float lookVelocity);
    /// True while a steered look runs.
    static bool IsLooking();
};

/// The level registry's navigation (live while LevelControl::current is set).
struct LevelCalls {
    static inline void (*loadLevelIndex)(int world, int level, int enter, bool fadeScreen) = nullptr;
    /// `level` is the object of the target level; `enterPoint` may be null.
    static inline void (*loadLevelTarget)(GameObject* level, GameObject* enterPoint, bool fadeScreen) = nullptr;

    static void LoadLevel(int world, int level, int enter, bool fadeScreen);
    static void LoadLevel(GameObject* level, GameObject* enterPoint, bool fadeScreen);
};

/// The save controller's slot and message state (live while SaveGameControl::current is set).
struct SaveCalls {
    static inline std::string (*lastSaveSlot)() = nullptr;
    static inline void (*setSkipNextMsg)(bool skip) = nullptr;

    /// The slot of the last save or load; "" when unknown.
    static std::string LastSaveSlot();
    /// Suppresses the controller's next saved or loaded message.
    static void SkipNextMsg(bool skip);
};

/// The quick-tip viewer's switch (live while QuickTips::current is set).
struct TipCalls {
    static inline void (*resetCount)() = nullptr;   ///< tips on, the series from the start
    static inline void (*disable)() = nullptr;      ///< tips off
    static inline bool (*checkActive)() = nullptr;  ///< a viewer is live and tips are on
};

}  // namespace tarvex
