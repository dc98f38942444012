/*
 * Unlocks achievements and posts scores to a local record through one live instance. The static
 * calls go through the shared pointer that awake sets, and return without effect while it is null.
 * Once awake has claimed that pointer, it picks the record's file and opens the service.
 */
#include "career/steam_control.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/files/files.h"
#include "shell/main_control.h"
#include "shell/snd_control.h"
#include "text/console_msg.h"
#include "text/string_data_base.h"

namespace tarvex {

TARVEX_COMPONENT(SteamControl);

namespace {
constexpr int kUnlockedString = 290;  ///< "Achievement unlocked: "
}

void SteamControl::SetAchievement(const std::string& achievement) {
    SteamControl* s = current;
    if (!s || MainControl::mobile || !s->useAchievements || achievement.empty()) return;
    // the career sets every achievement it finds met after each result: only the first one counts
    if (!s->service.unlock(achievement)) return;
    s->achieved.push_back(achievement);
    if (s->printDebug) Log::info("achievement set: " + achievement);
    SndControl::PlaySndGui(s->sndIndexAchievement, 1);
    std::string label = StringDataBase::GetString(kUnlockedString);
    // Stands in when the string table has no text for this number, so the notice still has a
    // lead-in before the name.
    if (label.empty()) label = "Achievement unlocked: ";
    ConsoleMsg::ShowMsg(label + achievement, 0, 0);
}

void SteamControl::SetScore(int value) {
    SteamControl* s = current;
    if (!s || MainControl::mobile || !s->useScoreBoard) return;
    s->score = value;
    s->service.setScore(s->boardName, value);
    if (s->printDebug) Log::info("score posted to " + s->boardName + ": " + std::to_string(value));
}

void SteamControl::awake() {
    // A later instance removes its own object and returns before opening a record, so the first
    // keeps the service and its list.
    if (current && current != this) {
        world().destroy(&gameObject());
        return;
    }
    current = this;
    world().dontDestroyOnLoad(&gameObject());
    if (MainControl::mobile) return;
    std::filesystem::path file = storeFile;
    // a world that keeps its settings in memory keeps its achievements there too
    if (file.empty() && !world().settings().file().empty()) {
        std::filesystem::path dir = files::dataDir();
        if (!dir.empty()) file = dir / LocalAchievements::kFileName;
    }
    // The path is still empty here when settings live in memory or no data folder was found.
    service.open(file);
}

void SteamControl::onDestroy() {
    // A duplicate destroyed by awake must not clear the pointer of the instance that stays.
    if (current == this) current = nullptr;
}

}  // namespace tarvex
