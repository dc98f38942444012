/*
 * Measures text for layout, through an installed function or else a built-in estimate. The
 * preferred sizes both go through Text::measure, so replacing the function changes them together.
 */
#include "platform/ui/text.h"

#include <algorithm>

namespace tarvex {

namespace {

Text::Measure& measureFn() {
    // A function-local static is built on first use, so setMeasure works even during static
    // initialisation.
    static Text::Measure m;
    return m;
}

/// Built-in metrics: every code point 0.5 em wide, lines 1.15 em; greedy wrapping at spaces.
Vec2 estimate(std::string_view text, int fontSize, float lineSpacing, float wrapWidth) {
    const float glyph = 0.5f * static_cast<float>(fontSize);
    const float lineH = 1.15f * static_cast<float>(fontSize) * lineSpacing;
    int lines = 1;
    float lineW = 0, wordW = 0, widest = 0;
    auto endWord = [&] {
        // A word moves down whole and is never split; the lineW test keeps an overlong first word
        // from leaving an empty line. At size 10 and wrap width 30, "aaa bbb" has 20 used with the
        // space, and 20 + 15 exceeds 30, giving two lines, 20 wide and 23 high at spacing 1.
        if (wrapWidth > 0 && lineW > 0 && lineW + wordW > wrapWidth) {
            widest = std::max(widest, lineW);
            ++lines;
            lineW = 0;
        }
        lineW += wordW;
        wordW = 0;
    };
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
        if (c == '\n') {
            endWord();
            widest = std::max(widest, lineW);
            lineW = 0;
            ++lines;
        } else if (c == ' ') {
            endWord();
            lineW += glyph;
        } else {
            wordW += glyph;
        }
    }
    // The last word has no separator after it to flush it.
    endWord();
    widest = std::max(widest, lineW);
    return {widest, static_cast<float>(lines) * lineH};
}

}  // namespace

void Text::setMeasure(Measure m) { measureFn() = std::move(m); }

Vec2 Text::measure(std::string_view t, int size, float spacing, float wrapWidth) {
    if (measureFn()) return measureFn()(t, size, spacing, wrapWidth);
    return estimate(t, size, spacing, wrapWidth);
}

float Text::preferredHeight() const {
    return measure(text, fontSize, lineSpacing, wrap ? screenRect().width : 0).y;
}

float Text::preferredWidth() const { return measure(text, fontSize, lineSpacing, 0).x; }

TARVEX_COMPONENT(Text);

}  // namespace tarvex
