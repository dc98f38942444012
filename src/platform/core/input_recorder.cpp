/*
 * Writes a play-through as text, one event per line, after a header that carries the seed. capture
 * compares the cursor and pointer with what it last wrote, and takes motion, key edges and touches
 * straight from the input. It must therefore run once per frame, after the input is fed and before
 * the next beginFrame clears those edges.
 */
#include "platform/core/input_recorder.h"

#include <cstdio>

#include "platform/core/key_code.h"

namespace tarvex {

namespace {
/// Shortest text that reads back as the same float.
std::string num(float v) {
    char buf[32];
    // Nine significant digits tell any two floats apart; 0.1f becomes 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
}  // namespace

InputRecorder::InputRecorder(std::uint64_t seed) {
    text_ = "# a recorded play-through: replay it with --input (the seed and frame steps come with it)\n";
    text_ += "seed " + std::to_string(seed) + "\n";
}

void InputRecorder::line(long long frame, const std::string& rest) {
    // Frame 12 with "scroll 1" gives "f12 scroll 1".
    text_ += "f" + std::to_string(frame) + " " + rest + "\n";
}

void InputRecorder::frameStep(long long frame, std::int64_t ticks) { line(frame, "dt " + std::to_string(ticks)); }

void InputRecorder::capture(const Input& in, long long frame) {
    if (in.cursorLocked() != locked_ || in.cursorVisible() != visible_) {
        // the script knows lock (locked, hidden) and unlock (free, shown)
        locked_ = in.cursorLocked();
        visible_ = in.cursorVisible();
        line(frame, locked_ ? "lock" : "unlock");
    }
    const Vec2 p = in.mousePosition();
    if (p.x != pointer_.x || p.y != pointer_.y) {
        pointer_ = p;
        line(frame, "pointer " + num(p.x) + " " + num(p.y));
    }
    const Vec2 d = in.mouseDelta();
    // Motion belongs to its frame alone, so equal deltas in successive frames are each written.
    if (d.x != 0 || d.y != 0) line(frame, "move " + num(d.x) + " " + num(d.y));
    const Vec2 w = in.mouseScrollDelta();
    if (w.y != 0) line(frame, "scroll " + num(w.y));
    for (int k = 1; k < kMaxKeyCode; ++k) {
        // These readers hide presses the interface took and keys blocked by holdKeys, so such
        // edges are not recorded.
        if (!in.getKeyDown(k) && !in.getKeyUp(k)) continue;
        const std::string_view name = keyCodeName(k);
        if (name.empty()) continue;
        // a key pressed and let go within one frame replays as down here, up in the next
        if (in.getKeyDown(k)) line(frame, "down " + std::string(name));
        if (in.getKeyUp(k)) line(frame, "up " + std::string(name));
    }
    for (const Touch& t : in.touches()) {
        // Stationary and canceled touches get no phase word and no line.
        const char* phase = t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Moved ? "moved"
                          : t.phase == TouchPhase::Ended ? "ended" : nullptr;
        if (phase)
            line(frame, "touch " + std::to_string(t.fingerId) + " " + phase + " " + num(t.position.x) + " " + num(t.position.y));
    }
}

}  // namespace tarvex
