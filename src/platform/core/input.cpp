/*
 * Turns fed key, pointer and touch events into per-frame state. beginFrame clears the last frame's
 * edges and motion and ages the touches, so it must run before the new frame's events are fed. Key
 * events change held_ and leave an edge in down_ or up_; with mouseIsFinger_ set and the cursor
 * free, the left button goes through setTouch instead.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace tarvex {

void Input::beginFrame() {
    down_.reset();
    up_.reset();
    taken_ &= held_;  // a taken press ends with its release
    firstDown_ = KeyCode::None;
    mouseDelta_ = {};
    scroll_ = {};
    // Erasing comes before the phases are advanced, so a touch whose pending end becomes Ended
    // below stays visible for one whole frame.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.deltaPosition = {};
        t.phase = t.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
        t.endPending = false;
    }
}

void Input::pressKey(KeyCode k) {
    if (k == KeyCode::Mouse0 && mouseIsFinger_ && !cursorLocked_) {
        if (!mouseFingerDown_) setTouch({kMouseFinger, pointer_, {}, TouchPhase::Began});
        mouseFingerDown_ = true;
        return;
    }
    int i = idx(k);
    // A repeated press of a held key makes no second down edge.
    if (i < 0 || held_[static_cast<size_t>(i)]) return;
    held_[static_cast<size_t>(i)] = true;
    down_[static_cast<size_t>(i)] = true;
    if (firstDown_ == KeyCode::None) firstDown_ = k;
}

void Input::releaseKey(KeyCode k) {
    // Tests the finger's state, not the mode, so a touch begun by the button is ended by it even
    // if the cursor was locked in between.
    if (k == KeyCode::Mouse0 && mouseFingerDown_) {
        mouseFingerDown_ = false;
        setTouch({kMouseFinger, pointer_, {}, TouchPhase::Ended});
        return;
    }
    int i = idx(k);
    if (i < 0 || !held_[static_cast<size_t>(i)]) return;
    held_[static_cast<size_t>(i)] = false;
    up_[static_cast<size_t>(i)] = true;
}

void Input::take(KeyCode k) {
    const int i = idx(k);
    if (i >= 0 && held_[static_cast<size_t>(i)]) taken_[static_cast<size_t>(i)] = true;
}

void Input::releaseAll() {
    // Each held key gets an up edge, as if released singly.
    up_ |= held_;
    held_.reset();
    if (mouseFingerDown_) releaseKey(KeyCode::Mouse0);
}

void Input::setMouseIsFinger(bool on) {
    // Lifts the simulated finger before the mode goes off, so its touch does not stay down.
    if (!on && mouseFingerDown_) releaseKey(KeyCode::Mouse0);
    mouseIsFinger_ = on;
}

void Input::setPointer(Vec2 p) {
    pointer_ = p;
    if (mouseFingerDown_) setTouch({kMouseFinger, p, {}, TouchPhase::Moved});
}

void Input::setTouch(const Touch& in) {
    Touch t = in;
    // Clears the sign bit: -1 becomes 2147483647.
    t.fingerId &= 0x7fffffff;
    t.endPending = false;
    for (Touch& o : touches_)
        if (o.fingerId == t.fingerId) {
            const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            if (o.phase == TouchPhase::Ended || o.phase == TouchPhase::Canceled) {
                // lifted earlier this frame and down again: a new touch from the next frame on
                if (ending) return;
                o = t;
                o.phase = TouchPhase::Began;
                return;
            }
            Touch n = t;
            // Adds up several moves in one frame: x going 10, 14, 20 gives a delta of 4 + 6 = 10.
            n.deltaPosition = o.deltaPosition + (t.position - o.position);
            if (o.phase == TouchPhase::Began) {
                n.phase = TouchPhase::Began;
                // The lift is only noted here; beginFrame turns it into Ended. A later move in the
                // same frame keeps the note.
                n.endPending = ending || o.endPending;
            }
            o = n;
            return;
        }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;  // never seen down
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return scroll_.y * 0.1f;
    // Opposite keys cancel out to 0.
    if (name == "Horizontal")
        return (getKey(KeyCode::D) || getKey(KeyCode::RightArrow) ? 1.f : 0.f) -
               (getKey(KeyCode::A) || getKey(KeyCode::LeftArrow) ? 1.f : 0.f);
    if (name == "Vertical")
        return (getKey(KeyCode::W) || getKey(KeyCode::UpArrow) ? 1.f : 0.f) -
               (getKey(KeyCode::S) || getKey(KeyCode::DownArrow) ? 1.f : 0.f);
    return 0;
}

}  // namespace tarvex
