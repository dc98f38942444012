#pragma once
// Base of the drawn widgets (text, image): a colour, whether it catches the pointer, and what a
// renderer needs to place it.
#include "platform/core/class_registry.h"
#include "platform/ui/ui_rect.h"

namespace tarvex {

class Canvas;

class Graphic : public Component {
public:
    Color color;                ///< tint (an image) or text colour; its alpha multiplies the groups'
    bool raycastTarget = true;  ///< catches the pointer (the hit goes to the handlers at or above it)

    /// The rectangle on the screen now, pixels.
    UiRect screenRect() const;
    /// The canvas it is drawn on, or null (then it is not drawn at all).
    Canvas* canvas() const;
    /// Colour alpha times the alpha of the canvas groups above it.
    float effectiveAlpha() const;

    static void describe(ClassInfo<Graphic>& c) {
        c.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace tarvex
