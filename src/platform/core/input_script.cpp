/*
 * Reads a line-based script into events, an optional seed and a table of frame steps, then feeds
 * the events to an Input as frames go by. load reads the text and hands it to parse, which stops
 * at the first bad line. The caller then runs apply frame by frame with rising frame numbers and
 * times. apply marks events as spent in place and moves next_ past them, so a script object plays
 * through once, while frameTicks only looks things up.
 */
#include "platform/core/input_script.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <optional>
#include <sstream>

#include "platform/core/number_text.h"
#include "platform/files/files.h"

namespace tarvex {
namespace {

// Bounds of what a script may name: far beyond any run, and small enough that a tap's release
// frame or a hold's end stay exact.
constexpr long long kLastFrame = 1LL << 40;
constexpr double kLastSecond = 1e9;
// readFloat checks against this while the number is still a double, so the narrowing to float
// cannot overflow.
constexpr double kLargestValue = FLT_MAX;

// A frame number of 0 or more decides; otherwise the time does. Both tests mean "at or after", so
// an event whose exact frame was skipped still fires late. The 1e-9 absorbs rounding in summed
// time: an event at 1.5 fires at 1.4999999995.
bool due(const InputScript::Event& e, long long frame, double t) {
    return e.frame >= 0 ? frame >= e.frame : t + 1e-9 >= e.time;
}
}  // namespace

// Events keep the order of their lines, with the release of a tap or hold placed directly after
// its press.
Result<InputScript> InputScript::parse(std::string_view text, const std::string& sourceName) {
    InputScript s;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Cut before the line is split, so a line holding nothing but a comment has no first word
        // and is skipped, yet still counts in lineNo.
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::string when, verb;
        if (!(ls >> when)) continue;
        auto fail = [&](const std::string& why) {
            return Result<InputScript>::failure(sourceName + ":" + std::to_string(lineNo) + ": " + why);
        };
        if (when == "seed") {
            std::string rest;
            unsigned long long v = 0;
            // The second read has to fail: "seed 5 6" and "seed 5x" both leave something behind
            // and are refused.
            if (!(ls >> v) || (ls >> rest)) return fail("seed needs one whole number");
            if (s.seed_) return fail("a second seed line");
            s.seed_ = v;
            continue;
        }
        if (!(ls >> verb)) return fail("missing verb after '" + when + "'");
        if (verb == "dt") {
            long long frame = -1, ticks = 0;
            try {
                // Thrown only to share the handler below with stoll, which throws when no digits
                // follow the 'f' or the number does not fit.
                if (when[0] != 'f') throw 0;
                frame = std::stoll(when.substr(1));
            } catch (...) {
                return fail("dt needs a frame number (fN dt TICKS)");
            }
            if (!(ls >> ticks) || ticks < 0) return fail("dt needs a whole number of ticks >= 0");
            // Strictly rising frames keep steps_ sorted and free of duplicates, which the binary
            // search in frameTicks relies on.
            if (!s.steps_.empty() && frame <= s.steps_.back().first) return fail("dt frames must rise");
            s.steps_.emplace_back(frame, ticks);
            continue;
        }
        Event e;
        // Just one of frame and time gets set; the other stays -1, and due tells the two kinds
        // apart by that.
        if (when[0] == 'f') {
            // one frame is added to a tap's release
            auto frame = parseWholeNumber(std::string_view(when).substr(1), 0, kLastFrame);
            if (!frame) return fail("bad frame '" + when + "' (f and a whole frame number from 0)");
            e.frame = *frame;
        } else {
            auto time = parseFiniteNumber(when, 0, kLastSecond);
            if (!time) return fail("bad time '" + when + "' (seconds from 0, or f and a frame number)");
            e.time = *time;
        }
        // the numbers after the verb: plain finite numbers that fit a float
        auto readFloat = [&](float& out) {
            std::string word;
            if (!(ls >> word)) return false;
            auto v = parseFiniteNumber(word, -kLargestValue, kLargestValue);
            if (!v) return false;
            out = static_cast<float>(*v);
            return true;
        };
        auto readKey = [&](KeyCode& k) {
            std::string name;
            if (!(ls >> name)) return false;
            auto code = keyCodeFromName(name);
            if (!code) return false;
            k = *code;
            return true;
        };
        auto endOfLine = [&]() -> std::optional<std::string> {
            std::string extra;
            if (ls >> extra) return "unexpected '" + extra + "' after " + verb + "'s arguments";
            return std::nullopt;
        };
        if (verb == "down" || verb == "up" || verb == "tap" || verb == "hold") {
            if (!readKey(e.key)) return fail("unknown or missing key name");
            e.verb = verb == "up" ? Event::Verb::Up : Event::Verb::Down;
            // Copied after the key and the start are known, so the release differs only in its
            // verb and its later moment.
            Event u = e;
            u.verb = Event::Verb::Up;
            if (verb == "tap") {
                // "f90 tap R" presses in frame 90 and releases in frame 91. A tap at 2 releases at
                // 2.000001, usually due in the same frame as the press; apply then holds the
                // release back one frame.
                if (u.frame >= 0) u.frame += 1;
                else u.time += 1e-6;  // the next frame after the press
            } else if (verb == "hold") {
                float secs = 0;
                if (!readFloat(secs) || secs < 0) return fail("hold needs a duration in seconds");
                if (u.frame >= 0) return fail("hold needs a time in seconds, not a frame");
                u.time += secs;
                // The start alone was within bounds, but the sum may not be: 999999999 held for 5
                // seconds is refused.
                if (u.time > kLastSecond) return fail("hold ends after the last time a script can name");
            }
            if (auto extra = endOfLine()) return fail(*extra);
            s.events_.push_back(e);
            // The press must go in first, because apply defers a release only when it has already
            // met the press in the same pass.
            if (verb == "tap" || verb == "hold") s.events_.push_back(u);
            continue;
        }
        if (verb == "move" || verb == "pointer") {
            if (!readFloat(e.a) || !readFloat(e.b)) return fail(verb + " needs two numbers");
            e.verb = verb == "move" ? Event::Verb::Move : Event::Verb::Pointer;
        } else if (verb == "scroll") {
            if (!readFloat(e.a)) return fail("scroll needs a number");
            e.verb = Event::Verb::Scroll;
        } else if (verb == "lock") {
            e.verb = Event::Verb::Lock;
        } else if (verb == "unlock") {
            e.verb = Event::Verb::Unlock;
        } else if (verb == "touch") {
            std::string id, phase;
            std::optional<long long> touchId;
            if (ls >> id) touchId = parseWholeNumber(id, 0, INT_MAX);
            // The reads run left to right and stop at the first failure. The ID was limited to
            // INT_MAX, so the cast below keeps its value.
            if (!touchId || !(ls >> phase) || !readFloat(e.a) || !readFloat(e.b))
                return fail("touch needs ID PHASE X Y");
            e.id = static_cast<int>(*touchId);
            if (phase == "began") e.phase = TouchPhase::Began;
            else if (phase == "moved") e.phase = TouchPhase::Moved;
            else if (phase == "ended") e.phase = TouchPhase::Ended;
            else return fail("touch phase must be began, moved or ended");
            e.verb = Event::Verb::Touch;
        } else {
            return fail("unknown verb '" + verb + "'");
        }
        // Also catches arguments on verbs that take none, such as "lock 1".
        if (auto extra = endOfLine()) return fail(*extra);
        s.events_.push_back(e);
    }
    return s;
}

