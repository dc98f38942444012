#pragma once
// Drives a headless world for tests: frames of a fixed length, input scripted by frame offsets
// from now, key presses, the engine log and the player's messages collected, and scene loads
// finished on the frame they were asked for. The world itself belongs to the fixture that builds
// on this (by value or made later from files it writes); drive() points the helpers at it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input_script.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tarvex::test {

/// True when one of `lines` contains `text`.
inline bool anyContains(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

/// Input script lines "N verb args" (or "fN verb args"), N counted from frame `now` (1 = the
/// next step), as lines with absolute frame numbers.
inline std::string scriptFrom(long long now, std::string_view lines) {
    std::string out;
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        if (end == std::string_view::npos) end = lines.size();
        std::string_view line = lines.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        if (line.front() == 'f') line.remove_prefix(1);
        const size_t sp = line.find(' ');
        out += "f" + std::to_string(now + std::stoll(std::string(line.substr(0, sp)))) +
               std::string(line.substr(sp == std::string_view::npos ? line.size() : sp)) + "\n";
    }
    return out;
}

class TestWorld {
public:
    /// Every engine log line (or, with captureOnly set, the lines of that level) while this lives.
    std::vector<std::string> log;
    /// The non-empty texts reported to the player, once collectMessages() was called.
    std::vector<std::string> playerMessages;
    /// Length of one frame of step() and frames().
    float frameTime = 1.0f / 60;

    explicit TestWorld(std::optional<Log::Level> captureOnly = std::nullopt) {
        Log::setSink([this, captureOnly](Log::Level level, std::string_view line) {
            if (!captureOnly || level == *captureOnly) log.emplace_back(line);
        });
    }
    virtual ~TestWorld() { Log::setSink({}); }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    /// The world the helpers step from now on.
    void drive(World& w) { driven_ = &w; }
    World& driven() const { return *driven_; }

    /// Collects what the world reports to the player into playerMessages (empty texts too when
    /// `withEmpty`: the console clears its line with one).
    void collectMessages(bool withEmpty = false) {
        driven_->addPlayerMessageListener([this, withEmpty](long long, const std::string& text, const std::string&) {
            if (withEmpty || !text.empty()) playerMessages.push_back(text);
        });
    }

    /// One frame; a scene load under way has its file read first, so that it ends on the frames
    /// the game counts and not on how fast another thread reads.
    void step() {
        driven_->waitForSceneRead();
        driven_->step(frameTime);
        afterStep();
    }
    /// `n` frames, fewer when the game asks to quit.
    void frames(int n) {
        for (int i = 0; i < n && !driven_->quitRequested(); ++i) step();
    }
    /// Steps until `done()` holds, at most `limit` frames; answers whether it held.
    template <class Done>
    bool runUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    /// Feeds input lines "N verb args" ("fN" too), N frames from now (1 = the next step).
    void script(std::string_view lines) {
        driven_->setInputScript(InputScript::parse(scriptFrom(driven_->time().frameCount(), lines)).value());
    }
    /// Holds the keys down in the next frame and lets them go in the one after, stepping both.
    void chord(const std::vector<std::string>& keys) {
        std::string s;
        for (const std::string& k : keys) s += "1 down " + k + "\n";
        for (const std::string& k : keys) s += "2 up " + k + "\n";
        script(s);
        step();
        step();
    }
    void press(const std::string& key) { chord({key}); }
    /// Taps `key` on the next frame (up again one frame later), without stepping.
    void tap(const std::string& key) { script("1 tap " + key); }

    bool logged(std::string_view text) const { return anyContains(log, text); }

protected:
    /// Called after every frame of step(), for fixtures that record what each frame shows.
    virtual void afterStep() {}

private:
    World* driven_ = nullptr;
};

}  // namespace tarvex::test
