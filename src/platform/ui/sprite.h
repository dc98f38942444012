#pragma once
// A sprite asset: a picture file under assets/, decoded by the renderer when it first draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvex {

class Sprite {
public:
    std::string path;  ///< as given (relative to assets/)
    int width = 0;     ///< pixels; 0 when not known (only PNG headers are read here)
    int height = 0;
    /// Decoded pixels (RGBA, rows top-down, width × height × 4 bytes) of a picture that is not an
    /// asset file, such as a save's screenshot; null for asset sprites.
    std::shared_ptr<const std::vector<std::uint8_t>> rgba;

    /// The sprite at `path` (relative to assets/; ".png" is tried when the path has no extension),
    /// shared between all users. Null when no such file exists.
    static std::shared_ptr<Sprite> loadAsset(const std::string& path);
    /// A sprite with no file behind it (drawn as a plain rectangle), for code-built interfaces and tests.
    static std::shared_ptr<Sprite> make(std::string name, int width = 0, int height = 0);
    /// A sprite of decoded pixels (see rgba); null when the size does not match the bytes.
    static std::shared_ptr<Sprite> fromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
};

}  // namespace tarvex
