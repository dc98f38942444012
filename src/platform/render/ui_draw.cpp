/*
 * Draws flat shapes, images and text through an ImGui foreground draw list, and lets fonts be
 * rasterised on a worker before the widget context exists. A call to bakeFontsAhead leaves its
 * atlas in a process-wide slot; create waits for it, adopts or drops it, then makes the context
 * and its backends. Each frame runs from beginFrame, which obtains the draw list, to endFrame,
 * which renders it to the renderer's output. Outside that span the list is null and drawing calls
 * do nothing. Text drawing and measuring share one line breaker and one scratch list of lines.
 */
#include "platform/render/ui_draw.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <future>
#include <system_error>

#include "platform/render/renderer.h"
#include "platform/window/window.h"

namespace tarvex::render {

namespace {
// Latin with its extensions (English, Portuguese) and Cyrillic (Russian).
const ImWchar kGlyphRanges[] = {0x0020, 0x024F, 0x0400, 0x04FF, 0};

ImU32 toU32(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// A half-open range of bytes pointing into the caller's text, so it is usable only while that text
// lives.
struct LineSpan {
    const char* begin;
    const char* end;
};

/// Adds the config's fonts to `atlas`; false when the font file cannot be loaded.
bool addFonts(ImFontAtlas& atlas, const UiConfig& config) {
    // Fonts go in by ascending size because create() later pairs the atlas's i-th font with the
    // i-th sorted size. Both sorts must stay the same.
    std::vector<float> sizes = config.fontSizes;
    std::sort(sizes.begin(), sizes.end());
    for (float s : sizes) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        if (!atlas.AddFontFromFileTTF(config.fontPath.c_str(), s, &cfg, kGlyphRanges)) return false;
    }
    return true;
}

/// Fonts baked ahead on a worker thread. No widget context exists while they bake (create()
/// waits for them before making one), so the thread shares nothing with the main one.
struct BakedFonts {
    // Member order matters: members are destroyed last to first, and the destructor of a
    // std::async future waits for its task. The worker has therefore finished before the atlas it
    // writes to is freed.
    UiConfig config;
    std::unique_ptr<ImFontAtlas> atlas;
    std::future<bool> done;
};
BakedFonts& bakedAhead() {
    static BakedFonts baked;
    return baked;
}
}  // namespace

void UiDraw::bakeFontsAhead(const UiConfig& config) {
    BakedFonts& b = bakedAhead();
    // A bake already waiting in the slot is kept and the new request ignored. Once a context
    // exists the chance has passed, since only create() collects the result.
    if (b.atlas || ImGui::GetCurrentContext() || config.fontSizes.empty()) return;
    b.config = config;
    b.atlas = std::make_unique<ImFontAtlas>();
    // The task takes its own copy of the config but only a raw pointer to the atlas, so the atlas
    // must stay in place until `done` is ready.
    auto bake = [atlas = b.atlas.get(), config] {
        // The file is probed first because ImGui raises an assertion, rather than just returning
        // null, when it cannot open a font file.
        if (!std::ifstream(config.fontPath, std::ios::binary).good() || !addFonts(*atlas, config)) return false;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Rasterising needs only the CPU, so no GL context is required on this thread. The pixels
        // stay in the atlas, and the later upload finds them already built.
        atlas->GetTexDataAsRGBA32(&pixels, &w, &h);  // what the GL backend uploads
        return pixels != nullptr;
    };
    try {
        b.done = std::async(std::launch::async, bake);
    } catch (const std::system_error&) {
        b.atlas.reset();  // no thread to be had: create() bakes them
    }
}

struct UiDraw::Impl {
    // Window and renderer are borrowed and must outlive this object, as both are used again in
    // every frame.
    window::Window* window = nullptr;
    Renderer* renderer = nullptr;
    ImGuiContext* context = nullptr;
    std::unique_ptr<ImFontAtlas> atlas;  ///< the fonts baked ahead, used by the context (which goes first)
    std::vector<std::pair<float, ImFont*>> fonts;  // by size, ascending
    // Non-null only between beginFrame() and endFrame(); the drawing methods test it to know
    // whether a frame is open.
    ImDrawList* list = nullptr;
    int clipDepth = 0;
    bool inFrame = false;
    std::vector<LineSpan> lines;  // reused between calls

