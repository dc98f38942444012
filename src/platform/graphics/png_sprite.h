#pragma once
// PNG files outside the assets (save screenshots) decoded into sprites, with limits: a file larger
// than `maxBytes`, or a picture wider or higher than `maxSide` pixels, is refused before decoding.
// Decoded pictures wider than `fitWidth` are scaled down to it (they are shown small).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/ui/sprite.h"

namespace tarvex {

struct PngLimits {
    std::uintmax_t maxBytes = 32u << 20;
    int maxSide = 8192;
    int fitWidth = 640;
};

/// The picture of `file`; the message says why there is none (missing, too large, not a PNG).
Result<std::shared_ptr<Sprite>> loadPngSprite(const std::filesystem::path& file, const PngLimits& limits = {});

}  // namespace tarvex
