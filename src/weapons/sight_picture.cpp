/*
 * Draws what the player sees through the sight held in Sight::aimed: a scope's eyepiece and
 * reticle or a glowing dot, along with the turret text and the breath bar. lateUpdate waits for
 * the aiming blend to finish, projects the sight line onto the screen and redraws the shapes
 * around that point. For a scope the weapon's meshes are switched off meanwhile, and hide, which
 * also runs on a change of sight, switches them back on. Sizes come from angles, converted to
 * pixels by pixelsPerRadian and reticleMil.
 */
#include "weapons/sight_picture.h"

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/transform.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/vector_graphic.h"
#include "shell/cam_control.h"
#include "text/string_data_base.h"
#include "weapons/sight.h"
#include "weapons/weapon_fps.h"

namespace tarvex {

TARVEX_COMPONENT(SightPicture);

void SightPicture::describe(ClassInfo<SightPicture>& c) {
    c.field("shapes", &SightPicture::shapes).field("turretUI", &SightPicture::turretUI)
     .field("breathUI", &SightPicture::breathUI).field("breathFill", &SightPicture::breathFill)
     .field("eyepiece", &SightPicture::eyepiece).field("shadowGain", &SightPicture::shadowGain)
     .field("edge", &SightPicture::edge);
}

namespace {
constexpr float kMoaInMil = 0.2908882f;  // one minute of angle in milliradians

std::string word(int id, const char* english) { return SightPicture::localWord(id, english); }

/// Centre of a pixel, so one-pixel lines through it are sharp.
Vec2 pixelCentre(Vec2 p) { return {std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f}; }
}  // namespace

// The English word is the fallback when the string table gives an empty text for the id.
std::string SightPicture::localWord(int id, const char* english) {
    std::string s = StringDataBase::GetString(id);
    return s.empty() ? english : s;
}

// The scale at the middle of the view. With 60 degrees on 1080 pixels it is 540 / 0.577, about 935
// pixels per radian, so one mil is a little under a pixel. A field of view of zero or less gives
// 0.
float SightPicture::pixelsPerRadian(const Camera& cam, float screenHeight) {
    const float half = cam.fieldOfView * 0.5f * kDeg2Rad;
    return half > 0 ? screenHeight * 0.5f / std::tan(half) : 0;
}

// Pixels that one mil of the reticle takes up. In the first focal plane this follows the current
// view. Otherwise it is fixed at the top power: a 60-degree view at 10x on 1080 pixels gives about
// 9.4 pixels at any setting, so at 5x one reticle mil spans two real ones.
float SightPicture::reticleMil(const Sight& sight, float pxPerRad, float screenHeight) {
    if (sight.focalPlane == 1) return pxPerRad * 0.001f;
    // second focal plane: the reticle's size on the screen is the one that is true at the top power
    const WeaponFPS* w = sight.weapon();
    const float normal = w && w->normalFOV > 0 ? w->normalFOV : CameraControl::DefaultFOV;
    const float top = sight.magnificationMax > sight.magnification ? sight.magnificationMax : sight.magnification;
    const float half = Sight::aimFovFor(normal, top) * 0.5f * kDeg2Rad;
    return screenHeight * 0.5f / std::tan(half) * 0.001f;
}

std::string SightPicture::turretText(const Sight& s) {
    const bool moa = s.clickUnit == "moa";
    // Three clicks read +0.75 MOA or +0.3 mil; the sign is printed for positive values too, and
    // the decimals match the click size.
    const float per = moa ? 0.25f : 0.1f;
    char buf[128];
    const std::string elev = word(900, "Elev"), wind = word(901, "Wind");
    const int n = std::snprintf(buf, sizeof buf, "%s %+.*f %s   %s %+.*f %s", elev.c_str(), moa ? 2 : 1,
                                static_cast<double>(static_cast<float>(s.elevationClicks) * per), moa ? "MOA" : "mil",
                                wind.c_str(), moa ? 2 : 1, static_cast<double>(static_cast<float>(s.windageClicks) * per),
                                moa ? "MOA" : "mil");
    // snprintf returns the length it wanted, so `n` is a valid place to append only when it is
    // below the buffer size. %g prints 4 as "4x" and 2.5 as "2.5x".
    if (s.kind() == Sight::Kind::Scope && n > 0 && n < static_cast<int>(sizeof buf))
        std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "   %gx", static_cast<double>(s.power));
    return buf;
}

void SightPicture::awake() {
    // a filled image cannot be authored (its "type" is the component's): the bar is set up here
    if (Image* f = breathFill.get()) {
        f->type = Image::Type::Filled;
        f->fillMethod = Image::FillMethod::Horizontal;
        f->fillOrigin = 0;
    }
}

void SightPicture::onDisable() { hide(); }

