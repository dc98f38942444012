#pragma once
// The interface system of a world: keeps the canvases, builds each frame the list of widgets to
// draw in drawing order, and turns the pointer (mouse or touches) into pointer events on them.
//
// Drawing and hit order: root canvases by ascending sorting order (equal orders in the order they
// were enabled), each canvas's objects depth first, a parent before its children. The topmost
// raycast target under the pointer is the last one in that order whose rectangle holds the point;
// inactive objects, disabled canvases and groups that do not block raycasts are passed over. An
// open drop-down list lies above everything.
//
// Pointer ids: -1, -2, -3 for the left, right and middle mouse buttons, finger ids for touches.
// With the cursor locked the mouse pointer is the centre of the screen.
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_rect.h"

namespace tarvex {

class Canvas;
class Graphic;

/// One widget to draw, in drawing order.
struct UiDrawItem {
    Graphic* graphic = nullptr;   ///< a Text or an Image (dynamic_cast to tell)
    Canvas* canvas = nullptr;     ///< its root canvas
    UiRect rect;                  ///< screen pixels
    float alpha = 1;              ///< colour alpha times the canvas groups' alpha
    int sortingOrder = 0;         ///< of its root canvas
    bool raycastTarget = false;   ///< catches the pointer (enabled target, groups block raycasts)
};

class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// Pixels a pressed pointer must move before a drag begins.
    float dragThreshold = 10;

    /// A mouse press on a widget that takes presses or clicks is the interface's: the game's
    /// readers (the weapon's trigger) do not see it.
    void inputReady() override;
    /// Handles the frame's pointer input, then rebuilds the draw list.
    void render() override;
    /// Rebuilds the draw list from the objects as they are now.
    void refresh();
    /// The widgets to draw, as of the last render() or refresh().
    const std::vector<UiDrawItem>& drawList() const { return draw_; }
    /// Open drop-down lists, drawn after every item, the last one on top.
    const std::vector<Ref<Dropdown>>& openDropdowns() const { return open_; }

    /// The object of the topmost raycast target at a screen point now, or null (an open drop-down
    /// list answers with its drop-down's object).
    GameObject* raycast(Vec2 screenPoint);
    /// True when the pointer (-1 the mouse, else a finger id) was over a widget this frame.
    bool isPointerOverUi(int pointerId = -1) const;
    /// The object under a pointer this frame, or null.
    GameObject* hovered(int pointerId = -1) const;

    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void openDropdown(Dropdown& d);
    void closeDropdown(Dropdown& d);

private:
    struct Press {
        Ref<GameObject> press;  ///< took the down (or the click handler when nothing took it)
        Ref<GameObject> drag;   ///< the drag handler for this press
        Vec2 pressPosition;
        bool down = false, dragging = false, eligibleForClick = false, consumed = false;
    };
    struct Pointer {
        int id = -1;
        bool seen = false;  ///< still present this frame
        Vec2 position, lastPosition;
        Ref<GameObject> hit;
        std::vector<Ref<GameObject>> entered;  ///< hit object and its parents, under the pointer
        Press press[3];
    };

    void visit(GameObject& g, Canvas* root, const UiFrame& parentFrame, float alpha, bool blocks);
    GameObject* hitAt(Vec2 p);
    void processMouse();
    void processTouches();
    void hover(Pointer& p, GameObject* hit, const PointerEvent& e);
    void exitAll(Pointer& p, const PointerEvent& e);
    void pressDown(Pointer& p, int button, const PointerEvent& e);
    void pressMove(Pointer& p, int button, PointerEvent& e);
    void pressUp(Pointer& p, int button, PointerEvent& e);
    bool dropdownTakesPress(Vec2 at);
    PointerEvent eventFor(const Pointer& p, int button) const;

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<UiDrawItem> draw_;
    std::vector<Ref<Dropdown>> open_;
    std::vector<Ref<GameObject>> chain_;  ///< scratch for hover changes
    Pointer mouse_;
    std::vector<Pointer> touches_;
};

}  // namespace tarvex
