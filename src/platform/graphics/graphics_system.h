#pragma once
// Draws what the world holds: mesh renderers, the main camera (and cameras into render textures),
// the directional light, sky and ambient light, particles, lines and impact marks; overlays (the
// interface) are drawn on top. Exists only in a world with a window; headless worlds have none and
// every static entry point does nothing there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/render/range_assets.h"
#include "platform/render/render_handles.h"

namespace tarvex {

namespace window {
class Window;
}
namespace render {
class Renderer;
class RenderScene;
class UiDraw;
struct Camera;
}  // namespace render

class MeshRenderer;
class Camera;
class PointLight;
class Environment;
class Sprite;

/// Named looks for effects, so game code needs no renderer types.
enum class EffectKind { MuzzleFlash, Smoke, Dust, Sparks };

class GraphicsSystem : public WorldSystem {
public:
    explicit GraphicsSystem(World& world);
    ~GraphicsSystem() override;

    /// The world's graphics, or null (headless).
    static GraphicsSystem* of(World* world);
    /// Connects the window and renderer (both outlive the world's objects). The textures and
    /// materials are made by makeAssets(), or else by the first frame drawn.
    void attach(window::Window& window, render::Renderer& renderer, render::UiDraw* ui);
    /// Uploads the library's textures and makes its materials, once, when attached: a scene
    /// built between attach() and this runs while textures painted ahead are still being painted.
    void makeAssets();
    bool attached() const { return renderer_ != nullptr; }
    render::Renderer* renderer() const { return renderer_; }
    render::RenderScene& scene() { return *scene_; }
    /// The range's models and materials; null before makeAssets() (or the first frame).
    render::RangeAssets* assets() const { return assets_.get(); }
    /// The textures and materials of render/materials.json, read once; entries it refuses are
    /// named in the engine log and left out.
    static const render::MaterialLibrary& materialLibrary();
    /// Starts painting materialLibrary()'s textures on worker threads, for the next attach() to
    /// upload: called at the program's start, the painting runs while the window and the renderer
    /// are made. Without it attach() paints them itself.
    static void paintTexturesAhead();
    render::UiDraw* ui() const { return ui_; }
    window::Window* window() const { return window_; }

    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Camera& c);
    void remove(Camera& c);
    Camera* mainCamera() const;
    void add(PointLight& l);
    void remove(PointLight& l);

    /// The sky the sky switch chose: this environment's sky colours and ambient light replace the
    /// scene's own (null: the scene's first environment). Fog stays the scene's.
    void setSkyOverride(Environment* sky);
    /// Ambient light given as colours from above and below (at intensity 1) instead of the sky's.
    void setAmbientOverride(bool on, Color fromAbove = {}, Color fromBelow = {});

    /// Functions that draw on top of the 3D view each frame, lowest order first.
    void addOverlay(int order, std::function<void(render::UiDraw&)> draw);

    void render() override;

    /// The system mouse cursor becomes the sprite's picture with its hot spot (pixels from the top
    /// left); null gives the system's default arrow. False (the cursor unchanged) without a window or
    /// when the picture cannot be read.
    bool setCursor(const Sprite* sprite, Vec2 hotSpot);

    /// Writes the next frame, interface included, as a PNG at `scale` times the window size.
    void screenshot(const std::string& path, int scale = 1);
    /// Captures the next frame, interface included, at the window size and hands its PNG bytes to
    /// `done` (empty bytes when the capture failed). A later request replaces a pending one.
    void capturePng(std::function<void(std::vector<std::uint8_t> png)> done);
    static void Emit(EffectKind kind, Vec3 position, Vec3 direction);
    /// An impact mark on a surface; `steel` picks the bright mark.
    static void AddMark(Vec3 position, Vec3 normal, float size, bool steel);
    static void ClearMarks();
    /// A line drawn for `seconds` of game time (tracers, trails).
    static void DrawLine(Vec3 from, Vec3 to, float width, Color start, Color end, float seconds);

private:
    void syncInstances();
    void drawCameraTargets();
    void finishCapture();

    World& world_;
    window::Window* window_ = nullptr;
    render::Renderer* renderer_ = nullptr;
    render::UiDraw* ui_ = nullptr;
    std::unique_ptr<render::RenderScene> scene_;
    std::unique_ptr<render::RangeAssets> assets_;
    render::RangeAssets::Pictures pictures_;  ///< painted ahead, for makeAssets()
    render::MaterialHandle markMaterial_, steelMarkMaterial_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<PointLight>> lights_;
    Ref<Environment> skyOverride_;
    bool ambientOverride_ = false;
    Color ambientAbove_, ambientBelow_;
    std::vector<std::pair<int, std::function<void(render::UiDraw&)>>> overlays_;
    struct TimedLine {
        Vec3 a, b;
        float width;
        Color start, end;
        double until;
    };
    std::vector<TimedLine> lines_;
    std::string capturePath_;
    std::function<void(std::vector<std::uint8_t>)> captureDone_;
    bool capturing_ = false;
    double lastTime_ = 0;
};

}  // namespace tarvex
