#pragma once
// An outdoor pistol and rifle range built from primitives: the demo and benchmark scene.
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/range_assets.h"
#include "platform/render/render_scene.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_draw.h"

namespace tarvex::demo {

class RangeDemoScene {
public:
    explicit RangeDemoScene(render::Renderer& renderer);
    ~RangeDemoScene();

    /// Advances particles by `dt` seconds.
    void update(float dt);
    /// Draws the target view and the main view into the current frame.
    void render(render::Renderer& renderer);
    /// HUD: ammunition, a message in three languages, the target view panel, the crosshair.
    void drawHud(render::UiDraw& ui, float width, float height) const;

    render::RenderScene scene;
    render::Camera camera;
    render::Camera targetCamera;
    render::RenderTextureHandle targetView;

private:
    render::Renderer* renderer_;
    render::RangeAssets assets_;
    std::vector<render::MeshHandle> ownMeshes_;
};

}  // namespace tarvex::demo
