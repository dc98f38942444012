#pragma once
// The desktop's own achievement and score board record: the achievements unlocked so far and the
// last score posted to each board, kept in one file in the per-user data folder. A file that
// cannot be read is kept aside and a new record started.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarvex {

class LocalAchievements {
public:
    static constexpr const char* kFileName = "achievements.json";

    /// Reads the record at `file` (a missing file is an empty record).
    void open(const std::filesystem::path& file);
    bool isUnlocked(const std::string& name) const;
    /// Unlocks `name` and writes the record; true only the first time.
    bool unlock(const std::string& name);
    /// Stores `value` for `board` and writes the record.
    void setScore(const std::string& board, int value);
    int score(const std::string& board) const;
    const std::vector<std::string>& unlocked() const { return unlocked_; }

private:
    void write();
    std::filesystem::path file_;
    std::vector<std::string> unlocked_;
    std::map<std::string, int> scores_;
};

}  // namespace tarvex
