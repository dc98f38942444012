#pragma once
// The save-system asset: whether saving is allowed, the stamp of the scene indexing, the live save
// record (a new game's starting state until a game is loaded) and the scenes the indexing covered.
// Written by `tarvex-save index`, read by the save controller.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "save/save_data.h"

namespace tarvex {

/// One indexed saveable object: the scene file it is in and its path there ("Lane1/Drill"; a
/// template's inner objects as "Placement/Inner").
struct SaveIndexEntry {
    int index = -1;
    std::string scene;
    std::string path;
    bool operator==(const SaveIndexEntry&) const = default;
};

class SaveGameSystem {
public:
    bool allowWrite = true;                 ///< saving allowed
    std::int64_t indexID = 0;               ///< stamp of the indexing of the built scenes
    SaveData currentSaveData;               ///< the live record
    std::vector<std::string> scenePaths;    ///< the scenes the indexing covered (build order)
    std::vector<SaveIndexEntry> objects;    ///< one per index, in index order

    /// The asset at `path` (relative to assets/), shared by every user; null (logged) when it is
    /// missing or malformed.
    static std::shared_ptr<SaveGameSystem> loadAsset(const std::string& path);
    /// Reads the asset's JSON text; the message names what was wrong.
    static Result<SaveGameSystem> parse(std::string_view text);
    /// The asset as JSON text (what parse reads).
    std::string toJson() const;
    /// The save record of a new game under this indexing: one default entry per index, each
    /// carrying its index and the stamp.
    SaveData newGameData() const;
};

}  // namespace tarvex
