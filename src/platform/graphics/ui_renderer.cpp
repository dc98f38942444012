/*
 * Draws the widget model over the 3D view. The install call hooks up a text measure backed by the
 * UI drawing's font and an overlay that refreshes the UiSystem, frees dead textures, then walks
 * the draw list and last the open dropdowns. Items are sent by their dynamic type to a text, image
 * or shape routine, which multiplies in the item's alpha and turns y from bottom-up to top-down.
 * One SpriteTextures is shared by all runs of the overlay, so a picture is uploaded once and not
 * on every run.
 */
#include "platform/graphics/ui_renderer.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/graphics/graphics_system.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vector_graphic.h"

namespace tarvex {

namespace {

// A picture's rows top-down (as files and sprites hold them) as a texture's rows, bottom-up: the
// widget drawing shows a texture's first row at the bottom.
render::TextureData bottomUp(const std::uint8_t* topDown, int w, int h) {
    render::TextureData data;
    data.width = w;
    data.height = h;
    // Four bytes per pixel; widening to size_t before the multiplication keeps the byte counts of
    // large pictures out of int range trouble.
    const size_t stride = static_cast<size_t>(w) * 4;
    data.rgba.resize(stride * static_cast<size_t>(h));
    // Row y is read from row h - 1 - y: with h = 3, rows 0, 1, 2 come from 2, 1, 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(topDown + static_cast<size_t>(h - 1 - y) * stride, stride, data.rgba.data() + static_cast<size_t>(y) * stride);
    return data;
}

// Textures of sprite files, made once per path for the renderer that drew them.
struct SpriteTextures {
    // Must be set before the first lookup, since uploads and frees go through it unchecked.
    render::Renderer* renderer = nullptr;
    std::unordered_map<std::string, render::TextureHandle> byPath;

    // textures of decoded pictures, freed once their sprite is gone
    struct Owned {
        // Weak, so that the cache does not keep a sprite alive and purge can see when it is gone.
        std::weak_ptr<Sprite> sprite;
        render::TextureHandle texture;
    };
    // Keyed by address, which a new sprite may reuse after an old one dies; an entry therefore
    // counts only while its weak pointer still locks to the sprite asked for.
    std::unordered_map<const Sprite*, Owned> byPixels;

