#pragma once
// The indexing of saveable objects over the built scenes: every SaveObj of every scene in the build
// list (inactive objects and each placement of a template included, template files never) gets a
// unique index, all of them one stamp, which goes into the scenes and into the save-system asset.
// The stamp is a hash of what was indexed, so it stays the same while the indexing does.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "save/save_game_system.h"

namespace tarvex {

struct SceneIndexing {
    std::int32_t stamp = 0;                 ///< non-zero
    std::vector<SaveIndexEntry> objects;    ///< in index order
    std::vector<std::string> scenePaths;    ///< the build list
    /// Scene files whose text the indexing changes, with their new text.
    std::vector<std::pair<std::filesystem::path, std::string>> changedScenes;
    /// The save-system asset's new text, and whether it differs from the one on disk.
    std::string assetText;
    bool assetChanged = false;
    /// What --check reports: objects without an index, indices used twice, stale values.
    std::vector<std::string> problems;
};

/// Indexes the scenes of `assetsRoot`/scenes/scenes.json; the asset is `assetsRoot`/`assetPath`.
/// Reads only: the result says what to write.
Result<SceneIndexing> indexScenes(const std::filesystem::path& assetsRoot,
                                  const std::string& assetPath = "save/save_game_system.json");
/// Writes the changed scenes and the asset, each atomically.
Status writeIndexing(const std::filesystem::path& assetsRoot, const SceneIndexing& indexing,
                     const std::string& assetPath = "save/save_game_system.json");

}  // namespace tarvex
