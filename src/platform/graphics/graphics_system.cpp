/*
 * Mirrors the world's renderers, cameras, lights and environment into a render scene and draws
 * each frame from it. Components register through add; attach supplies the window and renderer and
 * collects those enabled earlier. Each render call copies the current settings and poses into the
 * scene, draws the texture cameras, then the main view and the overlays, and at last hands over a
 * finished capture and swaps. GPU assets are made on first need, not in attach. The static effect
 * calls find their system through the current world and add to the same scene.
 */
#include "platform/graphics/graphics_system.h"

#include <algorithm>

#include <stb/stb_image.h>

#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/graphics/point_light.h"
#include "platform/render/range_assets.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"
#include "platform/ui/sprite.h"
#include "platform/window/window.h"

namespace tarvex {

GraphicsSystem::GraphicsSystem(World& world) : world_(world), scene_(std::make_unique<render::RenderScene>()) {}
GraphicsSystem::~GraphicsSystem() = default;

GraphicsSystem* GraphicsSystem::of(World* world) { return world ? world->findSystem<GraphicsSystem>() : nullptr; }

// Loaded once, on first use, and shared by every GraphicsSystem; problems in the file are logged
// and the library is used with what load returned.
const render::MaterialLibrary& GraphicsSystem::materialLibrary() {
    static const render::MaterialLibrary library = [] {
        std::vector<std::string> problems;
        render::MaterialLibrary lib = render::MaterialLibrary::load(Assets::resolve("render/materials.json"), problems);
        for (const std::string& p : problems) Log::error(p);
        return lib;
    }();
    return library;
}

namespace {
// Holds painted pictures between paintTexturesAhead and the attach that takes them, outside any
// one system.
render::RangeAssets::Pictures& picturesAhead() {
    static render::RangeAssets::Pictures pictures;
    return pictures;
}
}  // namespace

// Needs no renderer, so the painting can be done before a window exists. To benefit a system it
// must run before that system's attach; a second call does nothing while the pictures wait.
void GraphicsSystem::paintTexturesAhead() {
    if (picturesAhead().empty()) picturesAhead() = render::RangeAssets::paint(materialLibrary());
}

// Keeps plain pointers, so window, renderer and ui must outlive their use here. ui may be null,
// and the overlays are then not drawn.
void GraphicsSystem::attach(window::Window& window, render::Renderer& renderer, render::UiDraw* ui) {
    window_ = &window;
    renderer_ = &renderer;
    ui_ = ui;
    pictures_ = std::move(picturesAhead());
    // A moved-from container has no promised content; clearing it makes the empty() test in
    // paintTexturesAhead reliable.
    picturesAhead().clear();
    // renderers created before the window was attached
    for (MeshRenderer* r : world_.findObjectsOfType<MeshRenderer>())
        if (r->isActiveAndEnabled()) add(*r);
    // add ignores components that are already listed, so those that registered themselves do no
    // harm here.
    for (Camera* c : world_.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) add(*c);
    for (PointLight* l : world_.findObjectsOfType<PointLight>())
        if (l->isActiveAndEnabled()) add(*l);
}

// Called by both syncInstances and AddMark, whichever comes first; later calls return at once.
void GraphicsSystem::makeAssets() {
    if (assets_ || !renderer_) return;
    assets_ = std::make_unique<render::RangeAssets>(*renderer_, materialLibrary(), std::move(pictures_));
    pictures_.clear();
    // Looked up once here, so that AddMark does not search by name for each mark.
    markMaterial_ = assets_->material("bulletHole");
    steelMarkMaterial_ = assets_->material("bulletHoleSteel");
}

// A lamp listed twice would be sent to the scene twice and light it doubly.
void GraphicsSystem::add(PointLight& l) {
    if (std::find_if(lights_.begin(), lights_.end(), [&](const Ref<PointLight>& x) { return x.get() == &l; }) ==
        lights_.end())
        lights_.emplace_back(&l);
}

void GraphicsSystem::remove(PointLight& l) {
    // Also sweeps out references whose object is already gone.
    std::erase_if(lights_, [&](const Ref<PointLight>& x) { return x.get() == &l || !x; });
}

void GraphicsSystem::add(MeshRenderer& r) {
    if (std::find_if(renderers_.begin(), renderers_.end(), [&](const Ref<MeshRenderer>& x) { return x.get() == &r; }) ==
        renderers_.end())
        renderers_.emplace_back(&r);
}

namespace {
// Undoes the packing in syncInstances: index in the upper 32 bits, generation in the lower. Index
// 3 and generation 7 are stored as 0x0000000300000007.
render::InstanceId idOf(std::uint64_t v) {
    return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xFFFFFFFFu)};
}
}  // namespace

