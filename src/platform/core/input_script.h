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

private:
    std::vector<Event> events_;  ///< in order of due time
    size_t next_ = 0;
};

}  // namespace tarvex
