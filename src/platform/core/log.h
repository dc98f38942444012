#pragma once
// The engine log: development lines only (player-facing text never goes here).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tarvex {

class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void info(std::string_view line) { write(Level::Info, line); }
    static void warn(std::string_view line) { write(Level::Warning, line); }
    static void error(std::string_view line) { write(Level::Error, line); }
    static void write(Level level, std::string_view line);

    /// Also appends every line to this file (the file is opened for appending; "" closes it).
    static void openFile(const std::filesystem::path& path);
    /// Lines also go to `sink` (tests and the headless runner collect them); empty removes it.
    static void setSink(Sink sink);
    /// Whether lines are echoed to stderr (default true).
    static void setEcho(bool echo);
    /// Prefix for the next lines, e.g. the frame number (set by the world each frame).
    static void setFrame(long long frame);
};

}  // namespace tarvex
