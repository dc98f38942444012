#pragma once
// Stand-in for the achievement and score-board adapter until the career's own arrives: the
// static operations do nothing without a live instance; the instance only logs and remembers.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class SteamControl : public Component {
public:
    static inline SteamControl* current = nullptr;
    std::vector<std::string> achieved;  ///< names set so far, in order

    /// Unlocks the named achievement (nothing without a live adapter).
    static void SetAchievement(const std::string& achievement);
    /// Posts a score to the score board (nothing without a live adapter).
    static void SetScore(int value);

    void setAchievement(const std::string& achievement);

    void awake() override;
    void onDestroy() override;
};

}  // namespace tarvex
