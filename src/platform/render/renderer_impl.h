#pragma once
// The renderer's private state, shared by its resource and drawing sources.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace tarvex::render {

/// Slots with generations behind the public handles.
template <class T>
struct HandlePool {
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;

    template <class H>
    H add(const T& v) {
        std::uint32_t i;
        if (!free.empty()) {
            i = free.back();
            free.pop_back();
        } else {
            slots.push_back({});
            i = std::uint32_t(slots.size() - 1);
        }
        slots[i].value = v;
        slots[i].live = true;
        return H{i, slots[i].generation};
    }
    template <class H>
    T* get(H h) {
        if (!h.valid() || h.index >= slots.size()) return nullptr;
        Slot& s = slots[h.index];
        return s.live && s.generation == h.generation ? &s.value : nullptr;
    }
    template <class H>
    const T* get(H h) const {
        return const_cast<HandlePool*>(this)->get(h);
    }
    template <class H>
    void remove(H h) {
        if (!get(h)) return;
        Slot& s = slots[h.index];
        s.live = false;
        s.value = T{};
        if (++s.generation == 0) s.generation = 1;
        free.push_back(h.index);
    }
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vec3 centre;         ///< bounding sphere, local space
    float radius = 0;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    bool mipmaps = false;
    bool anisotropic = true;
    int maxLevel = 0;
    bool owned = true;   ///< false: belongs to a render texture
};

struct GpuRenderTexture {
    int width = 0, height = 0, samples = 0;
    GLuint fbo = 0, depth = 0;               ///< resolve target: colour texture + depth
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    TextureHandle color;
};

/// Splits of the sun's shadow distance, each with a map of its own.
constexpr int kMaxCascades = 4;
/// Lamps: the most important of a view, and per drawn object those lit per pixel and per vertex.
constexpr int kMaxViewLights = 32, kMaxPixelLights = 8, kMaxVertexLights = 4;

struct LitUniforms {
    GLint model, viewProj, normalMat, uvST, tex, color, emission, specular, shininess, alphaCutoff, unlit,
        receiveShadows, shadowMode, lightViewProj, shadowTexel, normalOffset, shadowCentre, shadowRadius, lightDir,
        lightColor, ambSky, ambGround, camPos, fog, fogColor, fogDensity;
    GLint shadowMap, cascadeCount, shadowFar, shadowLayer;
    GLint lightPosRange, lightColour, lightSpot, pixelLightPosRange, pixelLightColour, pixelLightSpot, pixelLightCount,
        vertexLights, vertexLightCount;
};
LitUniforms litUniformsOf(GLuint program);

/// A frustum plane: a·x + b·y + c·z + d ≥ 0 inside.
struct Plane {
    float a, b, c, d;
};

/// What the passes of one camera view share: the camera's matrices and frustum, the light, and
/// the shadow cascades' projections and maps once the shadow pass has set them.
struct ViewPass {
    GLint targetFbo = 0;
    Mat4 view, proj, viewProj;
    Plane planes[6];
    Vec3 fwd, right, up;
    Vec3 lightDir, sunColor;
    bool shadows = false;
    int cascades = 0;                         ///< cascades drawn, nearest first
    float shadowFar = 0;                      ///< metres from the camera where the shadows end
    float shadowLayer[kMaxCascades] = {};     ///< the layers of the shadow maps the lit passes sample
    Mat4 lightViewProj[kMaxCascades];
    Vec3 shadowCentre[kMaxCascades];          ///< the sphere each cascade covers
    float shadowRadius[kMaxCascades] = {};
};

struct Renderer::Impl {
    window::Window* window = nullptr;
    HandlePool<GpuMesh> meshes;
    HandlePool<GpuTexture> textures;
    HandlePool<Material> materials;
    HandlePool<GpuRenderTexture> renderTargets;
    MeshHandle primitives[int(Primitive::Count)];
    TextureHandle white, softParticle;
    MaterialHandle defaultMaterial;
    Material fallbackMaterial;         ///< drawn for a stale material handle
    GLuint whiteId = 0, softParticleId = 0;
    bool anisotropySupported = false;
    RendererInfo info;

