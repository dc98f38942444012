#pragma once
// The adapter to the achievement and score board service. On desktops the service is the game's own
// record in the per-user data folder: an achievement unlocked the first time shows a short notice
// with a sound; setting it again changes nothing. The phone build has no service: both operations
// do nothing there, as they do without a live instance.
#include <memory>
#include <string>
#include <vector>

#include "career/local_achievements.h"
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
    std::vector<std::string> achieved;  ///< achievements unlocked in this run, in order
    /// The record's file; empty: achievements.json in the per-user data folder when the world keeps
    /// its settings in a file, else in memory only. Read when created.
    std::string storeFile;
    LocalAchievements service;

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
            .field("playerName", &SteamControl::playerName).field("score", &SteamControl::score)
            .field("storeFile", &SteamControl::storeFile);
    }
};

}  // namespace tarvex
