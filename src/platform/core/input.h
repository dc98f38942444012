#pragma once
// The input model of one world: keys and mouse buttons by key code, named axes, pointer, touches,
// cursor lock and visibility. A window backend or a scripted source feeds it once per frame.
#include <bitset>
#include <string_view>
#include <vector>

#include "platform/core/key_code.h"
#include "platform/math/math.h"

namespace tarvex {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       ///< screen pixels, origin bottom left
    Vec2 deltaPosition;  ///< since the last frame
    TouchPhase phase = TouchPhase::Began;
    /// Lifted in the frame it began: it ends at the start of the next frame, so a quick tap is
    /// still seen as a press and then a release.
    bool endPending = false;
};

class Input {
public:
    /// Held this frame. Keys the interface took, and every key while a card holds them, read as
    /// not pressed here; the interface itself reads them with the Raw forms.
    bool getKey(KeyCode k) const { return seen(k) && held_[static_cast<size_t>(idx(k))]; }
    /// Went down this frame.
    bool getKeyDown(KeyCode k) const { return seen(k) && down_[static_cast<size_t>(idx(k))]; }
    /// Went up this frame.
    bool getKeyUp(KeyCode k) const { return seen(k) && up_[static_cast<size_t>(idx(k))]; }
    bool getKeyRaw(KeyCode k) const { return idx(k) >= 0 && held_[static_cast<size_t>(idx(k))]; }
    bool getKeyDownRaw(KeyCode k) const { return idx(k) >= 0 && down_[static_cast<size_t>(idx(k))]; }
    bool getKeyUpRaw(KeyCode k) const { return idx(k) >= 0 && up_[static_cast<size_t>(idx(k))]; }
    /// The interface took this press (a click on a widget): it reaches no other reader until the key
    /// is released, and its release is not seen either.
    void take(KeyCode k);
    /// While held (counted), no key or mouse button reaches the ordinary readers: a full-screen
    /// card that blocks the game below it.
    void holdKeys(bool on) { heldBy_ += on ? 1 : (heldBy_ > 0 ? -1 : 0); }
    bool keysHeld() const { return heldBy_ > 0; }
    bool getKey(int code) const { return getKey(static_cast<KeyCode>(code)); }
    bool getKeyDown(int code) const { return getKeyDown(static_cast<KeyCode>(code)); }
    bool getKeyUp(int code) const { return getKeyUp(static_cast<KeyCode>(code)); }
    /// Mouse button 0 left, 1 right, 2 middle.
    bool getMouseButton(int b) const { return getKey(static_cast<int>(KeyCode::Mouse0) + b); }
    bool getMouseButtonDown(int b) const { return getKeyDown(static_cast<int>(KeyCode::Mouse0) + b); }
    bool getMouseButtonUp(int b) const { return getKeyUp(static_cast<int>(KeyCode::Mouse0) + b); }
    bool getMouseButtonRaw(int b) const { return getKeyRaw(mouseKey(b)); }
    bool getMouseButtonDownRaw(int b) const { return getKeyDownRaw(mouseKey(b)); }
    bool getMouseButtonUpRaw(int b) const { return getKeyUpRaw(mouseKey(b)); }
    static KeyCode mouseKey(int b) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b); }
    bool anyKey() const { return heldBy_ == 0 && (held_ & ~taken_).any(); }
    bool anyKeyDown() const { return heldBy_ == 0 && (down_ & ~taken_).any(); }
    /// The first key (or mouse button) that went down this frame, None when none did.
    KeyCode firstKeyDown() const { return seen(firstDown_) ? firstDown_ : KeyCode::None; }

    /// "Mouse X" and "Mouse Y" (mouse motion this frame, 0.1 per pixel), "Mouse ScrollWheel" (wheel
    /// steps this frame ×0.1), "Horizontal" and "Vertical" (−1..1 from the arrow and WASD keys).
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const { return getAxis(name); }

    Vec2 mousePosition() const { return pointer_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 mouseScrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool mousePresent = true;

    /// While set and the cursor is free, the left mouse button is a finger (touch controls simulated
    /// on a desktop): it presses no key and moves touch `kMouseFinger` instead.
    bool mouseIsFinger() const { return mouseIsFinger_; }
    void setMouseIsFinger(bool on);
    static constexpr int kMouseFinger = 1 << 30;

    bool cursorLocked() const { return cursorLocked_; }
    void setCursorLocked(bool l) { cursorLocked_ = l; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool v) { cursorVisible_ = v; }

    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 s) { screen_ = s; }

    // Feeding, by the backend or the scripted source.
    /// Starts a frame: the down/up edges and the mouse motion of the last frame are cleared.
    void beginFrame();
    void pressKey(KeyCode k);
    void releaseKey(KeyCode k);
    void releaseAll();
    void addMouseDelta(Vec2 d) { mouseDelta_ += d; }
    void setPointer(Vec2 p);
    void addScroll(Vec2 s) { scroll_ += s; }
    /// Sets or updates a touch by finger id; an ended or canceled touch disappears next frame. A
    /// touch that began this frame stays Began when it moves, and when it ends it ends next frame.
    /// Finger ids are made non-negative (negative pointer ids are the mouse buttons').
    void setTouch(const Touch& t);

private:
    static int idx(KeyCode k) {
        int c = static_cast<int>(k);
        return c > 0 && c < kMaxKeyCode ? c : -1;
    }
    bool seen(KeyCode k) const { return idx(k) >= 0 && heldBy_ == 0 && !taken_[static_cast<size_t>(idx(k))]; }
    std::bitset<kMaxKeyCode> held_, down_, up_, taken_;
    int heldBy_ = 0;
    KeyCode firstDown_ = KeyCode::None;
    Vec2 pointer_, mouseDelta_, scroll_, screen_{1280, 720};
    std::vector<Touch> touches_;
    bool cursorLocked_ = false, cursorVisible_ = true;
    bool mouseIsFinger_ = false, mouseFingerDown_ = false;
};

}  // namespace tarvex
