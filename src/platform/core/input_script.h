#pragma once
// Timed input events from a text file, for tests and the headless runner.
//
// One event per line: WHEN VERB ARGS, where WHEN is seconds of unscaled time ("1.5") or a frame
// number ("f90"). Verbs: down KEY, up KEY, tap KEY (down, then up one frame later),
// hold KEY SECONDS, move DX DY (mouse motion in pixels), pointer X Y, scroll DY, lock, unlock,
// touch ID began|moved|ended X Y. KEY is a key-code name (Mouse0, Space, R, LeftShift...).
// '#' starts a comment. Times, frames and numbers are plain finite decimals (times and frames from
// 0, frames and IDs whole); anything else, or a word after the verb's arguments, is an error that
// names the line.
//
// Recordings (InputRecorder) extend the format with two lines, so that a play-through is replayed
// exactly:
//   seed S          the world's random seed of the recorded run (at most one such line); a replay
//                   runs under that seed, and a runner asked for another seed refuses the script
//   fN dt TICKS     the time step of frame N in ticks (Time::kTicksPerSecond per second); the
//                   world steps frame N by it instead of the frame time it is given
// and writes every event with its frame number ("f12 down Mouse0", "f12 move 3.5 -1").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/result.h"

namespace tarvex {

class InputScript {
public:
    struct Event {
        double time = -1;   ///< seconds, or -1 when `frame` is used
        long long frame = -1;
        enum class Verb { Down, Up, Move, Pointer, Scroll, Lock, Unlock, Touch } verb = Verb::Down;
        KeyCode key = KeyCode::None;
        float a = 0, b = 0;
        int id = 0;
        TouchPhase phase = TouchPhase::Began;
    };

    static Result<InputScript> parse(std::string_view text, const std::string& sourceName = "input script");
    static Result<InputScript> load(const std::string& path);

    /// Applies the events that are due at this frame (by number or unscaled time).
    void apply(Input& input, long long frame, double unscaledTime);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<Event>& events() const { return events_; }
    /// The recorded run's seed ("seed S"), if the script has one.
    std::optional<std::uint64_t> seed() const { return seed_; }
    /// The recorded time step of `frame` in ticks ("fN dt TICKS"), or -1 when it has none.
    std::int64_t frameTicks(long long frame) const;
    bool hasFrameSteps() const { return !steps_.empty(); }

private:
    std::vector<Event> events_;  ///< in order of due time
    std::optional<std::uint64_t> seed_;
    std::vector<std::pair<long long, std::int64_t>> steps_;  ///< (frame, ticks), by frame
    size_t next_ = 0;
};

}  // namespace tarvex
