#pragma once
// Pointer events on interface widgets and the handler interfaces a component implements to get
// them. The UI system finds, from the object under the pointer upwards, the first object with a
// handler of the event's kind and calls every enabled handler component on it.
#include "platform/math/math.h"

namespace tarvex {

class GameObject;

struct PointerEvent {
    /// -1 left mouse button, -2 right, -3 middle; a touch: its finger id (0 and up).
    int pointerId = -1;
    int button = 0;               ///< 0 left (and touches), 1 right, 2 middle
    Vec2 position;                ///< screen pixels, origin bottom left
    Vec2 delta;                   ///< pointer motion since the last frame, pixels
    Vec2 pressPosition;           ///< where the press began
    Vec2 scrollDelta;             ///< mouse wheel steps this frame (scroll events)
    GameObject* hovered = nullptr;  ///< object of the topmost widget under the pointer, or null
    GameObject* pressed = nullptr;  ///< object that took the press, or null
    bool dragging = false;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};
/// A press and release over the same handler object, not cancelled by a drag of another object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& e) = 0;
};
/// Having this handler makes an object the drag target of presses that begin on or below it.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent& e) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& e) = 0;
};

}  // namespace tarvex
