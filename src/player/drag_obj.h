#pragma once
// Drags an interface element with the mouse or a finger (the touch-layout editor moves its sticks
// and buttons with it). The element's centre follows the pointer, keeping the offset of the press.
#include "platform/core/class_registry.h"
#include "platform/ui/pointer_event.h"

namespace tarvex {

class DragObj : public Component, public PointerDownHandler, public BeginDragHandler, public DragHandler,
                public EndDragHandler {
public:
    bool isActive = true;
    bool spriteDragActive = true;
    bool useUpdateMode = false;  ///< follow the pointer each frame instead of on drag events
    bool dragging = false;
    int touch_id = -1;           ///< pointer id of the last press
    Vec3 Off_Set;                ///< element centre minus pointer at the press

    /// Switches dragging on or off (the layout editor); a switched-off handle takes no pointer.
    void activateDrag(bool active);

    void onPointerDown(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    static void describe(ClassInfo<DragObj>& c);

private:
    Vec2 pointer(const PointerEvent& e) const;
    void place(Vec2 p);
    Routine follow();
    RoutineId follow_;
};

}  // namespace tarvex