    // Picks the smallest baked size that is not below the request, so glyphs are shrunk rather
    // than enlarged where possible. With 16, 24 and 32 baked, 18 uses 24, while 40 falls back to
    // 32. The list must not be empty, which create() ensures by refusing a config without sizes.
    ImFont* fontFor(float size) const {
        for (const auto& [s, f] : fonts)
            if (s >= size) return f;
        return fonts.back().second;
    }

    /// Splits text into lines at newlines and, with wrapWidth above 0, at the width.
    void breakLines(std::string_view text, float size, float wrapWidth, std::vector<LineSpan>& out) const {
        out.clear();
        ImFont* font = fontFor(size);
        const float scale = size / font->FontSize;
        const char* p = text.data();
        const char* end = text.data() + text.size();
        // The test is <= so that text ending in a newline still yields its last, empty line: "a\n"
        // gives "a" and "".
        while (p <= end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
            const char* paraEnd = nl ? nl : end;
            if (wrapWidth <= 0 || p == paraEnd) {
                out.push_back({p, paraEnd});
            } else {
                const char* s = p;
                while (s < paraEnd) {
                    const char* brk = font->CalcWordWrapPositionA(scale, s, paraEnd, wrapWidth);
                    // Forces at least one byte of progress, without which this loop would never
                    // end.
                    if (brk <= s) brk = s + 1;  // a single glyph wider than the rect
                    // Blanks at the break are dropped from both sides: trailing ones so they don't
                    // shift centred or right-aligned lines, leading ones so the next line starts
                    // at its first word.
                    const char* lineEnd = brk;
                    while (lineEnd > s && (lineEnd[-1] == ' ' || lineEnd[-1] == '\t')) --lineEnd;
                    out.push_back({s, lineEnd});
                    s = brk;
                    while (s < paraEnd && (*s == ' ' || *s == '\t')) ++s;
                }
            }
            if (!nl) break;
            p = nl + 1;
        }
    }

    float lineWidth(LineSpan l, float size) const {
        ImFont* font = fontFor(size);
        return font->CalcTextSizeA(size, FLT_MAX, 0, l.begin, l.end).x;
    }
};

UiDraw::UiDraw() : impl_(std::make_unique<Impl>()) {}

// ImGui's current context is global, so only one UiDraw can exist at a time. On failure the
// context is destroyed and nulled, which makes the destructor of the half-built object return
// early.
Result<std::unique_ptr<UiDraw>> UiDraw::create(window::Window& window, Renderer& renderer, const UiConfig& config) {
    if (ImGui::GetCurrentContext()) {
        return Status::failure("ui: widget drawing is already set up for a window");
    }
    if (!std::ifstream(config.fontPath, std::ios::binary).good()) {
        return Status::failure("ui: cannot read the font file '" + config.fontPath + "'");
    }
    if (config.fontSizes.empty()) {
        return Status::failure("ui: no font sizes given");
    }
    std::unique_ptr<UiDraw> ui(new UiDraw());
    Impl& d = *ui->impl_;
    d.window = &window;
    d.renderer = &renderer;
    // the fonts baked ahead when they are this config's and baked well; else they are baked here
    BakedFonts& baked = bakedAhead();
    if (baked.atlas) {
        // get() blocks until the worker is done, and must come before the atlas is moved or freed.
        // The sizes are compared in the order given, so the same sizes listed differently count as
        // another config and are baked anew.
        const bool good = baked.done.valid() && baked.done.get();
        if (good && baked.config.fontPath == config.fontPath && baked.config.fontSizes == config.fontSizes)
            d.atlas = std::move(baked.atlas);
        baked.atlas.reset();
    }
    // Given an atlas, the context only borrows it; given null, it creates and owns one, which
    // addFonts() fills below.
    d.context = ImGui::CreateContext(d.atlas.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the window owns the cursor
    if (!d.atlas && !addFonts(*io.Fonts, config)) {
        ImGui::DestroyContext(d.context);
        d.context = nullptr;
        return Status::failure("ui: cannot load the font '" + config.fontPath + "'");
    }
    std::vector<float> sizes = config.fontSizes;
    std::sort(sizes.begin(), sizes.end());
    for (int i = 0; i < io.Fonts->Fonts.Size && std::size_t(i) < sizes.size(); ++i)
        d.fonts.emplace_back(sizes[std::size_t(i)], io.Fonts->Fonts[i]);
    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.nativeWindow()), window.nativeGlContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext(d.context);
        d.context = nullptr;
        return Status::failure("ui: cannot set up the widget drawing backends");
    }
    return ui;
}

