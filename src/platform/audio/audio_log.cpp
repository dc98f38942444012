#include "platform/audio/audio_log.h"

#include <cstdio>

namespace tarvex::audio_detail {

namespace {
void write(const char* level, std::string_view text) {
    std::fprintf(stderr, "[audio] %s: %.*s\n", level, static_cast<int>(text.size()), text.data());
}
}  // namespace

void logWarn(std::string_view text) { write("warn", text); }
void logInfo(std::string_view text) { write("info", text); }

}  // namespace tarvex::audio_detail
