#pragma once
// Helpers for tests of widgets in a headless world: input changed from inside the frame (so a
// press is "down" in that frame) and boxes placed at pixel rectangles.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/rect_layout.h"

namespace tarvex::test {

/// Applies input changes at the start of the next frame's update, before the UI system reads them.
class InputDriver : public Component {
public:
    std::vector<std::function<void(Input&)>> pending;
    void update() override {
        for (auto& f : pending) f(input());
        pending.clear();
    }
};

/// An object under `parent` with a layout placing it at (x, y, width, height) inside it.
inline GameObject* uiBox(World& w, const std::string& name, GameObject* parent, float x, float y, float wd, float ht) {
    GameObject* g = w.createObject(name, &parent->transform());
    auto* r = g->addComponent<RectLayout>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {x, y};
    r->sizeDelta = {wd, ht};
    return g;
}

}  // namespace tarvex::test
