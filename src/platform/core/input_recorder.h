#pragma once
// Records a play-through as an input script (see input_script.h): the seed, every frame's time
// step in ticks and the input that reached the game in that frame (keys and mouse buttons down and
// up, mouse motion, pointer, wheel, touches, cursor lock), so that a runner given the script with
// `--input` plays the same frames again. The world feeds it each frame once it is set.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/input.h"
#include "platform/files/files.h"

namespace tarvex {

class InputRecorder {
public:
    explicit InputRecorder(std::uint64_t seed);

    /// Frame `frame` is stepped by `ticks`.
    void frameStep(long long frame, std::int64_t ticks);
    /// What `input` holds for frame `frame`, after the backend and any script fed it.
    void capture(const Input& input, long long frame);

    const std::string& text() const { return text_; }
    /// Writes the recording to `path` (atomically).
    Status save(const std::filesystem::path& path) const { return files::writeAtomic(path, text_); }

private:
    void line(long long frame, const std::string& rest);
    std::string text_;
    Vec2 pointer_;
    bool locked_ = false, visible_ = true;
};

}  // namespace tarvex