// Passing the path as the source name makes parse errors read "path:line: reason".
Result<InputScript> InputScript::load(const std::string& path) {
    auto text = files::readText(path, 16u << 20);
    if (!text) return Result<InputScript>::failure("cannot read input script " + path);
    return parse(*text, path);
}

// With steps for frames 3 and 7, asking for 5 lands on 7, which does not match, so the answer is
// -1. That cannot be mistaken for a step, since parse refuses negative ticks.
std::int64_t InputScript::frameTicks(long long frame) const {
    auto it = std::lower_bound(steps_.begin(), steps_.end(), frame,
                               [](const std::pair<long long, std::int64_t>& s, long long f) { return s.first < f; });
    return it != steps_.end() && it->first == frame ? it->second : -1;
}

void InputScript::apply(Input& input, long long frame, double unscaledTime) {
    // An up and a down of the same key due in one frame: apply the down this frame, keep the up for
    // the next, so that a tap is seen as held for one frame.
    std::vector<KeyCode> pressedNow;
    // Scans to the end instead of stopping at the first event not yet due: "1 hold Space 5"
    // followed by "2 down R" gives the times 1, 6, 2.
    for (size_t i = next_; i < events_.size(); ++i) {
        Event& e = events_[i];
        // -2 cannot clash with a pending event, whose time is -1 or at least 0.
        if (e.time == -2) continue;  // applied
        if (!due(e, frame, unscaledTime)) continue;
        // The skipped release stays unmarked; in the next call pressedNow starts empty, so it goes
        // through.
        if (e.verb == Event::Verb::Up &&
            std::find(pressedNow.begin(), pressedNow.end(), e.key) != pressedNow.end())
            continue;
        switch (e.verb) {
            case Event::Verb::Down: input.pressKey(e.key); pressedNow.push_back(e.key); break;
            case Event::Verb::Up: input.releaseKey(e.key); break;
            case Event::Verb::Move: input.addMouseDelta({e.a, e.b}); break;
            case Event::Verb::Pointer: input.setPointer({e.a, e.b}); break;
            case Event::Verb::Scroll: input.addScroll({0, e.a}); break;
            case Event::Verb::Lock: input.setCursorLocked(true); input.setCursorVisible(false); break;
            case Event::Verb::Unlock: input.setCursorLocked(false); input.setCursorVisible(true); break;
            case Event::Verb::Touch: input.setTouch({e.id, {e.a, e.b}, {}, e.phase}); break;
        }
        e.time = -2;
        e.frame = -1;
    }
    while (next_ < events_.size() && events_[next_].time == -2) ++next_;
}

}  // namespace tarvex