// The backends need the live context to shut down, so it goes after them. The baked atlas is freed
// later still, with impl_, because the context refers to it until then. A frame left open is ended
// without being drawn.
UiDraw::~UiDraw() {
    if (!impl_->context) return;
    if (impl_->inFrame) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(impl_->context);
}

void UiDraw::beginFrame() {
    Impl& d = *impl_;
    if (d.inFrame) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Set after the SDL backend's NewFrame, which writes its own display size and scale, and
    // before ImGui::NewFrame, which reads them. Moving these lines either way would lose the
    // override.
    io.DisplaySize = ImVec2(float(d.window->width()), float(d.window->height()));
    const float scale = d.renderer->frameScale();
    io.DisplayFramebufferScale = ImVec2(scale, scale);  // larger while capturing
    ImGui::NewFrame();
    d.list = ImGui::GetForegroundDrawList();
    d.clipDepth = 0;
    d.inFrame = true;
}

// Clip rects still pushed are popped first, so a missing popClipRect() doesn't outlast the frame.
// The output is bound just before the draw data is issued, as the GL backend draws into whatever
// framebuffer is bound.
void UiDraw::endFrame() {
    Impl& d = *impl_;
    if (!d.inFrame) return;
    while (d.clipDepth > 0) popClipRect();
    ImGui::Render();
    d.renderer->bindFrameOutput();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    d.inFrame = false;
    d.list = nullptr;
}

void UiDraw::rect(const UiRect& r, Color fill, float rounding) {
    if (!impl_->list) return;
    impl_->list->AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, toU32(fill), rounding);
}

void UiDraw::rectOutline(const UiRect& r, Color color, float thickness, float rounding) {
    if (!impl_->list) return;
    impl_->list->AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, toU32(color), rounding, 0, thickness);
}

void UiDraw::line(Vec2 a, Vec2 b, Color color, float thickness) {
    if (!impl_->list) return;
    impl_->list->AddLine({a.x, a.y}, {b.x, b.y}, toU32(color), thickness);
}

void UiDraw::disc(Vec2 centre, float radius, Color color) {
    if (!impl_->list || !(radius > 0)) return;
    // The segment count grows with the radius: 100 gives 75, 10 is raised to 12, and radii from
    // about 342 stay at 256.
    const int segments = std::clamp(static_cast<int>(radius * 0.75f), 12, 256);
    impl_->list->AddCircleFilled({centre.x, centre.y}, radius, toU32(color), segments);
}

void UiDraw::ring(Vec2 centre, float inner, float outer, Color color) {
    ImDrawList* list = impl_->list;
    if (!list || !(outer > inner) || inner < 0) return;
    // a strip of quads round the centre, fine enough that the inner edge reads as a circle
    const int n = std::clamp(static_cast<int>(inner * 0.5f), 64, 720);
    const ImU32 col = toU32(color);
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // The reserved counts must match exactly what the two loops write: two vertices and six
    // indices per segment. Reserving may also start a new vertex range and reset the current
    // index, so `base` is read after this call and before the first vertex.
    list->PrimReserve(n * 6, n * 2);
    const auto base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float c = std::cos(a), s = std::sin(a);
        list->PrimWriteVtx({centre.x + c * inner, centre.y + s * inner}, uv, col);
        list->PrimWriteVtx({centre.x + c * outer, centre.y + s * outer}, uv, col);
    }
    for (int i = 0; i < n; ++i) {
        // Vertex base + 2i is on the inner edge and the next one on the outer. The modulo closes
        // the ring: with n = 64, segment 63 joins back to the pair at base.
        const auto i0 = static_cast<ImDrawIdx>(base + 2 * i), i1 = static_cast<ImDrawIdx>(base + 2 * ((i + 1) % n));
        list->PrimWriteIdx(i0);
        list->PrimWriteIdx(static_cast<ImDrawIdx>(i0 + 1));
        list->PrimWriteIdx(static_cast<ImDrawIdx>(i1 + 1));
        list->PrimWriteIdx(i0);
        list->PrimWriteIdx(static_cast<ImDrawIdx>(i1 + 1));
        list->PrimWriteIdx(i1);
    }
}