    GLuint litProgram = 0, shadowProgram = 0, skyProgram = 0, lineProgram = 0, particleProgram = 0;
    GLuint litOpaqueProgram = 0;  ///< the lit program without the cut-out test
    LitUniforms lit{};            ///< the lit program in use: one of the two below
    LitUniforms litCutout{}, litOpaque{};
    GLint shadowMvp = -1, shadowUvST = -1, shadowTex = -1, shadowCutoff = -1, shadowAlpha = -1;
    GLint skyInvViewProj = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1, skyGradient = -1, skySunDir = -1,
          skySunColor = -1, skySunSize = -1, skyClouds = -1;
    GLint lineViewProj = -1;
    GLint particleViewProj = -1, particleTex = -1, particleDepthTex = -1, particleSoft = -1, particleClip = -1,
          particleFade = -1;
    GLuint emptyVao = 0;

    // dynamic geometry
    GLuint lineVao = 0, lineVbo = 0;
    std::vector<float> lineScratch;
    GLuint particleVao = 0, particleQuadVbo = 0, particleVbo = 0;
    std::vector<float> particleScratch;
    std::vector<std::uint32_t> particleOrder;
    std::vector<float> particleDepth;
    MeshHandle decalQuad;

    // shadows
    int shadowQuality = 1;
    ShadowSettings shadow;
    /// The shadow maps, layers of one depth array: per cascade, first the layer the moving casters
    /// are drawn into over a copy of the still ones, then two for the still casters' cache.
    GLuint shadowArray = 0;
    GLuint shadowLayerFbo[3 * kMaxCascades] = {};
    int shadowMapSize = 0;  ///< side of every layer, texels
    int shadowLayers = 0;
    /// The depth of the casters that have stood still, for one cascade's light projection: redrawn
    /// only when that set or the projection changes. Enough for every cascade of two views (the
    /// frame and a render texture).
    struct StillShadow {
        int layer = 0;
        Mat4 lightViewProj;
        std::uint64_t signature = 0;
        bool valid = false;
        std::uint64_t lastUse = 0;
    };
    StillShadow stillShadows[2 * kMaxCascades];
    /// A shadow caster of this view's pass, found once for all cascades.
    struct ShadowCandidate {
        const MeshInstance* inst = nullptr;
        Vec3 centre;
        float radius = 0;
        bool still = false;
        std::uint64_t key = 0;  ///< id and state, for the still set's signature
        std::uint64_t state = 0;
    };
    std::vector<ShadowCandidate> shadowCandidates;

    // lamps of the view being drawn (indices into the scene's local lights, most important first)
    std::vector<int> viewLights;
    std::vector<float> viewLightScore;
    const RenderScene* lightScene = nullptr;
    /// The view's lamps as the lit program's arrays take them: position and range, colour, spot.
    float viewLightPosRange[4 * kMaxViewLights] = {}, viewLightColour[4 * kMaxViewLights] = {},
          viewLightSpot[4 * kMaxViewLights] = {};
    int boundPixel[kMaxPixelLights] = {}, boundVertex[kMaxVertexLights] = {};
    int boundPixelCount = -1, boundVertexCount = -1;  ///< -1: not yet set in this pass
    /// Per instance slot: its caster state and the frame it last changed.
    struct CasterTrack {
        std::uint32_t generation = 0;
        std::uint64_t state = 0;
        std::uint64_t changedFrame = 0;
    };
    std::vector<CasterTrack> casterTracks;
    std::vector<const MeshInstance*> stillCasters, movingCasters;
    std::uint64_t frameNumber = 0;  ///< counts beginFrame calls

    int antiAliasing = 1;
    int textureSizeLimit = 0;
    RenderQuality quality;

    // soft particles: a copy of the view's depth
    GLuint depthCopyFbo = 0, depthCopy = 0;
    int depthCopyW = 0, depthCopyH = 0;

    // the 3D view at the render scale, upscaled into the frame output
    int sceneW = 1, sceneH = 1;
    GLuint scaleFbo = 0, scaleColor = 0;   ///< single-sample copy of a multisampled scaled view
    int scaleAllocW = 0, scaleAllocH = 0;

