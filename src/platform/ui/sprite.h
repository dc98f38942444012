#pragma once
// A sprite asset: a picture file under assets/, decoded by the renderer when it first draws it.
#include <memory>
#include <string>

namespace tarvex {

class Sprite {
public:
    std::string path;  ///< as given (relative to assets/)
    int width = 0;     ///< pixels; 0 when not known (only PNG headers are read here)
    int height = 0;

    /// The sprite at `path` (relative to assets/; ".png" is tried when the path has no extension),
    /// shared between all users. Null when no such file exists.
    static std::shared_ptr<Sprite> loadAsset(const std::string& path);
    /// A sprite with no file behind it (drawn as a plain rectangle), for code-built interfaces and tests.
    static std::shared_ptr<Sprite> make(std::string name, int width = 0, int height = 0);
};

}  // namespace tarvex
