#pragma once
// Drawing for the widget layer: rectangles, images, text and clip rectangles, drawn on top of
// the frame in call order. Coordinates are window pixels, origin top-left, y down.
//
//     ui.beginFrame();
//     ui.rect({10, 10, 200, 40}, {0, 0, 0, 0.5f}, 6);
//     ui.text("Патронов Нет!", {10, 10, 200, 40}, {.size = 24, .align = TextAlign::Center});
//     ui.endFrame();   // before renderer.endFrame()
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/math/math.h"
#include "platform/render/render_handles.h"

namespace tarvex::window {
class Window;
}

namespace tarvex::render {

class Renderer;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 18;                  ///< pixel height of a line
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    bool wrap = false;                ///< break lines at the rect width
    float lineSpacing = 1;            ///< multiple of the line height
    Color shadow{0, 0, 0, 0};         ///< drop shadow colour (alpha 0 = none)
    Color outline{0, 0, 0, 0};        ///< rim around the glyphs (alpha 0 = none); replaces the shadow
};

enum class FillMethod : std::uint8_t {
    None,
    Horizontal,  ///< shown from the left (or right with fillReverse)
    Vertical,    ///< shown from the bottom (or top with fillReverse)
    Radial360,   ///< a pie from the top, clockwise (counter-clockwise with fillReverse)
};

struct ImageStyle {
    Vec2 uvMin{0, 0}, uvMax{1, 1};    ///< top-left and bottom-right of the image part shown
    Color tint{1, 1, 1, 1};
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;             ///< 0..1
    bool fillReverse = false;
    float rounding = 0;               ///< corner radius, pixels (FillMethod::None only)
};

struct UiConfig {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::vector<float> fontSizes{14, 18, 24, 32, 48};  ///< sizes baked; others scale the next larger
};

class UiDraw {
public:
    /// Sets up the widget drawing for a window and renderer (one at a time). Fails with a
    /// message when the font cannot be loaded.
    static Result<std::unique_ptr<UiDraw>> create(window::Window& window, Renderer& renderer, const UiConfig& config = {});
    /// Starts baking the fonts of `config` on a worker thread, for the next create() with the same
    /// config to take: called at the program's start, the baking runs while the window and the
    /// renderer are made. Without it create() and the first frame bake them.
    static void bakeFontsAhead(const UiConfig& config = {});
    ~UiDraw();
    UiDraw(const UiDraw&) = delete;
    UiDraw& operator=(const UiDraw&) = delete;

    /// Starts collecting draw commands for this frame (after renderer.beginFrame()).
    void beginFrame();
    /// Draws everything collected on top of the frame (before renderer.endFrame()).
    void endFrame();

    void rect(const UiRect& r, Color fill, float rounding = 0);
    void rectOutline(const UiRect& r, Color color, float thickness = 1, float rounding = 0);
    void line(Vec2 a, Vec2 b, Color color, float thickness = 1);
    /// A filled disc of `radius` pixels.
    void disc(Vec2 centre, float radius, Color color);
    /// The filled band between `inner` and `outer` radius (pixels), e.g. a mask with a round hole.
    void ring(Vec2 centre, float inner, float outer, Color color);
    /// An image (a texture or a render texture's colour) stretched over `r`.
    void image(TextureHandle texture, const UiRect& r, const ImageStyle& style = {});
    /// UTF-8 text placed inside `r` by the style's alignment; with `wrap`, broken at the width.
    void text(std::string_view utf8, const UiRect& r, const TextStyle& style = {});
    /// Width and height of `utf8` at `size` pixels, wrapped at `wrapWidth` when above 0.
    Vec2 measureText(std::string_view utf8, float size, float wrapWidth = 0) const;
    /// Clips what follows to `r` (intersected with the current clip) until popClipRect.
    void pushClipRect(const UiRect& r);
    void popClipRect();

private:
    UiDraw();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarvex::render
