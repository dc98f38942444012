#pragma once
// A text widget: the content, colour, size in pixels, alignment inside its rectangle, and its
// preferred size from the font's metrics.
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/graphic.h"

namespace tarvex {

enum class TextAnchor : int {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    Text() { color = {50.0f / 255, 50.0f / 255, 50.0f / 255, 1}; }

    std::string text;  ///< UTF-8; "\n" breaks lines
    int fontSize = 14;  ///< pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;  ///< multiple of the font's line height
    bool wrap = true;       ///< long lines wrap at the rectangle's width
    /// A rim drawn around the glyphs (alpha 0: none), so the text reads over a bright or busy view.
    /// An outlined text is drawn at least as opaque as its rim.
    Color outline{0, 0, 0, 0};

    /// Width and height the text needs when laid out within `wrapWidth` pixels (≤ 0: no wrapping).
    using Measure = std::function<Vec2(std::string_view text, int fontSize, float lineSpacing, float wrapWidth)>;
    /// The font metrics in use; the renderer installs its own. An empty function restores the
    /// built-in estimate (a glyph is 0.5 em wide, a line 1.15 em high).
    static void setMeasure(Measure m);
    static Vec2 measure(std::string_view text, int fontSize, float lineSpacing, float wrapWidth);

    /// Height needed for the whole text at the rectangle's current width, pixels.
    float preferredHeight() const;
    /// Width of the longest line without wrapping, pixels.
    float preferredWidth() const;

    static void describe(ClassInfo<Text>& c) {
        c.base<Graphic>().field("text", &Text::text).field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment).field("lineSpacing", &Text::lineSpacing).field("wrap", &Text::wrap)
            .field("outline", &Text::outline);
    }
};

}  // namespace tarvex
