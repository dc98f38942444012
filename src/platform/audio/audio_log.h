#pragma once
// Development log lines of the audio layer (stderr until the engine log takes them over).
#include <string_view>

namespace tarvex::audio_detail {

/// Writes "[audio] LEVEL: text" to stderr.
void logWarn(std::string_view text);
void logInfo(std::string_view text);

}  // namespace tarvex::audio_detail
