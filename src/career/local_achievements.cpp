/*
 * Keeps unlocked names and board scores in memory and mirrors them to one JSON file. open binds
 * the path and fills both containers; after that unlock and setScore change memory first and then
 * rewrite the whole file through write, but only when something changed. While no path is set,
 * changes stay in memory alone.
 */
#include "career/local_achievements.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files/files.h"

namespace tarvex {

namespace {
constexpr std::uintmax_t kMaxBytes = 1u << 20;
constexpr size_t kMaxNameLength = 256;
}  // namespace

void LocalAchievements::open(const std::filesystem::path& file) {
    file_ = file;
    unlocked_.clear();
    scores_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::optional<std::string> text = files::readText(file, kMaxBytes);
    bool good = text.has_value();
    if (good) {
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        // A failed parse gives a discarded value rather than an exception, and is_object rejects
        // it here. contains has to come before the brackets, which would add a null entry for a
        // missing key.
        good = doc.is_object() && doc.contains("achievements") && doc["achievements"].is_array() &&
               doc.contains("scores") && doc["scores"].is_object();
        if (good) {
            for (const auto& a : doc["achievements"]) {
                if (!a.is_string() || a.get<std::string>().empty() || a.get<std::string>().size() > kMaxNameLength) {
                    good = false;
                    break;
                }
                // A repeated name loads once, so unlocked_ holds no duplicates, as unlock also
                // ensures.
                if (!isUnlocked(a.get<std::string>())) unlocked_.push_back(a.get<std::string>());
            }
            for (auto it = doc["scores"].begin(); good && it != doc["scores"].end(); ++it) {
                if (!it.value().is_number_integer() || it.key().size() > kMaxNameLength) good = false;
                else scores_[it.key()] = it.value().get<int>();
            }
        }
    }
    if (!good) {
        // Entries read before the bad one are dropped too: a record counts whole or not at all.
        unlocked_.clear();
        scores_.clear();
        auto aside = files::moveAside(file, "unreadable");
        Log::warn("achievements: " + file.string() + " is not a readable record" +
                  (aside ? "; kept as " + aside->string() : "") + "; starting a new one");
    }
}

bool LocalAchievements::isUnlocked(const std::string& name) const {
    return std::find(unlocked_.begin(), unlocked_.end(), name) != unlocked_.end();
}

bool LocalAchievements::unlock(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || isUnlocked(name)) return false;
    unlocked_.push_back(name);
    write();
    return true;
}

void LocalAchievements::setScore(const std::string& board, int value) {
    if (board.size() > kMaxNameLength) return;
    auto it = scores_.find(board);
    // An unchanged score costs no write; a first score of 0 is still stored, since the board has
    // no entry yet.
    if (it != scores_.end() && it->second == value) return;
    scores_[board] = value;
    write();
}

int LocalAchievements::score(const std::string& board) const {
    auto it = scores_.find(board);
    return it == scores_.end() ? 0 : it->second;
}

void LocalAchievements::write() {
    if (file_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    nlohmann::json doc;
    doc["achievements"] = unlocked_;
    // Set as an object up front because without scores the loop adds nothing, and open would
    // refuse a null here.
    doc["scores"] = nlohmann::json::object();
    for (const auto& [board, value] : scores_) doc["scores"][board] = value;
    if (auto r = files::writeAtomic(file_, doc.dump(1)); !r) Log::warn("achievements: not written: " + r.error());
}

}  // namespace tarvex
