#pragma once
// A text asset: a UTF-8 text file under assets/ (credits, notes), read whole when first asked for.
#include <memory>
#include <string>

namespace tarvex {

class TextAsset {
public:
    static constexpr size_t kMaxBytes = 1 << 20;  ///< larger files are refused
    std::string path;                             ///< as given (relative to assets/)
    std::string text;

    /// The text file at `path` (relative to assets/), shared between users. Null (logged) when it
    /// is missing, larger than kMaxBytes or not valid UTF-8.
    static std::shared_ptr<TextAsset> loadAsset(const std::string& path);
};

}  // namespace tarvex
