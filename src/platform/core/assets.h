#pragma once
// Where the game's packaged data lives.
#include <filesystem>
#include <string>

namespace tarvex {

class Assets {
public:
    /// The assets folder: $TARVEX_ASSETS when set, else the one the build was made from.
    static std::filesystem::path root();
    /// A path relative to the assets folder; absolute paths stay as they are. Paths that climb out
    /// of the folder ("..") give an empty path.
    static std::filesystem::path resolve(const std::string& relative);
};

}  // namespace tarvex
