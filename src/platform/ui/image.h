#pragma once
// An image widget: a sprite (or a plain rectangle without one) tinted by its colour, optionally
// filled only in part (gauges, timers, fades).
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace tarvex {

class Image : public Graphic {
public:
    enum class Type : int { Simple, Sliced, Tiled, Filled };
    enum class FillMethod : int { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;  ///< null: a rectangle in the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;        ///< Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: start edge 0..3
    float fillAmount = 1;      ///< 0..1, shown part when `type` is Filled
    bool fillClockwise = true;
    bool preserveAspect = false;
    float rounding = 0;        ///< corner radius of a plain rectangle, pixels (half its side: a disc)
    float rimWidth = 0;        ///< > 0: a plain rectangle is drawn as its rim only, this many pixels wide

    /// Sets the filled part, clamped to 0..1.
    void setFillAmount(float f) { fillAmount = clamp01(f); }

    static void describe(ClassInfo<Image>& c) {
        c.base<Graphic>().field("sprite", &Image::sprite).field("type", &Image::type)
            .field("fillMethod", &Image::fillMethod).field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount).field("fillClockwise", &Image::fillClockwise)
            .field("preserveAspect", &Image::preserveAspect).field("rounding", &Image::rounding)
            .field("rimWidth", &Image::rimWidth);
    }
};

}  // namespace tarvex
