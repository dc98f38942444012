/*
 * Lets a test play input as a series of frames and read back what the interface sent. The input
 * helpers queue a closure on the driver's pending list and step the world once, so the input has
 * been handled when the helper returns. EventLog components attached with logOn append to the one
 * events vector, which keeps the order of events across objects. Widgets are built from the inside
 * out: button uses panel, which uses box.
 */
#pragma once
// A headless world with an 800×600 screen, helpers to build widgets at pixel rectangles, a
// pointer driven from inside the frame (so presses are "down" in that frame), and a component
// that records the pointer events it gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_system.h"
#include "support/ui_world.h"

namespace tarvex::test {

/// Records every pointer event as "name:kind:pointerId".
class EventLog : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
public:
    // Must be set before the first event arrives, because add writes through it; logOn points it
    // at the fixture's vector.
    std::vector<std::string>* out = nullptr;
    void add(const char* kind, const PointerEvent& e) {
        out->push_back(gameObject().name + ":" + kind + ":" + std::to_string(e.pointerId));
    }
    void onPointerEnter(const PointerEvent& e) override { add("enter", e); }
    void onPointerExit(const PointerEvent& e) override { add("exit", e); }
    void onPointerDown(const PointerEvent& e) override { add("down", e); }
    void onPointerUp(const PointerEvent& e) override { add("up", e); }
    void onPointerClick(const PointerEvent& e) override { add("click", e); }
    void onBeginDrag(const PointerEvent& e) override { add("begin", e); }
    void onDrag(const PointerEvent& e) override { add("drag", e); }
    void onEndDrag(const PointerEvent& e) override { add("end", e); }
};

class UiTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    // One frame runs before the test body, so widgets are added to a world that is already going.
    UiTest() {
        w.input().setScreenSize({800, 600});
        driver = w.createObject("InputDriver")->addComponent<InputDriver>();
        w.step(kDt);
    }

    Canvas* canvas(const std::string& name, int order) {
        auto* c = w.createObject(name)->addComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    /// An object with a layout placing it at (x, y, width, height) inside its parent.
    GameObject* box(const std::string& name, GameObject* parent, float x, float y, float wd, float ht) {
        return uiBox(w, name, parent, x, y, wd, ht);
    }
    /// A box with an image that catches the pointer.
    GameObject* panel(const std::string& name, GameObject* parent, float x, float y, float wd, float ht) {
        GameObject* g = box(name, parent, x, y, wd, ht);
        g->addComponent<Image>();
        return g;
    }
    // The listener keeps the pointer, not a copy of the count, so the counter must outlive the
    // last click.
    Button* button(const std::string& name, GameObject* parent, float x, float y, float wd, float ht, int* clicks) {
        auto* b = panel(name, parent, x, y, wd, ht)->addComponent<Button>();
        b->onClick.addListener([clicks] { ++*clicks; });
        return b;
    }
    EventLog* logOn(GameObject* g) {
        auto* l = g->addComponent<EventLog>();
        l->out = &events;
        return l;
    }

    // Without a closure this just lets one frame pass.
    void frame(std::function<void(Input&)> f = {}) {
        if (f) driver->pending.push_back(std::move(f));
        w.step(kDt);
    }
    // The coordinates are captured by value, since the closure runs later, inside the step.
    void moveTo(float x, float y) { frame([=](Input& in) { in.setPointer({x, y}); }); }
    void press(KeyCode k = KeyCode::Mouse0) { frame([=](Input& in) { in.pressKey(k); }); }
    void release(KeyCode k = KeyCode::Mouse0) { frame([=](Input& in) { in.releaseKey(k); }); }
    // Three frames: the pointer is in place before the button goes down, and down and up are seen
    // in different frames.
    void click(float x, float y) {
        moveTo(x, y);
        press();
        release();
    }
    void touch(int id, TouchPhase phase, float x, float y) {
        frame([=](Input& in) { in.setTouch({id, {x, y}, {}, phase}); });
    }

    World w;
    InputDriver* driver = nullptr;
    std::vector<std::string> events;
};

}  // namespace tarvex::test
