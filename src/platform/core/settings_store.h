#pragma once
// The persistent key-value settings: int, float and text values under string keys, in one file in
// the per-user config folder, written atomically.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tarvex {

class SettingsStore {
public:
    /// Largest settings file read (bytes).
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    SettingsStore() = default;
    /// Reads the store from `file` (empty: memory only). A missing file gives no values. A file
    /// that cannot be read (damaged, over kMaxFileBytes, unreadable) gives no values and one
    /// warning, and is first moved aside to `file` + ".unreadable" + N so the next save does not
    /// replace it; if it cannot be moved, save() refuses to write over it. Each entry that is not
    /// {"i": 32-bit whole number}, {"f": finite float} or {"s": text} is skipped with one warning.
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
    /// Where the unreadable file found at start was moved; empty when there was none.
    const std::string& keptAside() const { return keptAside_; }
    const std::string& file() const { return file_; }

private:
    using Entry = std::variant<int, float, std::string>;
    void readFile();
    void setAside(const std::string& why);

    std::map<std::string, Entry, std::less<>> values_;
    std::string file_;
    std::string keptAside_;
    bool mayWrite_ = true;  ///< false while an unreadable file that could not be moved is in the way
};

}  // namespace tarvex
