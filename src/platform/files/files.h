#pragma once
// Per-user folders, plain file names and crash-safe writes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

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

/// Longest file name writeAtomic can replace: its temporary file's name is 11 bytes longer
/// ("." NAME ".tmp" and six random characters) and must itself fit the folder's 255-byte limit.
inline constexpr std::size_t kMaxAtomicFileName = 255 - 11;
/// True for a plain file name short enough for writeAtomic.
bool isAtomicFileName(std::string_view name);
/// True when `fileName` (a name, not a path) is the name of one of writeAtomic's temporary files
/// for the target named `targetName`.
bool isTemporaryNameOf(std::string_view fileName, std::string_view targetName);

/// Removes the temporary files an interrupted writeAtomic of `target` left behind: those of its
/// name that no running write holds. Returns how many were removed. writeAtomic does this first.
int removeStaleTemporaries(const std::filesystem::path& target);
/// The same for every target in `folder`, for start-up.
int removeStaleTemporariesIn(const std::filesystem::path& folder);

/// Replaces `path` atomically: writes a temporary file in the same folder (held locked while it is
/// written), flushes and syncs it, renames it over `path` and syncs the folder. On failure the old
/// file is left as it was and the temporary file is removed; a temporary file left by a process
/// that died while writing is removed by the next write of the same file.
Status writeAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Status writeAtomic(const std::filesystem::path& path, std::string_view text);

/// Appends one line (a '\n' is added) to `path`, creating it, in a single write that is then
/// synced. A file whose last line was torn (it does not end in '\n') gets a '\n' first, so the new
/// line never joins the torn one. The line itself must not contain '\n'.
Status appendLine(const std::filesystem::path& path, std::string_view line);

/// The whole file, or nothing when it cannot be read. `maxBytes` refuses larger files.
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path,
                                                  std::uintmax_t maxBytes = 256u << 20);
std::optional<std::string> readText(const std::filesystem::path& path,
                                    std::uintmax_t maxBytes = 256u << 20);

/// Renames `path` to the first free name `path` + "." + `tag` + N (N = 1, 2, ...), never replacing
/// an existing file; the new path, or nothing (errno set) when it could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string_view tag);

/// Test hook: when set, writeAtomic fails after writing this many bytes of the temporary file,
/// as a full disk would (or, with `exitProcess`, ends the process there as a crash would). -1
/// turns it off.
void setWriteFailureAfterBytesForTesting(long long bytes, bool exitProcess = false);

}  // namespace tarvex::files
