#pragma once
// Per-user folders, plain file names and crash-safe writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::files {

/// The per-user data folder ($TARVEX_DATA_HOME, else $XDG_DATA_HOME/tarvex-range, else
/// ~/.local/share/tarvex-range). Created on first use.
std::filesystem::path dataDir();
/// The per-user config folder ($TARVEX_CONFIG_HOME, else $XDG_CONFIG_HOME/tarvex-range, else
/// ~/.config/tarvex-range). Created on first use.
std::filesystem::path configDir();

/// True for a plain file name: not empty, at most 255 bytes, no '/', '\\' or NUL, not "." or "..",
/// no control characters. Anything else must never reach a path.
bool isPlainFileName(std::string_view name);

/// Outcome of a write: ok, or the reason it failed (the previous file is then unchanged).
struct WriteResult {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

/// Replaces `path` atomically: writes a temporary file in the same folder, flushes and syncs it,
/// renames it over `path` and syncs the folder. On failure the old file is left as it was and
/// the temporary file is removed.
WriteResult writeAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
WriteResult writeAtomic(const std::filesystem::path& path, std::string_view text);

/// Appends one line (a '\n' is added) to `path`, creating it, in a single write that is then
/// synced. A file whose last line was torn (it does not end in '\n') gets a '\n' first, so the new
/// line never joins the torn one. The line itself must not contain '\n'.
WriteResult appendLine(const std::filesystem::path& path, std::string_view line);

/// The whole file, or nothing when it cannot be read. `maxBytes` refuses larger files.
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path,
                                                  std::uintmax_t maxBytes = 256u << 20);
std::optional<std::string> readText(const std::filesystem::path& path,
                                    std::uintmax_t maxBytes = 256u << 20);

/// Test hook: when set, writeAtomic fails after writing this many bytes of the temporary file,
/// as a crash or a full disk would. -1 turns it off.
void setWriteFailureAfterBytesForTesting(long long bytes);

}  // namespace tarvex::files
