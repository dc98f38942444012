#pragma once
// Rectangle layout of an interface object in screen pixels, relative to its parent's rectangle:
// anchors (fractions of the parent), a pivot (fraction of its own rectangle), the pivot's offset
// from the anchors and the size beyond the anchors' span. A root canvas's rectangle is the screen;
// an object without a layout has its parent's rectangle, and a local scale other than one scales
// an object with all below it.
#include "platform/core/class_registry.h"
#include "platform/ui/ui_rect.h"

namespace tarvex {

class RectLayout : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};   ///< fraction of the parent rectangle, (0,0) bottom left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       ///< fraction of this rectangle that the position refers to
    Vec2 anchoredPosition;        ///< pixels from the anchors' reference point to the pivot
    Vec2 sizeDelta{100, 100};     ///< pixels added to the anchors' span (the size when both anchors meet)

    /// This rectangle inside a parent rectangle.
    UiRect layoutIn(const UiRect& parent) const;
    /// The rectangle on the screen now (walks up to the root canvas).
    UiRect screenRect() const;
    /// Width and height on the screen now.
    Vec2 size() const { return screenRect().size(); }
    /// Sets the size along both axes keeping the anchors (sizeDelta is adjusted), pixels.
    void setSize(Vec2 size);
    /// Fills the parent: anchors (0,0)-(1,1), no offset, no extra size.
    void stretchToParent();

    static void describe(ClassInfo<RectLayout>& c) {
        c.field("anchorMin", &RectLayout::anchorMin).field("anchorMax", &RectLayout::anchorMax)
            .field("pivot", &RectLayout::pivot).field("anchoredPosition", &RectLayout::anchoredPosition)
            .field("sizeDelta", &RectLayout::sizeDelta);
    }
};

/// An object's rectangle in its parent's unscaled frame and how that frame maps to the screen
/// (screen = local × scale + offset), the scales of the object and its ancestors included.
struct UiFrame {
    UiRect local;
    Vec2 scale{1, 1};
    Vec2 offset;
    /// The frame of the screen (a root canvas).
    static UiFrame screen(Vec2 size) { return {{0, 0, size.x, size.y}}; }
    /// The frame of `g`, a child of the object whose frame this is: laid out in this frame's
    /// rectangle, then scaled by its local scale about its pivot (the centre without a layout).
    UiFrame child(const GameObject& g) const;
    /// The rectangle on the screen (never of negative size).
    UiRect screenRect() const;
};

/// The screen rectangle of any interface object: the screen for a root canvas, its layout inside
/// its parent's rectangle, or its parent's rectangle when it has no layout. An object's local
/// scale (x, y) scales it and everything below it about its pivot (the centre without a layout).
UiRect screenRectOf(const GameObject& g);
/// The scale an object is drawn at: its own and its ancestors' below the root canvas.
Vec2 screenScaleOf(const GameObject& g);

}  // namespace tarvex