    // frame
    int drawableW = 1, drawableH = 1;
    int frameW = 1, frameH = 1;
    float frameScale = 1;
    int frameSamples = -1, frameAllocW = 0, frameAllocH = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    GLuint captureFbo = 0, captureColor = 0;
    int captureAllocW = 0, captureAllocH = 0;
    int captureScale = 0;          ///< pending request; 0 none
    bool capturing = false;        ///< this frame is a capture
    bool frameDirty = false;       ///< scene drawn since the last resolve
    TextureData captured;
    bool hasCapture = false;
    FrameStats stats;
    std::vector<const MeshInstance*> transparentScratch;
    /// An opaque or cut-out mesh of the view, with its centre's depth along the view.
    struct OpaqueDraw {
        float depth;
        Vec3 centre;  ///< bounding sphere, for the lamps reaching the mesh
        float radius;
        const GpuMesh* mesh;
        const Material* material;
        const MeshInstance* instance;
    };
    std::vector<OpaqueDraw> opaqueScratch;
    const Material* lastMaterial = nullptr;  ///< bound to the lit program in the current pass

    GLuint outputFbo() const { return capturing ? captureFbo : 0; }
    /// Makes the shadow array `size`² with the layers of `cascades` (the still cache is emptied
    /// when it changes).
    void ensureShadowMap(int size, int cascades);
    /// The light projection of one cascade covering the view between `nearZ` and `farZ` metres.
    void placeCascade(const Camera& camera, GLsizei vpW, GLsizei vpH, float nearZ, float farZ, int cascade, ViewPass& v) const;
    /// Draws one cascade's map from the still cache and the moving casters.
    void drawCascade(int cascade, ViewPass& v, std::uint64_t stillSignature);
    /// Sets the lit program's shadow uniforms and binds the cascades' maps.
    void bindShadowCascades(const ViewPass& v);
    bool buildOpaqueLitProgram(std::string& error);
    /// Gives `fbo` a single-sample colour buffer of w × h, remade only when the size changes.
    static void ensureColourTarget(GLuint& fbo, GLuint& colour, int& allocW, int& allocH, GLsizei w, GLsizei h);
    /// With soft particles, copies the depth of the target's viewport for the (bound) particle
    /// program to read; sets its soft-particle uniforms either way.
    void bindSoftParticleDepth(GLuint targetFbo, const Camera& camera);
    /// Draws shadow casters with the shadow program already in use.
    void drawShadowCasters(const std::vector<const MeshInstance*>& casters, const Mat4& lightViewProj);
    void ensureFrameTargets();
    void resolveFrame();
    void applyTextureLimits(GpuTexture& t) const;
    void drawScene(const RenderScene& scene, const Camera& camera, int targetW, int targetH, GLint vpX, GLint vpY,
                   GLsizei vpW, GLsizei vpH);
    // the passes of drawScene, in frame order
    void drawShadowPass(const RenderScene& scene, const Camera& camera, GLsizei vpW, GLsizei vpH, ViewPass& v);
    void clearViewTarget(GLint vpX, GLint vpY, GLsizei vpW, GLsizei vpH, const ViewPass& v);
    void drawOpaquePass(const RenderScene& scene, const Camera& camera, const ViewPass& v);
    void drawOpaqueNearToFar(const RenderScene& scene, const Camera& camera, const ViewPass& v);
    /// Puts a lit program in use with the view's uniforms; `lit` becomes its uniform table.
    void useLitProgram(GLuint program, const LitUniforms& uniforms, const RenderScene& scene, const Camera& camera,
                       const ViewPass& v);
    void drawSkyPass(const RenderScene& scene, const Camera& camera, const ViewPass& v);
    void drawMarkPass(const RenderScene& scene, const ViewPass& v);
    void drawTransparentPass(const Camera& camera, const ViewPass& v);
    void drawLinePass(const RenderScene& scene, const Camera& camera, const ViewPass& v);
    void drawParticlePass(const RenderScene& scene, const Camera& camera, const ViewPass& v);
    /// Picks the lamps that can light the view and hands them to the (bound) lit program.
    void bindViewLights(const RenderScene& scene, const Camera& camera, const ViewPass& v);
    /// Chooses, for a thing drawn at sphere (c, r), its per-pixel and per-vertex lamps.
    void bindObjectLights(Vec3 c, float r);
    void bindLitMaterial(const Material& m);
    void drawLitMesh(const GpuMesh& mesh, const Mat4& world);
};

}  // namespace tarvex::render
