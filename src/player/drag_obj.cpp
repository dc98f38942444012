/*
 * Moves an interface element with the pointer. The press records the pointer id and the offset to
 * the element's centre, and the start of the drag sets dragging. From then on either onDrag() or,
 * in update mode, the follow() routine calls place() until the drag ends.
 */
#include "player/drag_obj.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_layout.h"

namespace tarvex {

TARVEX_COMPONENT(DragObj);

void DragObj::describe(ClassInfo<DragObj>& c) {
    c.field("isActive", &DragObj::isActive).field("spriteDragActive", &DragObj::spriteDragActive)
        .field("useUpdateMode", &DragObj::useUpdateMode).field("dragging", &DragObj::dragging)
        .field("touch_id", &DragObj::touch_id).field("Off_Set", &DragObj::Off_Set)
        .method("activateDrag", &DragObj::activateDrag);
}

void DragObj::activateDrag(bool active) {
    isActive = spriteDragActive = active;
    dragging = false;
    setEnabled(active);
}

Vec2 DragObj::pointer(const PointerEvent& e) const {
    // the mouse while no finger touches the screen, else the finger of the event
    return input().touchCount() == 0 ? input().mousePosition() : e.position;
}

void DragObj::place(Vec2 p) {
    RectLayout* l = getComponent<RectLayout>();
    if (!l) return;
    const Vec2 centre = screenRectOf(gameObject()).center();
    // Moves by the distance still missing: with the centre at 100, the pointer at 130 and an
    // offset of -10, the target is 120 and the shift 20.
    l->anchoredPosition += p + Vec2{Off_Set.x, Off_Set.y} - centre;
}

void DragObj::onPointerDown(const PointerEvent& e) {
    if (!isActive) return;
    touch_id = e.pointerId;
    if (!spriteDragActive) return;
    // Keeping this offset stops the element from jumping to centre itself under the finger.
    const Vec2 d = screenRectOf(gameObject()).center() - pointer(e);
    Off_Set = {d.x, d.y, 0};
}

void DragObj::onBeginDrag(const PointerEvent&) {
    if (!isActive || !spriteDragActive) return;
    dragging = true;
    if (!useUpdateMode) return;
    if (follow_) stopRoutine(follow_);
    follow_ = startRoutine(follow());
}

void DragObj::onDrag(const PointerEvent& e) {
    if (useUpdateMode || !isActive || !dragging) return;
    place(pointer(e));
}

void DragObj::onEndDrag(const PointerEvent&) {
    if (follow_) stopRoutine(follow_);
    follow_ = {};
    dragging = false;
}

Routine DragObj::follow() {
    while (dragging && isActive) {
        // The mouse position stands unless a touch with the pressed id is found.
        Vec2 p = input().mousePosition();
        for (const Touch& t : input().touches())
            if (t.fingerId == touch_id) p = t.position;
        place(p);
        co_await nextFrame();
    }
}

}  // namespace tarvex
