#pragma once
// The OpenGL 3.3 renderer: GPU meshes, textures, materials and render textures, and the frame
// (scene passes with sun shadows, sky, fog, impact marks, lines and particles; screen capture).
//
// A frame:
//     renderer.beginFrame();
//     renderer.render(scene, targetCamera, targetTexture);   // optional second view
//     renderer.render(scene, mainCamera);                    // into the frame
//     ui.beginFrame(); ...; ui.endFrame();                   // widgets on top
//     renderer.endFrame();                                   // capture, if one was asked for
//     window.swap();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_handles.h"
#include "platform/render/render_scene.h"
#include "platform/render/texture_data.h"

namespace tarvex::window {
class Window;
}

namespace tarvex::render {

struct TextureOptions {
    bool repeat = true;    ///< wrap, else clamp to edge
    bool mipmaps = true;   ///< trilinear with mipmaps (subject to the texture size limit)
    bool nearest = false;  ///< no filtering (pixel art, lookup tables)
    bool anisotropic = true;  ///< filtered anisotropically when the quality turns it on (else only when forced)
};

/// Per-frame counters, reset by beginFrame.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int shadowCasters = 0;
};

/// What one shadow-quality level means (0 best … 4 off).
struct ShadowSettings {
    bool enabled = true;
    bool soft = true;       ///< filtered edges (3×3 taps), else one tap
    int resolution = 2048;  ///< shadow map side, texels
    float distance = 100;   ///< metres from the camera that get shadows
    int anisotropy = 4;     ///< texture anisotropic filtering, 1 = off
    int cascades = 2;       ///< splits of the distance, each with its own map (0 with shadows: 1)
};
/// The table of levels; a level outside 0..4 reads as the nearest one.
ShadowSettings shadowSettingsForQuality(int level);

enum class ShadowMode : int { None = 0, Hard = 1, Soft = 2 };
/// On: the textures made with TextureOptions::anisotropic; Forced: every mipmapped texture.
enum class AnisotropicMode : int { Off = 0, On = 1, Forced = 2 };

/// Everything a quality level sets on the renderer, applied at once and live (setQuality).
struct RenderQuality {
    ShadowMode shadows = ShadowMode::Soft;  ///< Soft: filtered edges; Hard: one tap
    int shadowCascades = 2;      ///< splits of the shadow distance, 1..4, each with a map of its own (0 reads as 1)
    int shadowResolution = 2048; ///< shadow map side with one cascade, texels; with more, each has half the side
    float shadowDistance = 100;  ///< metres from the camera that get shadows
    AnisotropicMode anisotropicFiltering = AnisotropicMode::On;
    int pixelLights = 4;         ///< lights shaded per pixel besides the sun (carried; the sun is the only light)
    bool softParticles = true;   ///< particles fade where they meet a surface (needs depthTexture)
    bool depthTexture = true;    ///< the view's depth is copied for the particles to read
    float renderScale = 1;       ///< 3D view pixels per frame pixel, 0.25..1; the widgets stay sharp
    int antiAliasing = 1;        ///< 0..3 → 0, 2, 4, 8 samples
    int textureSize = 0;         ///< 0..3: each step skips one mipmap level
    bool operator==(const RenderQuality&) const = default;
};
/// Multisample count for an anti-aliasing level 0..3: 0, 2, 4, 8 (clamped).
int samplesForAntiAliasing(int level);

/// What the GL driver reports.
struct RendererInfo {
    std::string glRenderer;   ///< GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
    std::string glVersion;    ///< GL_VERSION
    bool software = false;    ///< a CPU rasteriser (llvmpipe, softpipe): anisotropic filtering stays off
};

