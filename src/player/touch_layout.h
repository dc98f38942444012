#pragma once
// A second layout of some interface rectangles for the touch controls of a phone: while touch
// controls are on, each listed rectangle takes its phone placement (clear of the on-screen sticks
// and buttons); otherwise it keeps the placement it was authored with. Follows the setting when it
// changes at run time.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class RectLayout;

class TouchLayout : public Component {
public:
    /// Where a rectangle goes on a phone (the fields of its RectLayout).
    struct Placement {
        Ref<RectLayout> target;
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 anchoredPosition;
        Vec2 sizeDelta{100, 100};
        static void describe(StructInfo<Placement>& s) {
            s.field("target", &Placement::target).field("anchorMin", &Placement::anchorMin)
                .field("anchorMax", &Placement::anchorMax).field("pivot", &Placement::pivot)
                .field("anchoredPosition", &Placement::anchoredPosition).field("sizeDelta", &Placement::sizeDelta);
        }
    };
    std::vector<Placement> touch;  ///< the phone placements

    /// Puts every listed rectangle in its phone placement (`on`) or back in its authored one.
    void apply(bool on);
    bool isTouchLayout() const { return applied_ == 1; }

    void awake() override;
    void onEnable() override;
    void update() override;
    static void describe(ClassInfo<TouchLayout>& c) {
        c.field("touch", &TouchLayout::touch).method("applyTouch", &TouchLayout::applyTouch)
            .method("applyDesktop", &TouchLayout::applyDesktop);
    }
    void applyTouch() { apply(true); }
    void applyDesktop() { apply(false); }

private:
    std::vector<Placement> authored_;  ///< the placements as loaded, one per entry of `touch`
    int applied_ = -1;                 ///< -1 not yet, 0 authored, 1 phone
};

}  // namespace tarvex
