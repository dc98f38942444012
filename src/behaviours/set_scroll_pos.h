#pragma once
// Scrolls a list so that one of its elements is in view: the scroll area's content moves until the
// element's centre sits at the centre of the viewport (plus `offSet` pixels), kept inside the
// scroll area's limits. Without a target element, `rectTransform` is put with its pivot at the
// screen point `positionTo` × `factor`.
#include "platform/core/class_registry.h"

namespace tarvex {

class RectLayout;
class ScrollRect;

class SetScrollPos : public Component {
public:
    bool isActive = true;
    bool runOnEnable = true;
    Ref<ScrollRect> scrollRect;
    Ref<RectLayout> rectTransform;    ///< the element moved: the list's content (the scroll area's when unset)
    Ref<RectLayout> toRectTransform;  ///< the element brought into view
    Vec2 offSet;
    Vec3 positionTo;
    Vec3 factor{1, 1, 1};

    void setPosition();
    /// Brings `target` into view.
    void refresh(RectLayout* target);
    void setHorizontalZero();
    void setVerticalZero();

    void onEnable() override;

    static void describe(ClassInfo<SetScrollPos>& c);

private:
    RectLayout* moved();
};

}  // namespace tarvex