// With nothing shown, hidden_ is empty and no renderer is touched, so repeated calls are harmless.
void SightPicture::hide() {
    if (VectorGraphic* g = shapes.get()) g->clear();
    if (Text* t = turretUI.get()) t->setEnabled(false);
    if (GameObject* b = breathUI.get()) b->setActive(false);
    showModel(true);
    shown_ = nullptr;
}

// Hiding reads the weapon from shown_, which must therefore be set first; showing works from
// hidden_ alone.
void SightPicture::showModel(bool show) {
    if (show) {
        for (const Ref<Component>& r : hidden_)
            if (Component* c = r.get()) c->setEnabled(true);
        hidden_.clear();
        return;
    }
    const Sight* s = shown_.get();
    if (!s || !s->weapon()) return;
    for (MeshRenderer* m : s->weapon()->gameObject().getComponentsInChildren<MeshRenderer>()) {
        // Renderers that were already off are not recorded, so showing the model later does not
        // switch them on.
        if (!m->enabled()) continue;
        m->setEnabled(false);
        hidden_.emplace_back(m);
    }
}

void SightPicture::lateUpdate() {
    Sight* s = Sight::aimed;
    WeaponFPS* w = s ? s->weapon() : nullptr;
    Camera* cam = Camera::main();
    if (!s || !w || !cam || w->t < 1) {
        if (shown_) hide();
        return;
    }
    if (shown_.get() != s) {
        // The old sight's meshes must come back before shown_ changes, or the new weapon's would
        // be added to the same list.
        hide();
        shown_ = s;
        if (s->kind() == Sight::Kind::Scope) showModel(false);
        // A count far outside the default travel of 200 clicks, so the text is written anew for
        // the new sight.
        lastElev_ = lastWind_ = 1 << 30;
    }
    const Vec2 screen = input().screenSize();
    const float pxr = pixelsPerRadian(*cam, screen.y);
    // the sight line far out: the reticle (a dot at infinity) sits where it meets the view
    const Vec3 p = cam->worldToScreenPoint(s->worldEye() + s->worldDirection() * 10000.0f);
    const Vec2 mid{screen.x * 0.5f, screen.y * 0.5f};
    // A point behind the camera has no useful screen position; the middle of the screen is used
    // instead.
    const Vec2 c = p.z > 0 ? Vec2{p.x, p.y} : mid;

    if (VectorGraphic* g = shapes.get()) {
        g->clear();
        if (s->kind() == Sight::Kind::Scope) {
            drawScope(*s, c, screen, pxr);
        } else if (s->kind() == Sight::Kind::Dot) {
            // the dot's own size, but never smaller than a bright point the eye finds at once
            const float r = std::max(2.2f, s->dotSize * 0.5f * kMoaInMil * 0.001f * pxr);
            Color glow = s->dotColor;
            glow.a *= 0.2f;
            // The widest and faintest disc goes first, so the dot itself ends up on top of its
            // glow.
            g->disc(c, r * 2.4f, glow);
            glow.a = s->dotColor.a * 0.45f;
            g->disc(c, r * 1.5f, glow);
            g->disc(c, r, s->dotColor);
        }
    }
    if (Text* t = turretUI.get()) {
        const bool turrets = s->kind() != Sight::Kind::Iron;
        t->setEnabled(turrets);
        // The string is built again only when a value it prints has changed.
        if (turrets && (s->elevationClicks != lastElev_ || s->windageClicks != lastWind_ || s->power != lastPower_)) {
            lastElev_ = s->elevationClicks;
            lastWind_ = s->windageClicks;
            lastPower_ = s->power;
            t->text = turretText(*s);
        }
    }
    if (GameObject* b = breathUI.get()) {
        // The bar stays up after the key is released, until the breath is full, and is red while
        // the breath is spent.
        const bool on = s->holdingBreath || s->breath < 1;
        if (b->activeSelf() != on) b->setActive(on);
        if (Image* f = breathFill.get()) {
            f->setFillAmount(s->breath);
            f->color = s->breathSpent ? Color{0.9f, 0.3f, 0.2f, 0.9f} : Color{0.9f, 0.9f, 0.9f, 0.9f};
        }
    }
}

