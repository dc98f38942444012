/*
 * Joins the prefix and text into an owned string, then passes it to Log.
 */
#include "platform/audio/audio_log.h"

#include <string>

#include "platform/core/log.h"

namespace tarvex::audio_detail {

void logWarn(std::string_view text) { Log::warn("audio: " + std::string(text)); }
void logInfo(std::string_view text) { Log::info("audio: " + std::string(text)); }

}  // namespace tarvex::audio_detail