class Renderer {
public:
    /// Compiles the shaders and makes the shared resources in the window's GL context.
    /// Fails with a one-line reason when a shader does not build or GL reports an error.
    static Result<std::unique_ptr<Renderer>> create(window::Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    const RendererInfo& info() const;

    // ---- resources ----
    /// Uploads a mesh; an empty or malformed mesh gives an invalid handle.
    MeshHandle createMesh(const MeshData& data);
    void destroyMesh(MeshHandle mesh);
    /// The shared unit mesh of a primitive (see mesh_data.h for sizes).
    MeshHandle primitive(Primitive p) const;
    /// Uploads RGBA8 pixels; an invalid image gives an invalid handle.
    TextureHandle createTexture(const TextureData& image, const TextureOptions& options = {});
    void destroyTexture(TextureHandle texture);
    /// A 1×1 white texture (always valid).
    TextureHandle whiteTexture() const;
    MaterialHandle createMaterial(const Material& material);
    /// The material to change in place, or null for a stale handle.
    Material* material(MaterialHandle handle);
    void destroyMaterial(MaterialHandle handle);
    /// An off-screen colour target with depth, `width` × `height` pixels, with multisampling at
    /// anti-aliasing level `antiAliasing` (0..3).
    RenderTextureHandle createRenderTexture(int width, int height, int antiAliasing = 0);
    /// Recreates a render texture at a new size (its colour texture handle stays the same).
    bool resizeRenderTexture(RenderTextureHandle target, int width, int height, int antiAliasing = 0);
    void destroyRenderTexture(RenderTextureHandle target);
    /// The colour texture of a render texture, for materials and widget images.
    TextureHandle renderTextureColor(RenderTextureHandle target) const;

    // ---- quality ----
    /// Applies every value of a quality block (clamped to what the renderer can do); textures,
    /// the shadow map and the frame targets follow from the next frame on.
    void setQuality(const RenderQuality& quality);
    const RenderQuality& quality() const;
    /// 0 (best) … 4 (off); see shadowSettingsForQuality. Keeps the other values of the block.
    void setShadowQuality(int level);
    int shadowQuality() const;
    /// 0..3 → 0, 2, 4, 8 samples for the frame.
    void setAntiAliasing(int level);
    int antiAliasing() const;
    /// Texture size limit 0..3: each step skips one mipmap level (halves textures).
    void setTextureSize(int level);
    int textureSize() const;

    // ---- the frame ----
    /// Starts a frame at the window's drawable size (times the capture scale when a capture is
    /// pending).
    void beginFrame();
    /// Clears the frame to `color` (depth too).
    void clear(Color color);
    /// Draws the scene through `camera` into the frame (its viewport part of it).
    void render(const RenderScene& scene, const Camera& camera);
    /// Draws the scene through `camera` into a render texture.
    void render(const RenderScene& scene, const Camera& camera, RenderTextureHandle target);
    /// Finishes the frame: resolves it to the window and completes a pending capture.
    void endFrame();
    /// Pixel size of the current frame (the capture size while capturing).
    int frameWidth() const;
    int frameHeight() const;
    /// Frame pixels per window pixel in this frame (capture scale × display density).
    float frameScale() const;
    const FrameStats& stats() const;

    /// Asks for the next frame to be drawn at `scale` × (1..8) the window size and kept as an
    /// image (see capturedImage). The window shows that frame scaled down.
    void requestCapture(int scale = 1);
    bool capturePending() const;
    /// The image of the last completed capture (rows bottom-up), or null.
    const TextureData* capturedImage() const;

    /// Binds the frame's output target and viewport for drawing on top (the widget layer).
    void bindFrameOutput();
    /// The GL texture name of a texture handle, for the widget layer (0 when stale).
    unsigned glTextureName(TextureHandle texture) const;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Writes an image (rows bottom-up, as captured) to a PNG file; a failure names the file.
Status writePng(const TextureData& image, const std::string& path);
/// Encodes an image (rows bottom-up, as captured) as PNG bytes into `out`; false for an empty image.
bool encodePng(const TextureData& image, std::vector<std::uint8_t>& out);

}  // namespace tarvex::render