// Needs `shapes` to be set, which lateUpdate checks before calling.
void SightPicture::drawScope(const Sight& s, Vec2 c, Vec2 screen, float pxPerRad) {
    VectorGraphic& g = *shapes.get();
    const Vec2 mid{screen.x * 0.5f, screen.y * 0.5f};
    const float radius = eyepiece * screen.y;
    // the eye sits on the view's axis: as the tube turns away from it, its edge closes in on one side
    Vec2 e = c + (c - mid) * shadowGain;
    // The black must reach past the farthest screen corner even when the ring is off centre: the
    // whole diagonal plus twice the offset covers that.
    const float far = std::sqrt(screen.x * screen.x + screen.y * screen.y) + 2 * (std::fabs(e.x - mid.x) + std::fabs(e.y - mid.y));
    // Drawn before the black ring, which then covers the ends of the lines. The extra 30 percent
    // of reach keeps the lines running to the rim when the eyepiece has shifted away from the
    // reticle.
    drawReticle(s, pixelCentre(c), reticleMil(s, pxPerRad, screen.y), radius * 1.3f);
    g.ring(e, radius, far, {0, 0, 0, 1});
    const int bands = 10;
    const float w = radius * edge / bands;
    for (int i = 0; i < bands; ++i) {
        const float k = static_cast<float>(i + 1) / bands;
        // Bands run inwards from the rim and soften it: the outermost has an opacity of about
        // 0.57, the innermost 0.08.
        g.ring(e, radius - w * static_cast<float>(i + 1), radius - w * static_cast<float>(i), {0, 0, 0, 0.6f * (1 - k) * (1 - k) + 0.08f});
    }
}

void SightPicture::drawReticle(const Sight& s, Vec2 c, float mil, float reach) {
    VectorGraphic& g = *shapes.get();
    const Color col = s.reticleColor;
    // Widths follow the reticle's scale within pixel limits: at 9 pixels per mil the line would be
    // 0.36 wide and is drawn at 1, and the post is 5.
    const float thin = std::clamp(std::round(0.04f * mil), 1.0f, 3.0f);
    const float thick = std::max(3.0f, std::round(0.5f * mil));
    auto cross = [&](float from, float to, float width) {
        // Parts that would begin beyond the reach are left out, so callers need not check for
        // posts that do not fit.
        if (from >= to) return;
        const float h = width * 0.5f;
        g.rect({c.x + from, c.y - h}, {c.x + to, c.y + h}, col);
        g.rect({c.x - to, c.y - h}, {c.x - from, c.y + h}, col);
        g.rect({c.x - h, c.y + from}, {c.x + h, c.y + to}, col);
        g.rect({c.x - h, c.y - to}, {c.x + h, c.y - from}, col);
    };
    switch (s.reticleKind()) {
        case Sight::Reticle::Duplex: {
            // the posts begin four mils out; in the second focal plane of a low-power scope, where
            // four mils sit in the middle of the view, at a share of the eyepiece instead
            const bool shareOfView = s.focalPlane != 1;
            // Example: with 9 pixels per mil and a reach of 600, four mils are 36 pixels but the
            // share is 132, so the posts begin at 132 and are 7 wide.
            const float inner = shareOfView ? std::max(4 * mil, 0.22f * reach) : 4 * mil;
            const float post = shareOfView ? std::max(thick, std::round(0.012f * reach)) : thick;
            cross(0, std::min(reach, inner), thin);
            cross(inner, reach, post);
            break;
        }
        case Sight::Reticle::MilDot: {
            // four dots a mil apart each way, the posts from five mils
            cross(0, std::min(reach, 5 * mil), thin);
            cross(5 * mil, reach, thick);
            // This is a radius, so a dot is 0.24 mil across unless the minimum of 1.2 pixels
            // applies.
            const float dot = std::max(1.2f, 0.12f * mil);
            for (int k = 1; k <= 4; ++k) {
                const float d = static_cast<float>(k) * mil;
                if (d > reach) break;
                for (Vec2 at : {Vec2{c.x + d, c.y}, Vec2{c.x - d, c.y}, Vec2{c.x, c.y + d}, Vec2{c.x, c.y - d}})
                    g.disc(at, dot, col);
            }
            break;
        }
        case Sight::Reticle::MoaHash: {
            // fifteen hash marks each way, every 2 MOA, or every 5 or 10 where 2 MOA would run
            // together on the screen; a long mark every fifth, the posts beyond the last
            const float moa = kMoaInMil * mil;
            float step = 2;
            for (float k : {5.0f, 10.0f})
                if (step * moa < 5) step = k;
            const float gap = step * moa;
            cross(0, std::min(reach, 15 * gap), thin);
            cross(15 * gap, reach, thick);
            for (int k = 1; k <= 15; ++k) {
                const float d = static_cast<float>(k) * gap;
                if (d > reach) break;
                // Half the mark's length, as it extends to both sides of the line. With a gap of
                // 10 pixels the marks are 10 long, and each fifth one 18.
                const float len = (k % 5 == 0 ? 0.8f : 0.4f) * gap + 1;
                const float h = thin * 0.5f;
                g.rect({c.x + d - h, c.y - len}, {c.x + d + h, c.y + len}, col);
                g.rect({c.x - d - h, c.y - len}, {c.x - d + h, c.y + len}, col);
                g.rect({c.x - len, c.y + d - h}, {c.x + len, c.y + d + h}, col);
                g.rect({c.x - len, c.y - d - h}, {c.x + len, c.y - d + h}, col);
            }
            break;
        }
    }
}

}  // namespace tarvex