    // Sprites with their own pixels are cached by object, the others by file path through the
    // overload below.
    render::TextureHandle get(const std::shared_ptr<Sprite>& sp) {
        if (!sp->rgba) return get(*sp);
        auto it = byPixels.find(sp.get());
        if (it != byPixels.end() && it->second.sprite.lock() == sp) return it->second.texture;
        // The entry belongs to a dead sprite that had the same address; its texture is freed
        // before the entry is overwritten, or the handle would be lost.
        if (it != byPixels.end()) renderer->destroyTexture(it->second.texture);
        render::TextureHandle h = renderer->createTexture(bottomUp(sp->rgba->data(), sp->width, sp->height), {false, true, false});
        byPixels[sp.get()] = {sp, h};
        return h;
    }
    /// Frees the textures whose pictures nobody holds any more.
    void purge() {
        // erase already returns the next entry, so the iterator advances by itself only when
        // nothing was removed.
        for (auto it = byPixels.begin(); it != byPixels.end();) {
            if (it->second.sprite.expired()) {
                renderer->destroyTexture(it->second.texture);
                it = byPixels.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A failed read is stored too, as a default handle, so a missing file is tried and warned
    // about once per path. These entries stay for the life of the cache; purge does not touch
    // them.
    render::TextureHandle get(const Sprite& s) {
        if (s.path.empty()) return {};
        auto it = byPath.find(s.path);
        if (it != byPath.end()) return it->second;
        render::TextureHandle h{};
        std::string file = Assets::resolve(s.path).string();
        // Sprite paths may leave out the extension: a resolved "icons/a" is read as "icons/a.png".
        if (!file.empty() && !file.ends_with(".png")) file += ".png";
        int w = 0, hgt = 0, n = 0;
        // The last argument makes stb_image deliver four channels whatever the file holds, which
        // is the layout bottomUp expects; n only receives the file's own count.
        unsigned char* px = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &hgt, &n, 4);
        if (px) {
            // bottomUp copies the pixels, so stb's buffer can be freed before the upload.
            const render::TextureData data = bottomUp(px, w, hgt);
            stbi_image_free(px);
            h = renderer->createTexture(data, {false, true, false});
        } else {
            Log::warn("sprite " + s.path + " could not be read; drawn as a plain rectangle");
        }
        byPath[s.path] = h;
        return h;
    }
};

Color toColor(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// The widget model's rectangles have their origin at the bottom left; the drawing's at the top left.
render::UiRect flip(const UiRect& r, float screenHeight) {
    // The top edge in drawing space is the screen height less the rectangle's upper edge: on a 600
    // high screen, y = 100 and height 50 give 450.
    return {r.x, screenHeight - r.y - r.height, r.width, r.height};
}

void drawText(render::UiDraw& ui, const Text& t, const UiRect& rect, float alpha, float screenH) {
    render::TextStyle st;
    // The font size is in the widget's own units, so the object's vertical screen scale turns it
    // into screen size.
    st.size = static_cast<float>(t.fontSize) * screenScaleOf(t.gameObject()).y;
    st.color = toColor(t.color, alpha);
    // The alignment counts nine cells row by row from the top left: 5 has remainder 2 (right) and
    // quotient 1 (middle).
    int a = static_cast<int>(t.alignment);
    st.align = a % 3 == 0 ? render::TextAlign::Left : a % 3 == 1 ? render::TextAlign::Center : render::TextAlign::Right;
    st.valign = a / 3 == 0 ? render::TextVAlign::Top : a / 3 == 1 ? render::TextVAlign::Middle : render::TextVAlign::Bottom;
    st.wrap = t.wrap;
    st.lineSpacing = t.lineSpacing;
    // The shadow fades with the item, or it would stay behind when the text is nearly gone.
    st.shadow = {0, 0, 0, 0.35f * alpha};
    if (t.outline.a > 0) {
        // a see-through fill would let its own rim darken it: an outlined text is at least as
        // opaque as its rim
        st.outline = toColor(t.outline, alpha);
        // A fill of 0.2 with a rim of 0.8 and an item alpha of 0.5 is drawn at 0.4.
        st.color.a = std::max(t.color.a, t.outline.a) * alpha;
    }
    ui.text(t.text, flip(rect, screenH), st);
}

// Picks one of three ways to draw: the texture when there is a valid one, a plain or rimmed
// rectangle when there is none and no fill, and a tinted white texture for a partly filled image
// without a picture.
void drawImage(render::UiDraw& ui, SpriteTextures& tex, const Image& img, const UiRect& rect, float alpha,
               float screenH) {
    Color tint = img.color;
    // A Selectable on the same object multiplies its state colour into the image's, channel by
    // channel.
    if (auto* sel = img.gameObject().getComponent<Selectable>()) {
        Color s = sel->stateColor();
        tint = {tint.r * s.r, tint.g * s.g, tint.b * s.b, tint.a * s.a};
    }
    render::ImageStyle st;
    st.tint = toColor(tint, alpha);
    if (img.type == Image::Type::Filled) {
        st.fillAmount = img.fillAmount;
        switch (img.fillMethod) {
            case Image::FillMethod::Horizontal: st.fill = render::FillMethod::Horizontal; st.fillReverse = img.fillOrigin == 1; break;
            case Image::FillMethod::Vertical: st.fill = render::FillMethod::Vertical; st.fillReverse = img.fillOrigin == 1; break;
            // Any method other than the two straight ones is drawn as a full radial fill, where
            // the direction and not the origin decides the reversal.
            default: st.fill = render::FillMethod::Radial360; st.fillReverse = !img.fillClockwise; break;
        }
    }
    render::TextureHandle h{};
    if (img.sprite && img.sprite->path.starts_with("texture:")) {
        // a camera's render texture: "texture:<handle>", never a file; a malformed number draws nothing
        const std::string& p = img.sprite->path;
        // The digits start at offset 8, the length of "texture:". The upper 32 bits go to the
        // handle's first field and the lower 32 to its second: 4294967298 gives {1, 2}.
        std::uint64_t v = 0;
        if (std::from_chars(p.data() + 8, p.data() + p.size(), v).ec == std::errc())
            h = {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xFFFFFFFFu)};
    } else if (img.sprite) {
        h = tex.get(img.sprite);
    }
    if (h.valid()) {
        ui.image(h, flip(rect, screenH), st);
    } else if (st.fill == render::FillMethod::None) {
        const float round = std::max(0.0f, img.rounding);
        if (img.rimWidth > 0) {
            // the rim lies inside the rectangle
            const float half = img.rimWidth * 0.5f;
            const UiRect in{rect.x + half, rect.y + half, rect.width - 2 * half, rect.height - 2 * half};
            ui.rectOutline(flip(in, screenH), st.tint, img.rimWidth, std::max(0.0f, round - half));
        } else {
            ui.rect(flip(rect, screenH), st.tint, round);
        }
    } else {
        // Only the image call takes the fill amount and direction, so a flat colour is drawn as a
        // white texture under the tint.
        ui.image(tex.renderer->whiteTexture(), flip(rect, screenH), st);
    }
}

// Shape points are screen positions already, so only their y is flipped and the item's rectangle
// is not needed.
void drawShapes(render::UiDraw& ui, const VectorGraphic& g, float alpha, float screenH) {
    for (const VectorGraphic::Shape& s : g.shapes) {
        const Color c = toColor(s.color, alpha);
        const Vec2 a{s.a.x, screenH - s.a.y}, b{s.b.x, screenH - s.b.y};
        switch (s.kind) {
            case VectorGraphic::Shape::Kind::Line: ui.line(a, b, c, s.thickness); break;
            case VectorGraphic::Shape::Kind::Rect:
                // The two corners may come in any order; the minimum and the absolute difference
                // give a top left corner and a size that is not negative.
                ui.rect({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, c);
                break;
            case VectorGraphic::Shape::Kind::Disc: ui.disc(a, s.outer, c); break;
            case VectorGraphic::Shape::Kind::Ring: ui.ring(a, s.inner, s.outer, c); break;
        }
    }
}

}  // namespace

// Both callbacks keep raw pointers, one to the UI drawing and one to the world, so these must
// outlive them.
void UiRenderer::install(World& world) {
    GraphicsSystem* g = GraphicsSystem::of(&world);
    if (!g || !g->attached() || !g->ui()) return;
    render::UiDraw* draw = g->ui();
    // Line spacing scales the measured height only: 40 high at spacing 1.5 reports 60.
    Text::setMeasure([draw](std::string_view text, int size, float spacing, float wrap) {
        Vec2 m = draw->measureText(text, static_cast<float>(size), wrap);
        return Vec2{m.x, m.y * spacing};
    });
    // Held by shared_ptr so that copies of the overlay callback work on the same cache.
    auto textures = std::make_shared<SpriteTextures>();
    textures->renderer = g->renderer();
    World* w = &world;
    g->addOverlay(100, [w, textures](render::UiDraw& ui) {
        UiSystem& sys = w->system<UiSystem>();
        // The refresh comes before the draw list is read, so that the list reflects the current
        // widgets.
        sys.refresh();
        textures->purge();
        // Read on every run, so the flip follows a resized screen.
        float screenH = w->input().screenSize().y;
        for (const UiDrawItem& item : sys.drawList()) {
            if (item.alpha <= 0.001f) continue;
            // A graphic of none of these three types is skipped without a message.
            if (auto* t = dynamic_cast<Text*>(item.graphic)) drawText(ui, *t, item.rect, item.alpha, screenH);
            else if (auto* i = dynamic_cast<Image*>(item.graphic)) drawImage(ui, *textures, *i, item.rect, item.alpha, screenH);
            else if (auto* v = dynamic_cast<VectorGraphic*>(item.graphic)) drawShapes(ui, *v, item.alpha, screenH);
        }
        // Lists are drawn after all widgets so that they lie over them; a reference whose dropdown
        // is gone yields null and is passed over.
        for (const auto& ref : sys.openDropdowns()) {
            Dropdown* d = ref.get();
            if (!d) continue;
            UiRect list = d->listRect();
            ui.rect(flip(list, screenH), {0.12f, 0.12f, 0.14f, 0.95f}, 4);
            for (int k = 0; k < static_cast<int>(d->options.size()); ++k) {
                UiRect r = d->optionRect(k);
                // The highlight goes down before the option's text, which would otherwise be
                // covered.
                if (k == d->highlightedOption) ui.rect(flip(r, screenH), {0.3f, 0.45f, 0.7f, 0.9f});
                render::TextStyle st;
                st.size = 16;
                st.valign = render::TextVAlign::Middle;
                ui.text(d->options[static_cast<size_t>(k)].text, flip(r, screenH), st);
            }
        }
    });
}

}  // namespace tarvex