void UiDraw::image(TextureHandle texture, const UiRect& r, const ImageStyle& s) {
    Impl& d = *impl_;
    if (!d.list || r.width <= 0 || r.height <= 0) return;
    const unsigned name = d.renderer->glTextureName(texture);
    if (!name) return;
    const auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name));
    const ImU32 col = toU32(s.tint);
    const float amount = std::clamp(s.fillAmount, 0.0f, 1.0f);
    // Textures are stored bottom row first: flip v for the widget layer's top-down coordinates.
    auto uvAt = [&](float fx, float fy) {
        // fx and fy run from 0 to 1 from the rect's top-left corner. With uvMin.y = 0.25 the top
        // edge samples v = 0.75, so the uv range is measured from the top of the picture.
        return ImVec2(s.uvMin.x + (s.uvMax.x - s.uvMin.x) * fx, 1 - (s.uvMin.y + (s.uvMax.y - s.uvMin.y) * fy));
    };
    switch (s.fill) {
        case FillMethod::None:
            if (s.rounding > 0) d.list->AddImageRounded(id, {r.x, r.y}, {r.x + r.width, r.y + r.height}, uvAt(0, 0), uvAt(1, 1), col, s.rounding);
            else d.list->AddImage(id, {r.x, r.y}, {r.x + r.width, r.y + r.height}, uvAt(0, 0), uvAt(1, 1), col);
            break;
        case FillMethod::Horizontal: {
            if (amount <= 0) break;
            // The rect and the uv are cut by the same fractions, so the picture is uncovered, not
            // squeezed. An amount of 0.25 draws the left quarter, or the right one (0.75 to 1)
            // when reversed.
            const float f0 = s.fillReverse ? 1 - amount : 0, f1 = s.fillReverse ? 1 : amount;
            d.list->AddImage(id, {r.x + r.width * f0, r.y}, {r.x + r.width * f1, r.y + r.height}, uvAt(f0, 0), uvAt(f1, 1), col);
            break;
        }
        case FillMethod::Vertical: {
            if (amount <= 0) break;
            // from the bottom edge up (or from the top down when reversed)
            const float f0 = s.fillReverse ? 0 : 1 - amount, f1 = s.fillReverse ? amount : 1;
            d.list->AddImage(id, {r.x, r.y + r.height * f0}, {r.x + r.width, r.y + r.height * f1}, uvAt(0, f0), uvAt(1, f1), col);
            break;
        }
        case FillMethod::Radial360: {
            if (amount <= 0) break;
            const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f, hw = r.width * 0.5f, hh = r.height * 0.5f;
            // Finds where a ray from the centre meets the rect's edge. Angle 0 points up and grows
            // clockwise, or anticlockwise when reversed. For a 100 by 50 rect at 45 degrees, t is
            // min(70.7, 35.4), so the point lies 25 right and 25 up from the centre. The 1e-6
            // tests avoid dividing by zero on the axes.
            auto border = [&](float theta) {
                const float dx = std::sin(theta) * (s.fillReverse ? -1.0f : 1.0f), dy = -std::cos(theta);
                const float t = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : FLT_MAX,
                                         std::abs(dy) > 1e-6f ? hh / std::abs(dy) : FLT_MAX);
                return ImVec2(cx + dx * t, cy + dy * t);
            };
            auto uvOf = [&](ImVec2 p) { return uvAt((p.x - r.x) / r.width, (p.y - r.y) / r.height); };
            // A full turn takes 128 slices; an amount of 0.25 takes 32 over 90 degrees.
            const int steps = std::max(1, int(std::ceil(amount * 128)));
            const float total = amount * 2 * 3.14159265f;
            const ImVec2 c(cx, cy);
            ImVec2 prev = border(0);
            for (int i = 1; i <= steps; ++i) {
                const ImVec2 p = border(total * float(i) / float(steps));
                // The last corner is given twice, which turns the quad into a triangle from the
                // centre to two border points.
                d.list->AddImageQuad(id, c, prev, p, p, uvOf(c), uvOf(prev), uvOf(p), uvOf(p), col);
                prev = p;
            }
            break;
        }
    }
}

