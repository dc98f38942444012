#include "platform/core/input.h"

#include <algorithm>

namespace tarvex {

void Input::beginFrame() {
    down_.reset();
    up_.reset();
    firstDown_ = KeyCode::None;
    mouseDelta_ = {};
    scroll_ = {};
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.deltaPosition = {};
        t.phase = TouchPhase::Stationary;
    }
}

void Input::pressKey(KeyCode k) {
    int i = idx(k);
    if (i < 0 || held_[static_cast<size_t>(i)]) return;
    held_[static_cast<size_t>(i)] = true;
    down_[static_cast<size_t>(i)] = true;
    if (firstDown_ == KeyCode::None) firstDown_ = k;
}

void Input::releaseKey(KeyCode k) {
    int i = idx(k);
    if (i < 0 || !held_[static_cast<size_t>(i)]) return;
    held_[static_cast<size_t>(i)] = false;
    up_[static_cast<size_t>(i)] = true;
}

void Input::releaseAll() {
    up_ |= held_;
    held_.reset();
}

void Input::setTouch(const Touch& t) {
    for (Touch& o : touches_)
        if (o.fingerId == t.fingerId) {
            Touch n = t;
            n.deltaPosition = o.deltaPosition + (t.position - o.position);
            o = n;
            return;
        }
    touches_.push_back(t);
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return scroll_.y * 0.1f;
    if (name == "Horizontal")
        return (getKey(KeyCode::D) || getKey(KeyCode::RightArrow) ? 1.f : 0.f) -
               (getKey(KeyCode::A) || getKey(KeyCode::LeftArrow) ? 1.f : 0.f);
    if (name == "Vertical")
        return (getKey(KeyCode::W) || getKey(KeyCode::UpArrow) ? 1.f : 0.f) -
               (getKey(KeyCode::S) || getKey(KeyCode::DownArrow) ? 1.f : 0.f);
    return 0;
}

}  // namespace tarvex
