#pragma once
// A canvas: the root of a tree of interface widgets drawn over the scene. Root canvases cover the
// screen and are drawn (and hit-tested) in ascending sorting order; a canvas below another is part
// of its parent's drawing. A disabled canvas hides and disables everything below it.
#include "platform/core/class_registry.h"

namespace tarvex {

class Canvas : public Component {
public:
    int sortingOrder = 0;  ///< higher is drawn later, on top, and gets the pointer first

    /// No canvas above it in the hierarchy.
    bool isRootCanvas() const;
    /// The nearest canvas at or above an object, or null.
    static Canvas* of(const GameObject& g);

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassInfo<Canvas>& c) { c.field("sortingOrder", &Canvas::sortingOrder); }
};

}  // namespace tarvex
