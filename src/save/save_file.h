#pragma once
// Save files: slot names, file names, writing (crash-safe) and reading a SaveData.
#include <filesystem>
#include <string_view>

#include "platform/core/result.h"
#include "platform/nrbf/bytes.h"
#include "save/save_data.h"

namespace tarvex {

/// File name prefix used when the save controller's saveName is empty.
inline constexpr std::string_view kDefaultSaveName = "TarvexRange";
/// Largest save file read or written (bytes); a full career table alone takes about 4 MB.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 64u << 20;

/// The two files of a slot, in one folder.
struct SaveSlotFiles {
    std::filesystem::path save;        ///< savePath / saveName + "Save" + slot + ".sav"
    std::filesystem::path screenshot;  ///< the same with ".png"
};

/// True for "Quick" and for the decimal numbers "0" to "99" written without sign or leading zero.
bool isSaveSlot(std::string_view slot);

/// The file names of `slot` in `savePath`; an empty `saveName` means kDefaultSaveName. Refuses any
/// slot but "Quick" and "0".."99", and a saveName that would not give a plain file name short enough
/// for an atomic write.
Result<SaveSlotFiles> saveSlotFiles(const std::filesystem::path& savePath, std::string_view saveName,
                                          std::string_view slot);

/// Encodes `data` as a save stream into `out` (its storage is reused).
Status encodeSaveData(const SaveData& data, nrbf::Bytes& out);
/// Writes `data` to `file` atomically: on any failure the previous file is left as it was. A record
/// that would take more than kMaxSaveFileBytes is refused, as the reader would refuse it.
Status writeSaveFile(const std::filesystem::path& file, const SaveData& data);
/// Reads a save file; the message names the file and what was wrong.
Result<SaveData> readSaveFile(const std::filesystem::path& file);

/// The save record of a new game: the record's defaults, a default arsenal record, a career record
/// at the current version with the full default table, and `objectCount` default object entries.
SaveData newGameSaveData(int objectCount = 0);

}  // namespace tarvex