void UiDraw::text(std::string_view utf8, const UiRect& r, const TextStyle& s) {
    Impl& d = *impl_;
    if (!d.list || utf8.empty() || s.size <= 0) return;
    d.breakLines(utf8, s.size, s.wrap ? r.width : 0, d.lines);
    const float lineH = s.size * s.lineSpacing;
    // Spacing applies between lines but not after the last: three lines of size 20 at spacing 1.5
    // take 2 × 30 + 20 = 80, so centring in a height of 100 starts 10 down. Non-empty text gives
    // at least one line, so the subtraction cannot wrap round.
    const float totalH = lineH * float(d.lines.size() - 1) + s.size;
    float y = r.y;
    if (s.valign == TextVAlign::Middle) y = r.y + (r.height - totalH) * 0.5f;
    else if (s.valign == TextVAlign::Bottom) y = r.y + r.height - totalH;
    ImFont* font = d.fontFor(s.size);
    const ImU32 col = toU32(s.color), shadow = toU32(s.shadow), outline = toU32(s.outline);
    // the rim: the glyphs stamped around their place, one pixel out per 16 pixels of height
    const float rim = std::max(1.0f, std::round(s.size / 16));
    constexpr float kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const LineSpan& l : d.lines) {
        float x = r.x;
        if (s.align != TextAlign::Left) {
            const float w = d.lineWidth(l, s.size);
            x = s.align == TextAlign::Center ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        }
        if (l.end > l.begin) {
            // An outline takes the place of the shadow; the two are not combined. Either is added
            // before the text itself so that the glyphs end up on top.
            if (s.outline.a > 0) {
                for (const auto& o : kAround)
                    d.list->AddText(font, s.size, {std::round(x) + o[0] * rim, std::round(y) + o[1] * rim}, outline,
                                    l.begin, l.end);
            } else if (s.shadow.a > 0) {
                const float off = std::max(1.0f, s.size / 16);
                d.list->AddText(font, s.size, {std::round(x) + off, std::round(y) + off}, shadow, l.begin, l.end);
            }
            d.list->AddText(font, s.size, {std::round(x), std::round(y)}, col, l.begin, l.end);
        }
        // Empty lines draw nothing but still move down, which keeps blank lines in the text
        // visible as gaps.
        y += lineH;
    }
}

// Returns the widest line and one `size` of height per line, so three lines at 20 measure 60. It
// needs the fonts but no open frame, and overwrites the same scratch lines that text() uses.
Vec2 UiDraw::measureText(std::string_view utf8, float size, float wrapWidth) const {
    Impl& d = *impl_;
    if (utf8.empty() || size <= 0) return {0, 0};
    d.breakLines(utf8, size, wrapWidth, d.lines);
    float w = 0;
    for (const LineSpan& l : d.lines) w = std::max(w, d.lineWidth(l, size));
    return {w, size * float(d.lines.size())};
}

void UiDraw::pushClipRect(const UiRect& r) {
    if (!impl_->list) return;
    // The final true intersects the rect with the current clip, so a nested clip can only narrow
    // what its parent allows.
    impl_->list->PushClipRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, true);
    ++impl_->clipDepth;
}

void UiDraw::popClipRect() {
    // The depth counts only rects pushed through this class; stopping at 0 keeps an extra pop from
    // removing the draw list's own base clip rect.
    if (!impl_->list || impl_->clipDepth == 0) return;
    impl_->list->PopClipRect();
    --impl_->clipDepth;
}

}  // namespace tarvex::render
