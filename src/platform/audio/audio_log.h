#pragma once
// Development log lines of the audio layer, written to the engine log with an "audio: " prefix.
#include <string_view>

namespace tarvex::audio_detail {

/// Writes "audio: text" to the engine log as a warning or an information line.
void logWarn(std::string_view text);
void logInfo(std::string_view text);

}  // namespace tarvex::audio_detail