// Takes the parts out of the scene and clears built_, so a renderer that is added again is built
// afresh from its current fields.
void GraphicsSystem::remove(MeshRenderer& r) {
    for (std::uint64_t id : r.instances_) scene_->removeInstance(idOf(id));
    r.instances_.clear();
    r.partLocal_.clear();
    r.built_ = false;
    std::erase_if(renderers_, [&](const Ref<MeshRenderer>& x) { return x.get() == &r || !x; });
}

void GraphicsSystem::add(Camera& c) {
    if (std::find_if(cameras_.begin(), cameras_.end(), [&](const Ref<Camera>& x) { return x.get() == &c; }) == cameras_.end())
        cameras_.emplace_back(&c);
}

void GraphicsSystem::remove(Camera& c) {
    // A target of 0 means no texture was made. The texture is destroyed here because the camera's
    // handle is the way to reach it.
    if (renderer_ && c.target_) {
        render::RenderTextureHandle h{static_cast<std::uint32_t>(c.target_ >> 32), static_cast<std::uint32_t>(c.target_)};
        renderer_->destroyRenderTexture(h);
        c.target_ = c.texture_ = 0;
    }
    std::erase_if(cameras_, [&](const Ref<Camera>& x) { return x.get() == &c || !x; });
}

// Texture cameras do not count. The tag beats any depth; otherwise the lowest depth wins, and the
// earlier registered of two equals.
Camera* GraphicsSystem::mainCamera() const {
    Camera* best = nullptr;
    for (const auto& ref : cameras_) {
        Camera* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || c->renderToTexture) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

// Null goes back to the world's own Environment. The override covers sky and ambient light, while
// fog still comes from the world.
void GraphicsSystem::setSkyOverride(Environment* sky) { skyOverride_ = Ref<Environment>(sky); }

// Takes effect at the next render and stays until switched off; the colours are used at intensity
// 1.
void GraphicsSystem::setAmbientOverride(bool on, Color fromAbove, Color fromBelow) {
    ambientOverride_ = on;
    ambientAbove_ = fromAbove;
    ambientBelow_ = fromBelow;
}

void GraphicsSystem::addOverlay(int order, std::function<void(render::UiDraw&)> draw) {
    overlays_.emplace_back(order, std::move(draw));
    // Lower orders are drawn first and so lie beneath. The stable sort keeps overlays of equal
    // order in the sequence they were added.
    std::stable_sort(overlays_.begin(), overlays_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// ---- building instances ----------------------------------------------------------------------------

namespace {

struct Built {
    render::Model model;
};

// Leaves p untouched when the name is not a primitive, and the caller then tries modelOf.
bool primitiveOf(const std::string& name, render::Primitive& p) {
    static const std::pair<const char*, render::Primitive> table[] = {
        {"box", render::Primitive::Box},       {"cylinder", render::Primitive::Cylinder},
        {"sphere", render::Primitive::Sphere}, {"capsule", render::Primitive::Capsule},
        {"plane", render::Primitive::Plane},   {"cone", render::Primitive::Cone},
        {"quad", render::Primitive::Quad},
    };
    for (auto& [n, v] : table)
        if (name == n) {
            p = v;
            return true;
        }
    return false;
}

// The scale acts on the chosen dimension of the models that take one: a gong at s = 2 is built
// with 0.5 * 2 = 1. Guns and paper targets ignore it, and a berm scales in its first measure
// alone.
bool modelOf(const render::RangeAssets& a, const std::string& name, float s, render::Model& out) {
    if (name == "pistol") out = a.pistol();
    else if (name == "revolver") out = a.revolver();
    else if (name == "rifle") out = a.rifle();
    else if (name == "smg") out = a.smg();
    else if (name == "boltRifle") out = a.boltRifle();
    else if (name == "shotgun") out = a.shotgun();
    else if (name == "paperTarget") out = a.paperTarget();
    else if (name == "ipscTarget") out = a.ipscTarget();
    else if (name == "natoTarget") out = a.natoTarget();
    else if (name == "steelPlate") out = a.steelPlate(0.25f * s);
    else if (name == "gong") out = a.gong(0.5f * s);
    else if (name == "booth") out = a.booth(2.4f * s);
    else if (name == "bench") out = a.bench(1.6f * s);
    else if (name == "berm") out = a.berm(40 * s, 3, 6);
    else if (name == "fence") out = a.fence(10 * s);
    else if (name == "pineTree") out = a.pineTree(8 * s);
    else if (name == "broadTree") out = a.broadTree(6 * s);
    else return false;
    return true;
}

}  // namespace

// Builds the scene instances of renderers not yet built, then updates the pose and visibility of
// all of them. Mesh, material, colour and size are read at building time, so a later change shows
// after the renderer is removed and added again.
void GraphicsSystem::syncInstances() {
    makeAssets();
    for (size_t i = 0; i < renderers_.size(); ++i) {
        MeshRenderer* r = renderers_[i].get();
        if (!r) continue;
        if (!r->built_) {
            // Set before the names are looked up, so an unknown mesh is warned about once and not
            // in every frame.
            r->built_ = true;
            render::Model model;
            render::Primitive prim;
            if (primitiveOf(r->mesh, prim)) {
                render::MaterialHandle mat = assets_->material(r->material);
                if (!r->material.empty() && !mat.valid())
                    Log::warn("no material named '" + r->material + "' (on '" + r->gameObject().name + "')");
                // With no valid material the default values of render::Material are the base.
                render::Material m;
                if (const render::Material* base = mat.valid() ? renderer_->material(mat) : nullptr) m = *base;
                // The tint multiplies the base, so 0.8 tinted by 0.5 gives 0.4 and white changes
                // nothing. This works on a copy, which leaves the shared library material as it
                // was for other objects.
                m.color = {m.color.r * r->color.r, m.color.g * r->color.g, m.color.b * r->color.b, m.color.a * r->color.a};
                m.uvScale = {m.uvScale.x * r->uvScale.x, m.uvScale.y * r->uvScale.y};
                m.unlit = m.unlit || r->unlit;
                m.depthPull = std::max(m.depthPull, r->depthPull);
                // A tint that lets light through needs blending, or its alpha would have no
                // effect.
                if (r->color.a < 1) m.blend = render::BlendMode::Transparent;
                render::MaterialHandle own = renderer_->createMaterial(m);
                r->ownMaterial_ = own.index;
                r->ownMaterialGen_ = own.generation;
                // A primitive takes its full size through this local matrix, whereas a named model
                // uses size.x as its one scale.
                model.add(assets_->mesh(prim), own, trs({0, 0, 0}, {}, r->size), r->castShadows);
            } else if (!modelOf(*assets_, r->mesh, r->size.x, model)) {
                Log::warn("no mesh or model named '" + r->mesh + "' (on '" + r->gameObject().name + "')");
                continue;
            }
            for (auto& part : model.parts) {
                render::MeshInstance inst;
                inst.mesh = part.mesh;
                inst.material = part.material;
                // Both the part and the component must allow shadows.
                inst.castShadows = part.castShadows && r->castShadows;
                inst.layerMask = static_cast<std::uint32_t>(r->layer);
                render::InstanceId id = scene_->addInstance(inst);
                r->instances_.push_back((static_cast<std::uint64_t>(id.index) << 32) | id.generation);
                // Stores 16 floats per part, in the same order as instances_, so that a part's
                // matrix can be found from its index.
                r->partLocal_.insert(r->partLocal_.end(), part.local.m, part.local.m + 16);
            }
        }
        // Read anew each frame, so moved objects follow without being rebuilt.
        Mat4 world = r->transform().localToWorldMatrix();
        for (size_t p = 0; p < r->instances_.size(); ++p) {
            render::MeshInstance* inst = scene_->instance(idOf(r->instances_[p]));
            if (!inst) continue;
            Mat4 local;
            // Part 2 takes floats 32 to 47.
            std::copy(r->partLocal_.begin() + static_cast<long>(p * 16), r->partLocal_.begin() + static_cast<long>(p * 16 + 16), local.m);
            inst->world = world * local;
            // A disabled renderer keeps its instances and is merely hidden, which makes enabling
            // it again cheap.
            inst->visible = r->isActiveAndEnabled();
        }
    }
}

// ---- the frame ----------------------------------------------------------------------------------

void GraphicsSystem::render() {
    if (!renderer_) return;
    // environment and light
    Environment* env = world_.findObjectOfType<Environment>();
    // With neither an override nor an Environment, the scene keeps the values it had.
    if (Environment* sky = skyOverride_ ? skyOverride_.get() : env) {
        scene_->sky.zenith = sky->skyZenith;
        scene_->sky.horizon = sky->skyHorizon;
        scene_->sky.ground = sky->skyGround;
        scene_->sky.cloudCover = sky->cloudCover;
        scene_->ambientSky = sky->ambientSky;
        scene_->ambientGround = sky->ambientGround;
        scene_->ambientIntensity = sky->ambientIntensity;
    }
    if (env) {
        scene_->fog.enabled = env->fog;
        scene_->fog.color = env->fogColor;
        scene_->fog.density = env->fogDensity;
    }
    // Must follow the sky block, which writes the same three ambient values.
    if (ambientOverride_) {
        scene_->ambientSky = ambientAbove_;
        scene_->ambientGround = ambientBelow_;
        scene_->ambientIntensity = 1;
    }
    // One Light is used, the one the world's search returns; without any, the last sun values
    // stay.
    if (Light* sun = world_.findObjectOfType<Light>()) {
        scene_->light.direction = sun->transform().forward();
        scene_->light.color = sun->color;
        scene_->light.intensity = sun->intensity;
        scene_->light.shadows = sun->shadows;
    }
    // the lamps where they are now (an emptied list keeps its room: no allocation per frame)
    scene_->localLights.clear();
    for (const auto& ref : lights_) {
        const PointLight* l = ref.get();
        if (!l || !l->isActiveAndEnabled()) continue;
        render::LocalLight d;
        d.position = l->transform().position();
        d.direction = l->transform().forward();
        d.color = l->color;
        d.intensity = l->intensity;
        d.range = l->range;
        d.spotAngle = l->spotAngle;
        scene_->localLights.push_back(d);
    }
    syncInstances();
    // particles and timed lines follow game time
    double now = world_.time().time();
    float dt = static_cast<float>(std::max(0.0, now - lastTime_));
    lastTime_ = now;
    scene_->particles.update(dt);
    // The scene's lines are rebuilt from lines_ every frame, so an expired one vanishes by not
    // being added again.
    scene_->clearLines();
    // A line drawn at 10 for 0.5 seconds is still shown at 10.5 and dropped after that.
    std::erase_if(lines_, [now](const TimedLine& l) { return l.until < now; });
    for (const auto& l : lines_) {
        Vec3 pts[2] = {l.a, l.b};
        scene_->addLine(pts, l.width, l.start, l.end, true);
    }

    renderer_->beginFrame();
    // Drawn before the main view and the overlays, so interface images show this frame's picture
    // and not the last one.
    drawCameraTargets();
    if (Camera* cam = mainCamera()) renderer_->render(*scene_, renderCamera(*cam));
    else renderer_->clear({0.05f, 0.05f, 0.06f, 1});
    if (ui_) {
        ui_->beginFrame();
        for (auto& [order, draw] : overlays_) draw(*ui_);
        ui_->endFrame();
    }
    renderer_->endFrame();
    // Comes after endFrame, so a capture that this frame completed is delivered in the same call.
    finishCapture();
    if (window_) window_->swap();
}

void GraphicsSystem::drawCameraTargets() {
    for (const auto& ref : cameras_) {
        Camera* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->renderToTexture) continue;
        // a hidden picture costs a whole second view: it is drawn once made, then only while shown
        if (!c->pictureShown && c->target_ && !c->rebuild_) continue;
        // a changed size is made again in place, so the texture id interface images hold stays valid
        if (c->target_ && (c->madeWidth_ != c->textureWidth || c->madeHeight_ != c->textureHeight)) c->rebuild_ = true;
        // Made on first drawing, even while the picture is hidden, so that interface images get a
        // valid texture id.
        if (!c->target_) {
            render::RenderTextureHandle h =
                renderer_->createRenderTexture(c->textureWidth, c->textureHeight, c->textureAntiAliasing);
            render::TextureHandle t = renderer_->renderTextureColor(h);
            c->target_ = (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
            c->texture_ = (static_cast<std::uint64_t>(t.index) << 32) | t.generation;
            c->madeWidth_ = c->textureWidth;
            c->madeHeight_ = c->textureHeight;
            // The new texture already has the current size, so a rebuild asked for earlier is
            // settled.
            c->rebuild_ = false;
        }
        render::RenderTextureHandle h{static_cast<std::uint32_t>(c->target_ >> 32), static_cast<std::uint32_t>(c->target_)};
        if (c->rebuild_) {
            // Flag and size are updated before the attempt, so a size that cannot be made is
            // warned about once and not retried each frame.
            c->rebuild_ = false;
            c->madeWidth_ = c->textureWidth;
            c->madeHeight_ = c->textureHeight;
            if (!renderer_->resizeRenderTexture(h, c->textureWidth, c->textureHeight, c->textureAntiAliasing))
                Log::warn("the render texture of '" + c->gameObject().name + "' could not be made at " +
                          std::to_string(c->textureWidth) + "x" + std::to_string(c->textureHeight));
        }
        renderer_->render(*scene_, renderCamera(*c), h);
    }
}

// An empty sprite restores the system cursor and counts as success. Without a window, or when the
// picture cannot be loaded, the result is false and the cursor stays as it is.
bool GraphicsSystem::setCursor(const Sprite* sprite, Vec2 hotSpot) {
    if (!window_) return false;
    if (!sprite || sprite->path.empty()) {
        window_->resetCursor();
        return true;
    }
    std::string file = Assets::resolve(sprite->path).string();
    if (file.empty()) return false;
    // Sprite paths may leave out the ending: "ui/hand" is read as "ui/hand.png".
    if (!file.ends_with(".png")) file += ".png";
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds, so a 32 x 32
    // cursor has 32 * 32 * 4 = 4096 bytes.
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!px) {
        Log::warn("cursor " + sprite->path + " could not be read; the cursor is unchanged");
        return false;
    }
    const bool ok = window_->setCursorImage({px, static_cast<size_t>(w) * static_cast<size_t>(h) * 4}, w, h,
                                            static_cast<int>(hotSpot.x), static_cast<int>(hotSpot.y));
    stbi_image_free(px);
    return ok;
}

// Only places the request; finishCapture writes the file at the end of a later render call, so the
// path must still be writable then.
void GraphicsSystem::screenshot(const std::string& path, int scale) {
    if (!renderer_) {
        Log::info("screenshot " + path + " not taken: no window");
        return;
    }
    capturePath_ = path;
    // An empty callback sends finishCapture down the file branch.
    captureDone_ = nullptr;
    capturing_ = true;
    // A scale of 0 or below is raised to 1.
    renderer_->requestCapture(std::max(1, scale));
}

// Without a renderer, done is called at once with no bytes; otherwise it runs inside a later
// render call, from finishCapture.
void GraphicsSystem::capturePng(std::function<void(std::vector<std::uint8_t>)> done) {
    if (!renderer_) {
        if (done) done({});
        return;
    }
    capturePath_.clear();
    captureDone_ = std::move(done);
    capturing_ = true;
    renderer_->requestCapture(1);
}

void GraphicsSystem::finishCapture() {
    // Asked every frame until the renderer has the image ready.
    if (!capturing_ || renderer_->capturePending()) return;
    capturing_ = false;
    const render::TextureData* img = renderer_->capturedImage();
    if (captureDone_) {
        // Moved out and cleared before the call, so done may itself request another capture
        // without having its new callback wiped.
        auto done = std::move(captureDone_);
        captureDone_ = nullptr;
        std::vector<std::uint8_t> png;
        // With no image the vector stays empty, which tells the callback that the capture failed.
        if (img) render::encodePng(*img, png);
        done(std::move(png));
        return;
    }
    const Status written = img ? render::writePng(*img, capturePath_) : Status::success();
    if (!img || !written) Log::error("screenshot " + capturePath_ + " failed: " + written.error());
    else Log::info("screenshot written: " + capturePath_);
}

// ---- effects -----------------------------------------------------------------------------------------

void GraphicsSystem::Emit(EffectKind kind, Vec3 position, Vec3 direction) {
    GraphicsSystem* g = of(World::current());
    if (!g || !g->renderer_) return;
    render::ParticleStyle s = kind == EffectKind::MuzzleFlash ? render::ParticleStyle::muzzleFlash()
                              : kind == EffectKind::Smoke     ? render::ParticleStyle::smoke()
                              : kind == EffectKind::Dust      ? render::ParticleStyle::dust()
                                                              : render::ParticleStyle::sparks();
    g->scene_->particles.emit(s, position, direction);
}

void GraphicsSystem::AddMark(Vec3 position, Vec3 normal, float size, bool steel) {
    GraphicsSystem* g = of(World::current());
    if (!g || !g->renderer_) return;
    // A mark can come before the first frame; the materials it needs would not exist yet.
    g->makeAssets();
    g->scene_->decals.add(position, normal, size, 0, steel ? g->steelMarkMaterial_ : g->markMaterial_);
}

// Needs no renderer, because the scene exists from construction.
void GraphicsSystem::ClearMarks() {
    GraphicsSystem* g = of(World::current());
    if (g) g->scene_->decals.clear();
}

void GraphicsSystem::DrawLine(Vec3 a, Vec3 b, float width, Color start, Color end, float seconds) {
    GraphicsSystem* g = of(World::current());
    if (!g || !g->renderer_) return;
    // The end is stored as a point in game time, so a line stays while the game is paused.
    g->lines_.push_back({a, b, width, start, end, g->world_.time().time() + seconds});
}

}  // namespace tarvex
