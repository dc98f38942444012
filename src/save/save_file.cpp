/*
 * Turns a slot name into file names and moves a save record between memory and disk. Writing
 * encodes the whole record and checks its size before the file is touched; reading checks the size
 * before decoding. Failures come back as a status whose text names the file or the refused name.
 */
#include "save/save_file.h"

#include <string>

#include "platform/files/files.h"
#include "platform/nrbf/serializer.h"

namespace tarvex {

bool isSaveSlot(std::string_view slot) {
    // Tested before the length check, which would refuse its five letters.
    if (slot == "Quick") return true;
    if (slot.empty() || slot.size() > 2) return false;
    for (char c : slot)
        if (c < '0' || c > '9') return false;
    // A single digit passes, so "0" is a slot; with two digits a leading zero fails, so "42"
    // passes and "05" does not.
    return slot.size() == 1 || slot[0] != '0';
}

Result<SaveSlotFiles> saveSlotFiles(const std::filesystem::path& savePath, std::string_view saveName,
                                          std::string_view slot) {
    if (!isSaveSlot(slot))
        return Status::failure("save slot \"" + std::string(slot) + "\" is not \"Quick\" or a number 0 to 99");
    // An empty save name and slot "7" give "TarvexRangeSave7".
    std::string base = std::string(saveName.empty() ? kDefaultSaveName : saveName) + "Save" + std::string(slot);
    // Checking the ".sav" name is enough for the picture too, since ".png" has the same length.
    if (!files::isPlainFileName(base + ".sav"))
        return Status::failure("save name \"" + std::string(saveName) + "\" does not give a plain file name");
    // the slot's files are written through temporary files whose names are longer still
    if (!files::isAtomicFileName(base + ".sav"))
        return Status::failure("save name \"" + std::string(saveName) + "\" makes a file name longer than " +
                                     std::to_string(files::kMaxAtomicFileName) + " bytes");
    return SaveSlotFiles{savePath / (base + ".sav"), savePath / (base + ".png")};
}

Status encodeSaveData(const SaveData& data, nrbf::Bytes& out) { return nrbf::write(data, out); }

Status writeSaveFile(const std::filesystem::path& file, const SaveData& data) {
    nrbf::Bytes bytes;
    if (Status s = encodeSaveData(data, bytes); !s)
        return Status::failure(file.string() + ": not written: " + s.error());
    if (bytes.size() > kMaxSaveFileBytes)
        return Status::failure(file.string() + ": not written: " + std::to_string(bytes.size()) +
                                     " bytes is more than a save file may hold (" + std::to_string(kMaxSaveFileBytes) +
                                     ")");
    Status w = files::writeAtomic(file, bytes.span());
    if (!w) return Status::failure(file.string() + ": not written: " + w.error());
    return {};
}

Result<SaveData> readSaveFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Status::failure(file.string() + ": no such save file");
    auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxSaveFileBytes)
        return Status::failure(file.string() + ": " + std::to_string(size) + " bytes is too large for a save file");
    // The limit is passed again because the size query above may have failed, or the file may have
    // grown since.
    auto bytes = files::readAll(file, kMaxSaveFileBytes);
    if (!bytes) return Status::failure(file.string() + ": cannot be read");
    Result<SaveData> r = nrbf::read<SaveData>(*bytes);
    if (!r) return Status::failure(file.string() + ": " + r.error());
    return r;
}

SaveData newGameSaveData(int objectCount) {
    SaveData d;
    // Both records are engaged here because SaveGameControl refuses to load a save that lacks
    // either.
    d.weaponsData.emplace();
    d.gameProgressData.emplace();
    // A plain career record starts at version 1; this one already has the current table, so it is
    // marked 17.
    d.gameProgressData->version = GameProgressData::kCurrentVersion;
    // A negative count gives an empty list; cast directly it would become a huge size.
    d.saveObjData.resize(static_cast<std::size_t>(objectCount < 0 ? 0 : objectCount));
    return d;
}

}  // namespace tarvex
