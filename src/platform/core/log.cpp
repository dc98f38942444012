/*
 * Sends each line in turn to stderr, a file and a callback, each of them optional, as set up in
 * one shared LogState.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace tarvex {
namespace {
// The log's process-wide state: one file, one sink, the echo flag.
struct LogState {
    std::FILE* file = nullptr;
    Log::Sink sink;
    bool echo = true;
    long long frame = -1;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
// Built on first use, so logging during another static's construction works.
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(Log::Level l) {
    switch (l) {
        case Log::Level::Info: return "info";
        case Log::Level::Warning: return "warning";
        case Log::Level::Error: return "error";
    }
    return "";
}
}  // namespace

void Log::write(Level level, std::string_view line) {
    LogState& s = state();
    if (s.echo) {
        // Only the echo carries the frame number; a negative frame leaves it out. The explicit
        // length is needed because a string_view may lack a terminating null.
        if (s.frame >= 0)
            std::fprintf(stderr, "[%s] frame %lld: %.*s\n", levelName(level), s.frame, static_cast<int>(line.size()), line.data());
        else
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", levelName(level), static_cast<int>(line.size()), line.data());
        // Flushed per line so that the last lines survive a crash.
        std::fflush(s.file);
    }
    if (s.sink) s.sink(level, line);
}

void Log::openFile(const std::filesystem::path& path) {
    LogState& s = state();
    if (s.file) std::fclose(s.file);
    // If opening fails, the null pointer simply turns file output off.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::setSink(Sink sink) { state().sink = std::move(sink); }
void Log::setEcho(bool echo) { state().echo = echo; }
void Log::setFrame(long long frame) { state().frame = frame; }

}  // namespace tarvex
