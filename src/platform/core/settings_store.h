#pragma once
// The persistent key-value settings: int, float and text values under string keys, in one file in
// the per-user config folder, written atomically.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tarvex {

class SettingsStore {
public:
    SettingsStore() = default;
    /// Reads the store from `file` (empty: memory only). A missing file gives no values; a damaged
    /// one gives no values and one log line, and is replaced on the next save.
    explicit SettingsStore(std::string file);

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, const std::string& def = {}) const;
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string v);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    /// Writes the file now (atomically); false (logged) when it cannot be written.
    bool save();
    const std::string& file() const { return file_; }

private:
    using Entry = std::variant<int, float, std::string>;
    std::map<std::string, Entry, std::less<>> values_;
    std::string file_;
};

}  // namespace tarvex
