#pragma once
// The adapter to the platform's achievement and score board service. No service is wired in this
// build: a live instance only remembers what it was given (and logs it with printDebug); without
// one both static operations do nothing.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class SteamControl : public Component {
public:
    static inline SteamControl* current = nullptr;
    bool printDebug = false;
    float reTryTime = 10;          ///< seconds between connection attempts
    int reTryTimes = 5;
    bool useAchievements = true;
    int sndIndexAchievement = 3;   ///< sound slot played when an achievement is unlocked
    bool useScoreBoard = true;
    std::string boardName = "Score";
    std::string playerName;
    int score = 0;
    std::vector<std::string> achieved;  ///< achievements set so far, in order

    /// Unlocks the named achievement on the service; nothing without a service.
    static void SetAchievement(const std::string& achievement);
    /// Posts `value` to the score board `boardName`; nothing without a service.
    static void SetScore(int value);

    void awake() override;
    void onDestroy() override;

    static void describe(ClassInfo<SteamControl>& c) {
        c.field("printDebug", &SteamControl::printDebug).field("reTryTime", &SteamControl::reTryTime)
            .field("reTryTimes", &SteamControl::reTryTimes).field("useAchievements", &SteamControl::useAchievements)
            .field("sndIndexAchievement", &SteamControl::sndIndexAchievement)
            .field("useScoreBoard", &SteamControl::useScoreBoard).field("boardName", &SteamControl::boardName)
            .field("playerName", &SteamControl::playerName).field("score", &SteamControl::score);
    }
};

}  // namespace tarvex
