#pragma once
// Temporary folders for tests: a fresh folder under the system's temporary folder, made with
// mkdtemp so that tests running at once never share one.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tarvex::test {

/// Makes a new folder named "tarvex-<tag>-XXXXXX" (the X's made unique) and answers its path;
/// empty when it could not be made.
inline std::filesystem::path makeTempDir(std::string_view tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("tarvex-" + std::string(tag) + "-XXXXXX")).string();
    if (const char* made = ::mkdtemp(pattern.data())) return made;
    return {};
}

/// A folder of makeTempDir, removed with everything in it when the object goes.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(std::string_view tag = "test") : path(makeTempDir(tag)) {}
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    /// Writes `text` to the file `name` in the folder; answers the file's path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path p = path / name;
        std::ofstream(p) << text;
        return p.string();
    }
};

}  // namespace tarvex::test
