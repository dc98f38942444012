// Renderer: creation, GPU resources, quality settings, frame targets and capture.
// The drawing passes are in renderer_draw.cpp.
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/files/files.h"
#include "platform/render/gl_program.h"
#include "platform/render/renderer_impl.h"
#include "platform/render/shaders.h"
#include "platform/window/window.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tarvex::render {

// Level 0 is the most costly preset and 4 turns shadows off; levels outside 0 to 4 are clamped
// first, so -1 gives the 4096 map and 9 gives no shadows.
ShadowSettings shadowSettingsForQuality(int level) {
    switch (std::clamp(level, 0, 4)) {
        case 0: return {true, true, 4096, 150, 16, 4};
        case 1: return {true, true, 2048, 100, 4, 2};
        case 2: return {true, false, 1024, 50, 4, 2};
        case 3: return {true, false, 512, 25, 1, 2};
        default: return {false, false, 512, 0, 1, 0};
    }
}

// Turns a level into a sample count, so level 3 means 8 samples. Zero means single-sampled, which
// callers test with samples > 0 to skip the multisampled buffers and the resolve.
int samplesForAntiAliasing(int level) {
    static constexpr int kSamples[] = {0, 2, 4, 8};
    return kSamples[std::clamp(level, 0, 3)];
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// The list fills LitUniforms by position, so its order must follow the struct's members. A name
// that the linked program does not use yields -1, which glUniform calls ignore.
LitUniforms litUniformsOf(GLuint program) {
    auto u = [program](const char* n) { return glGetUniformLocation(program, n); };
    return {u("uModel"), u("uViewProj"), u("uNormalMat"), u("uUvST"), u("uTex"), u("uColor"),
            u("uEmission"), u("uSpecular"), u("uShininess"), u("uAlphaCutoff"), u("uUnlit"), u("uReceiveShadows"),
            u("uShadowMode"), u("uLightViewProj"), u("uShadowTexel"), u("uNormalOffset"), u("uShadowCentre"),
            u("uShadowRadius"), u("uLightDir"), u("uLightColor"), u("uAmbSky"), u("uAmbGround"), u("uCamPos"),
            u("uFog"), u("uFogColor"), u("uFogDensity"), u("uShadowMap"), u("uCascadeCount"), u("uShadowFar"),
            u("uShadowLayer"), u("uLightPosRange"), u("uLightColour"), u("uLightSpot"), u("uPixelLightPosRange"),
            u("uPixelLightColour"), u("uPixelLightSpot"),
            u("uPixelLightCount"), u("uVertexLights"), u("uVertexLightCount")};
}

bool Renderer::Impl::buildOpaqueLitProgram(std::string& error) {
    // the lit shader without its cut-out test: a shader that may discard has its depth tested
    // after it runs, one that cannot is skipped wherever a nearer mesh already covers the pixels
    std::string fs = shaders::kLitFragment;
    // GLSL wants a #version directive ahead of everything else, so the define is inserted after
    // the first line break and not at the very start.
    const std::size_t line = fs.find('\n');
    fs.insert(line + 1, "#define OPAQUE_ONLY\n");
    litOpaqueProgram = buildProgram(shaders::kLitVertex, fs.c_str(), "lit (opaque)", error);
    return litOpaqueProgram != 0;
}

// Needs the window's GL context to be current, as it compiles programs and makes buffers straight
// away. An early return destroys the half-built renderer, and its destructor copes because GL
// ignores deletes of name 0.
Result<std::unique_ptr<Renderer>> Renderer::create(window::Window& window) {
    std::unique_ptr<Renderer> r(new Renderer());
    Impl& d = *r->impl_;
    d.window = &window;
    std::string error;
    struct Src {
        GLuint* out;
        const char *vs, *fs, *name;
    } programs[] = {
        {&d.litProgram, shaders::kLitVertex, shaders::kLitFragment, "lit"},
        {&d.shadowProgram, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
        {&d.skyProgram, shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
        {&d.lineProgram, shaders::kLineVertex, shaders::kLineFragment, "line"},
        {&d.particleProgram, shaders::kParticleVertex, shaders::kParticleFragment, "particle"},
    };
    // Each program name goes directly into its Impl field through `out`, so programs built before
    // a failing one are released by the destructor.
    for (const Src& s : programs) {
        *s.out = buildProgram(s.vs, s.fs, s.name, error);
        if (!*s.out) {
            return Status::failure("renderer: " + error);
        }
    }
    if (!d.buildOpaqueLitProgram(error)) return Status::failure("renderer: " + error);
    // Two sets of locations are looked up because the programs are linked separately, and the same
    // uniform may have a different location in each. `lit` starts as the cut-out program's set.
    d.lit = d.litCutout = litUniformsOf(d.litProgram);
    d.litOpaque = litUniformsOf(d.litOpaqueProgram);
    d.shadowMvp = glGetUniformLocation(d.shadowProgram, "uMvp");
    d.shadowUvST = glGetUniformLocation(d.shadowProgram, "uUvST");
    d.shadowTex = glGetUniformLocation(d.shadowProgram, "uTex");
    d.shadowCutoff = glGetUniformLocation(d.shadowProgram, "uAlphaCutoff");
    d.shadowAlpha = glGetUniformLocation(d.shadowProgram, "uAlpha");
    const GLuint sp = d.skyProgram;
    auto su = [sp](const char* n) { return glGetUniformLocation(sp, n); };
    d.skyInvViewProj = su("uInvViewProj");
    d.skyZenith = su("uZenith");
    d.skyHorizon = su("uHorizon");
    d.skyGround = su("uGround");
    d.skyGradient = su("uGradient");
    d.skySunDir = su("uSunDir");
    d.skySunColor = su("uSunColor");
    d.skySunSize = su("uSunSize");
    d.skyClouds = su("uClouds");
    d.lineViewProj = glGetUniformLocation(d.lineProgram, "uViewProj");
    d.particleViewProj = glGetUniformLocation(d.particleProgram, "uViewProj");
    d.particleTex = glGetUniformLocation(d.particleProgram, "uTex");
    d.particleDepthTex = glGetUniformLocation(d.particleProgram, "uDepth");
    d.particleSoft = glGetUniformLocation(d.particleProgram, "uSoft");
    d.particleClip = glGetUniformLocation(d.particleProgram, "uClip");
    d.particleFade = glGetUniformLocation(d.particleProgram, "uFade");

    auto glString = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString returns null on an error, and building a std::string from null is undefined,
        // so that case becomes an empty string.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    d.info.glRenderer = glString(GL_RENDERER);
    d.info.glVersion = glString(GL_VERSION);
    // These are the names under which Mesa's CPU rasterisers report themselves.
    d.info.software = d.info.glRenderer.find("llvmpipe") != std::string::npos ||
                      d.info.glRenderer.find("softpipe") != std::string::npos;
    // Anisotropic filtering in a CPU rasteriser costs more than everything else in the frame.
    d.anisotropySupported = !d.info.software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                                 epoxy_gl_version() >= 46);

    // A core profile context refuses to draw without a bound vertex array, even when the shader
    // reads no attributes. This one is left without any.
    glGenVertexArrays(1, &d.emptyVao);
    // lines: position 3, colour 4, side 1
    glGenVertexArrays(1, &d.lineVao);
    glGenBuffers(1, &d.lineVbo);
    glBindVertexArray(d.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.lineVbo);
    glEnableVertexAttribArray(0);
    // Each vertex is 8 floats (3 + 4 + 1), so the attributes start at bytes 0, 12 and 28. A change
    // to this layout must be matched by the code that fills the buffer and by the line shader.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(7 * sizeof(float)));
    // particles: a quad of corners, instanced centre 3, right 3, up 3, colour 4
    glGenVertexArrays(1, &d.particleVao);
    glGenBuffers(1, &d.particleQuadVbo);
    glGenBuffers(1, &d.particleVbo);
    glBindVertexArray(d.particleVao);
    // Two triangles covering -1 to 1 on both axes; every particle shares these six corners.
    static const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, d.particleQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, d.particleVbo);
    // 3 + 3 + 3 + 4 floats make 13, or 52 bytes per particle. The loop below adds up the sizes,
    // which puts the attributes at bytes 0, 12, 24 and 36.
    const GLsizei stride = 13 * sizeof(float);
    const int sizes[] = {3, 3, 3, 4};
    std::size_t offset = 0;
    for (GLuint a = 1; a <= 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a - 1], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        // Divisor 1 advances these attributes once per instance, while attribute 0 keeps divisor 0
        // and steps through the corners for each particle.
        glVertexAttribDivisor(a, 1);
        offset += std::size_t(sizes[a - 1]) * sizeof(float);
    }
    glBindVertexArray(0);

    // Stored by enum value, which is how primitive() finds them, and destroyMesh() compares
    // against this array to refuse deleting them.
    for (int p = 0; p < int(Primitive::Count); ++p) d.primitives[p] = r->createMesh(makePrimitive(Primitive(p)));
    // A second handle to the same mesh, not a copy, so it needs no cleanup of its own.
    d.decalQuad = d.primitives[int(Primitive::Quad)];
    d.white = r->createTexture(TextureData(1, 1, {1, 1, 1, 1}), {true, false, true});
    // its mipmaps made here: a software driver would compile a shader for making them
    TextureData soft = makeSoftParticleTexture(64);
    soft.makeMipmaps();
    // A 64 pixel picture has 6 levels below the full one; createTexture() uploads them as they are
    // if the chain is complete.
    d.softParticle = r->createTexture(soft, {false, true, false});
    d.defaultMaterial = r->createMaterial(Material{});
    // The GL names are kept beside the handles, which stays correct because destroyTexture()
    // refuses both textures.
    d.whiteId = r->glTextureName(d.white);
    d.softParticleId = r->glTextureName(d.softParticle);
    // Runs once the built-in textures exist. setQuality() visits textures only when a texture
    // setting changed, so the loop after it applies the limits to them in either case.
    r->setShadowQuality(1);
    for (auto& s : d.textures.slots)
        if (s.live && s.value.owned) d.applyTextureLimits(s.value);
    // GL keeps an error flag until it is read, so this one check covers the calls made above, not
    // just the last one.
    if (glGetError() != GL_NO_ERROR) {
        return Status::failure("renderer: OpenGL error while creating the shared resources");
    }
    return r;
}

// The GL context must still be current here, since the deletes go to it. Objects that were made on
// demand and never needed still have name 0, which GL skips.
Renderer::~Renderer() {
    Impl& d = *impl_;
    for (auto& s : d.meshes.slots)
        if (s.live) {
            glDeleteVertexArrays(1, &s.value.vao);
            glDeleteBuffers(1, &s.value.vbo);
            glDeleteBuffers(1, &s.value.ibo);
        }
    // The colour textures of render targets are not deleted in this loop: they also sit in the
    // texture slots and go with the next one, whether owned or not.
    for (auto& s : d.renderTargets.slots)
        if (s.live) {
            glDeleteFramebuffers(1, &s.value.fbo);
            glDeleteRenderbuffers(1, &s.value.depth);
            glDeleteFramebuffers(1, &s.value.msaaFbo);
            glDeleteRenderbuffers(1, &s.value.msaaColor);
            glDeleteRenderbuffers(1, &s.value.msaaDepth);
        }
    for (auto& s : d.textures.slots)
        if (s.live) glDeleteTextures(1, &s.value.id);
    for (GLuint p : {d.litProgram, d.litOpaqueProgram, d.shadowProgram, d.skyProgram, d.lineProgram, d.particleProgram})
        glDeleteProgram(p);
    glDeleteVertexArrays(1, &d.emptyVao);
    glDeleteVertexArrays(1, &d.lineVao);
    glDeleteBuffers(1, &d.lineVbo);
    glDeleteVertexArrays(1, &d.particleVao);
    glDeleteBuffers(1, &d.particleQuadVbo);
    glDeleteBuffers(1, &d.particleVbo);
    // Passes the whole array, though fewer cascades fill only its first entries; the rest are 0
    // and are ignored.
    glDeleteFramebuffers(3 * kMaxCascades, d.shadowLayerFbo);
    glDeleteTextures(1, &d.shadowArray);
    glDeleteFramebuffers(1, &d.frameFbo);
    glDeleteRenderbuffers(1, &d.frameColor);
    glDeleteRenderbuffers(1, &d.frameDepth);
    glDeleteFramebuffers(1, &d.captureFbo);
    glDeleteRenderbuffers(1, &d.captureColor);
    glDeleteFramebuffers(1, &d.scaleFbo);
    glDeleteRenderbuffers(1, &d.scaleColor);
    glDeleteFramebuffers(1, &d.depthCopyFbo);
    glDeleteTextures(1, &d.depthCopy);
}

const RendererInfo& Renderer::info() const { return impl_->info; }

// ---------------------------------------------------------------- resources

MeshHandle Renderer::createMesh(const MeshData& data) {
    // Indices are read as triangles, three at a time. Empty or uneven data gives an empty handle,
    // whose generation 0 makes valid() false, before any GL object is made.
    if (data.vertices.empty() || data.indices.empty() || data.indices.size() % 3 != 0) return {};
    // An index past the last vertex would make the GPU read outside the buffer, so one bad index
    // rejects the whole mesh.
    for (std::uint32_t i : data.indices)
        if (i >= data.vertices.size()) return {};
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so it has to be made while
    // m.vao is bound and must not be undone before the vertex array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Attributes 0, 1 and 2 are position, normal and texture coordinate. The offsets come from
    // Vertex itself, so they follow changes to that struct, while the numbers must match the
    // shaders.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    m.indexCount = GLsizei(data.indices.size());
    Vec3 lo, hi;
    data.bounds(lo, hi);
    m.centre = (lo + hi) * 0.5f;
    // The sphere goes around the bounding box: its radius is half the diagonal. A box of 2 by 2 by
    // 1 has a diagonal of 3 and gets a radius of 1.5, which encloses every vertex but may be
    // larger than the tightest sphere.
    m.radius = length(hi - lo) * 0.5f;
    return impl_->meshes.add<MeshHandle>(m);
}

void Renderer::destroyMesh(MeshHandle h) {
    for (const MeshHandle& p : impl_->primitives)
        if (p == h) return;  // shared primitives live as long as the renderer
    // A stale or empty handle finds no mesh, so destroying twice does nothing.
    if (GpuMesh* m = impl_->meshes.get(h)) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
        impl_->meshes.remove(h);
    }
}

MeshHandle Renderer::primitive(Primitive p) const {
    // Primitive::Count and anything above it would index past the array, so they give an empty
    // handle.
    return p < Primitive::Count ? impl_->primitives[int(p)] : MeshHandle{};
}

void Renderer::Impl::applyTextureLimits(GpuTexture& t) const {
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Raising the base level makes sampling start at a smaller mipmap without uploading again, so
    // the setting can be undone later. With limit 1, a 1024 pixel texture is read from its 512
    // level. The minimum with maxLevel keeps tiny textures valid: a 4 pixel one ends at level 2,
    // even when the limit is 3. Textures without mipmaps have only level 0 and keep it.
    if (t.mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(textureSizeLimit, t.maxLevel));
    if (anisotropySupported) {
        // Forced gives 16 to every texture that comes here, On gives 4 to those that asked for it
        // and have mipmaps, and the rest go back to 1. The value is written each time so that
        // lowering the setting takes effect.
        float level = 1;
        if (quality.anisotropicFiltering == AnisotropicMode::Forced) level = 16;
        else if (quality.anisotropicFiltering == AnisotropicMode::On && t.anisotropic && t.mipmaps) level = 4;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
    }
}

TextureHandle Renderer::createTexture(const TextureData& image, const TextureOptions& o) {
    // Rejected before any GL name is made, so the empty handle leaves nothing to release.
    if (!image.valid() || image.width > 16384 || image.height > 16384) return {};
    GpuTexture t;
    t.width = image.width;
    t.height = image.height;
    // Nearest filtering reads just the base level, so a mipmap chain would be wasted on it.
    t.mipmaps = o.mipmaps && !o.nearest;
    t.anisotropic = o.anisotropic;
    // The number of the 1 by 1 level. For 300 by 200, log2(300) is about 8.2, giving 8: 300, 150,
    // 75, 37, 18, 9, 4, 2, 1.
    t.maxLevel = int(std::floor(std::log2(double(std::max(image.width, image.height)))));
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    const GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, o.nearest ? GL_NEAREST : GL_LINEAR);
    // A mipmap filter on a texture that lacks the levels would leave it incomplete and unusable
    // for sampling, so it is chosen only when levels follow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    o.nearest ? GL_NEAREST : (t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    if (t.mipmaps) {
        // levels made beside the picture (on a worker thread) are uploaded as they are; a
        // software driver would otherwise make them here, on the frame's thread
        bool chain = image.mipmaps.size() == std::size_t(t.maxLevel);
        for (std::size_t i = 0; chain && i < image.mipmaps.size(); ++i) {
            const TextureData& m = image.mipmaps[i];
            // Each level must be the full size halved and rounded down, never below 1: 300 by 200
            // needs 150 by 100, then 75 by 50, then 37 by 25. A single wrong size drops the
            // supplied chain, and GL makes all the levels instead.
            chain = m.valid() && m.width == std::max(1, image.width >> (i + 1)) && m.height == std::max(1, image.height >> (i + 1));
        }
        if (chain) {
            for (std::size_t i = 0; i < image.mipmaps.size(); ++i) {
                const TextureData& m = image.mipmaps[i];
                // The picture itself is level 0, so entry i of the list becomes level i + 1.
                glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), GL_RGBA8, m.width, m.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m.rgba.data());
            }
        } else {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
    // Brings a texture made in mid-session to the current size limit and anisotropy; setQuality()
    // would not visit it until the next change.
    impl_->applyTextureLimits(t);
    return impl_->textures.add<TextureHandle>(t);
}

void Renderer::destroyTexture(TextureHandle h) {
    // The renderer hands these two out and uses them itself, so a caller's request to destroy them
    // is ignored.
    if (h == impl_->white || h == impl_->softParticle) return;
    GpuTexture* t = impl_->textures.get(h);
    if (!t || !t->owned) return;  // a render texture's colour goes with the render texture
    glDeleteTextures(1, &t->id);
    impl_->textures.remove(h);
}

TextureHandle Renderer::whiteTexture() const { return impl_->white; }

MaterialHandle Renderer::createMaterial(const Material& m) { return impl_->materials.add<MaterialHandle>(m); }
// Gives the stored material itself, so edits through the pointer need no further call; null for a
// handle that is no longer live.
Material* Renderer::material(MaterialHandle h) { return impl_->materials.get(h); }
void Renderer::destroyMaterial(MaterialHandle h) {
    // The shared default material lives as long as the renderer.
    if (h != impl_->defaultMaterial) impl_->materials.remove(h);
}

namespace {
// Serves both creation and resizing: GL names that already exist are kept and only their storage
// is replaced, so handles and attachments survive a resize but the contents do not. Returns false
// when GL reports a framebuffer as incomplete; the caller decides what to release.
bool buildRenderTarget(GpuRenderTexture& rt, GLuint colorTex, int w, int h, int samples) {
    glBindTexture(GL_TEXTURE_2D, colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // There is only one level. GL's default range would expect more of them as soon as a mipmap
    // filter was used.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (!rt.fbo) glGenFramebuffers(1, &rt.fbo);
    if (!rt.depth) glGenRenderbuffers(1, &rt.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, rt.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt.depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // With multisampling the scene is drawn into this second framebuffer and then resolved into
    // rt.fbo, because the plain colour texture cannot hold several samples per pixel. The colour
    // and depth buffers need the same sample count to be complete together.
    if (samples > 0) {
        if (!rt.msaaFbo) glGenFramebuffers(1, &rt.msaaFbo);
        if (!rt.msaaColor) glGenRenderbuffers(1, &rt.msaaColor);
        if (!rt.msaaDepth) glGenRenderbuffers(1, &rt.msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, rt.msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, rt.msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, rt.msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rt.msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt.msaaDepth);
        ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rt.width = w;
    rt.height = h;
    rt.samples = samples;
    return ok;
}

void releaseMsaa(GpuRenderTexture& rt) {
    glDeleteFramebuffers(1, &rt.msaaFbo);
    glDeleteRenderbuffers(1, &rt.msaaColor);
    glDeleteRenderbuffers(1, &rt.msaaDepth);
    // Zeroed so that buildRenderTarget() makes new names when multisampling comes back, and so
    // that a second release deletes nothing.
    rt.msaaFbo = rt.msaaColor = rt.msaaDepth = 0;
}
}  // namespace

RenderTextureHandle Renderer::createRenderTexture(int w, int h, int antiAliasing) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return {};
    GpuTexture tex;
    glGenTextures(1, &tex.id);
    tex.width = w;
    tex.height = h;
    // Marks the texture as belonging to the render target: destroyTexture() then refuses it, and
    // the quality loops leave its base level alone.
    tex.owned = false;
    GpuRenderTexture rt;
    if (!buildRenderTarget(rt, tex.id, w, h, samplesForAntiAliasing(antiAliasing))) {
        // Nothing has been put in the pools yet, so a failure only has to delete the raw GL
        // objects.
        glDeleteTextures(1, &tex.id);
        glDeleteFramebuffers(1, &rt.fbo);
        glDeleteRenderbuffers(1, &rt.depth);
        releaseMsaa(rt);
        return {};
    }
    rt.color = impl_->textures.add<TextureHandle>(tex);
    return impl_->renderTargets.add<RenderTextureHandle>(rt);
}

// Keeps both the render texture's handle and its colour texture's handle valid, so materials that
// show it need no update. The picture must be drawn again afterwards.
bool Renderer::resizeRenderTexture(RenderTextureHandle h, int w, int hgt, int antiAliasing) {
    GpuRenderTexture* rt = impl_->renderTargets.get(h);
    if (!rt || w <= 0 || hgt <= 0 || w > 8192 || hgt > 8192) return false;
    // Used without a null check because destroyTexture() refuses textures that are not owned, so
    // the colour texture lives as long as its target.
    GpuTexture* tex = impl_->textures.get(rt->color);
    const int samples = samplesForAntiAliasing(antiAliasing);
    // Without this, the old multisampled buffers would stay allocated at their former size, since
    // buildRenderTarget() does not touch them at 0 samples.
    if (samples == 0) releaseMsaa(*rt);
    tex->width = w;
    tex->height = hgt;
    return buildRenderTarget(*rt, tex->id, w, hgt, samples);
}

void Renderer::destroyRenderTexture(RenderTextureHandle h) {
    GpuRenderTexture* rt = impl_->renderTargets.get(h);
    if (!rt) return;
    // Deleted directly, as destroyTexture() would turn this unowned texture away. The target's own
    // slot goes last because rt points into it.
    if (GpuTexture* tex = impl_->textures.get(rt->color)) glDeleteTextures(1, &tex->id);
    impl_->textures.remove(rt->color);
    glDeleteFramebuffers(1, &rt->fbo);
    glDeleteRenderbuffers(1, &rt->depth);
    releaseMsaa(*rt);
    impl_->renderTargets.remove(h);
}

TextureHandle Renderer::renderTextureColor(RenderTextureHandle h) const {
    const GpuRenderTexture* rt = impl_->renderTargets.get(h);
    return rt ? rt->color : TextureHandle{};
}

unsigned Renderer::glTextureName(TextureHandle h) const {
    const GpuTexture* t = impl_->textures.get(h);
    // Name 0 is GL's "no texture", so a stale handle leads to an unbound unit and not to another
    // picture.
    return t ? t->id : 0;
}

// ---------------------------------------------------------------- quality

void Renderer::setQuality(const RenderQuality& in) {
    // Every setter below ends up here, so this is the one place where ranges are enforced. The
    // request is clamped into a copy, then spread over the fields that the passes read.
    Impl& d = *impl_;
    RenderQuality q = in;
    q.shadowCascades = std::clamp(q.shadowCascades, 0, 4);
    q.shadowResolution = std::clamp(q.shadowResolution, 256, 8192);
    // Clamping alone would not stop NaN, because comparisons with it are false. A distance that is
    // not finite becomes 0, which turns shadows off further down; a bad render scale becomes 1.
    q.shadowDistance = std::isfinite(q.shadowDistance) ? std::max(q.shadowDistance, 0.0f) : 0.0f;
    q.pixelLights = std::clamp(q.pixelLights, 0, 8);
    q.renderScale = std::isfinite(q.renderScale) ? std::clamp(q.renderScale, 0.25f, 1.0f) : 1.0f;
    q.antiAliasing = std::clamp(q.antiAliasing, 0, 3);
    q.textureSize = std::clamp(q.textureSize, 0, 3);
    // Compared before d.quality is overwritten, and with the clamped values, so asking for texture
    // size 9 twice counts as a change only once.
    const bool texturesChange = q.anisotropicFiltering != d.quality.anisotropicFiltering ||
                                q.textureSize != d.quality.textureSize || d.textureSizeLimit != q.textureSize;
    d.quality = q;
    d.shadow.enabled = q.shadows != ShadowMode::None && q.shadowDistance > 0;
    d.shadow.soft = q.shadows == ShadowMode::Soft;
    d.shadow.resolution = q.shadowResolution;
    d.shadow.distance = q.shadowDistance;
    // Zero cascades is accepted as a setting, but the shadow map needs at least one.
    d.shadow.cascades = std::max(q.shadowCascades, 1);
    d.shadow.anisotropy = q.anisotropicFiltering == AnisotropicMode::Forced ? 16
                          : q.anisotropicFiltering == AnisotropicMode::On  ? 4
                                                                            : 1;
    d.antiAliasing = q.antiAliasing;
    d.textureSizeLimit = q.textureSize;
    // Touching every texture costs GL calls, so it happens only on a relevant change. Render
    // target textures are left out, as they have a single level.
    if (texturesChange)
        for (auto& s : d.textures.slots)
            if (s.live && s.value.owned) d.applyTextureLimits(s.value);
}
// Returns the clamped values, which may differ from what was passed to setQuality().
const RenderQuality& Renderer::quality() const { return impl_->quality; }

void Renderer::setShadowQuality(int level) {
    const ShadowSettings s = shadowSettingsForQuality(level);
    // Starts from the current settings, so the preset replaces shadows and anisotropic filtering
    // while render scale, antialiasing and the rest stay as they were.
    RenderQuality q = impl_->quality;
    q.shadows = !s.enabled ? ShadowMode::None : s.soft ? ShadowMode::Soft : ShadowMode::Hard;
    q.shadowResolution = s.resolution;
    q.shadowDistance = s.distance;
    q.shadowCascades = s.cascades;
    // Turns the preset's number into a mode: 16 becomes Forced, 4 becomes On and 1 becomes Off.
    // setQuality() maps the mode back to a number.
    q.anisotropicFiltering = s.anisotropy >= 16 ? AnisotropicMode::Forced
                             : s.anisotropy > 1 ? AnisotropicMode::On
                                                : AnisotropicMode::Off;
    setQuality(q);
    // setQuality() does not write this field, so shadowQuality() reports the last preset chosen,
    // even after single shadow settings have been changed.
    impl_->shadowQuality = level;
}
int Renderer::shadowQuality() const { return impl_->shadowQuality; }

void Renderer::setAntiAliasing(int level) {
    // Changes one field of the current settings; setQuality() clamps it. The frame buffers follow
    // at the next beginFrame(), which notices the new sample count.
    RenderQuality q = impl_->quality;
    q.antiAliasing = level;
    setQuality(q);
}
int Renderer::antiAliasing() const { return impl_->antiAliasing; }

// The level is the number of top mipmaps skipped, each halving the size: at level 2, a 1024 pixel
// texture is read as 256.
void Renderer::setTextureSize(int level) {
    RenderQuality q = impl_->quality;
    q.textureSize = level;
    setQuality(q);
}
int Renderer::textureSize() const { return impl_->textureSizeLimit; }

// One depth array holds three layers per cascade. With 2 cascades that is 6 layers: 0 and 1 for
// moving casters, 2 to 5 for the still casters' cache.
void Renderer::Impl::ensureShadowMap(int size, int cascades) {
    const int layers = 3 * cascades;
    // Called with an unchanged size, it returns at once and keeps the depth already drawn, which
    // the cache of still casters depends on.
    if (shadowArray && shadowMapSize == size && shadowLayers == layers) return;
    if (!shadowArray) glGenTextures(1, &shadowArray);
    glBindTexture(GL_TEXTURE_2D_ARRAY, shadowArray);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, size, size, layers, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling then returns the result of a depth comparison and not the depth itself, as GLSL's
    // shadow samplers require. LEQUAL counts a point as lit when it is no further away than the
    // stored depth.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    for (int l = 0; l < layers; ++l) {
        // Framebuffers are made once per layer and reused, but attached again each time because
        // the layer count may have grown.
        if (!shadowLayerFbo[l]) glGenFramebuffers(1, &shadowLayerFbo[l]);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowLayerFbo[l]);
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowArray, 0, l);
        // There is no colour attachment, and older GL versions call such a framebuffer incomplete
        // unless its draw and read buffers are set to none.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Remembered for the early return above. The cache entries below are all reset because the new
    // storage holds no depth yet. With 2 cascades, entries 0 to 3 get layers 2 to 5, and the
    // surplus entries repeat layer 5 so that no index leaves the array.
    shadowMapSize = size;
    shadowLayers = layers;
    // the still casters' cache: two layers per cascade, after the moving casters' ones
    for (int i = 0; i < 2 * kMaxCascades; ++i) stillShadows[i] = {cascades + std::min(i, 2 * cascades - 1), {}, 0, false, 0};
}

// Copies the depth drawn so far, so that particles can be compared with the scene behind them. A
// shader may not sample the depth buffer it is drawing into, hence the copy. The particle program
// must already be in use, because glUniform calls act on the current program.
void Renderer::Impl::bindSoftParticleDepth(GLuint targetFbo, const Camera& camera) {
    const bool soft = quality.softParticles && quality.depthTexture;
    if (soft) {
        GLint vp[4];
        glGetIntegerv(GL_VIEWPORT, vp);
        // These are the right and top edges of the viewport, not its size. A viewport at x 100 and
        // 300 wide needs a copy 400 wide, so each pixel keeps the same coordinates in the copy as
        // in the target.
        const int w = vp[0] + vp[2], h = vp[1] + vp[3];
        if (!depthCopy || depthCopyW != w || depthCopyH != h) {
            if (!depthCopy) glGenTextures(1, &depthCopy);
            glBindTexture(GL_TEXTURE_2D, depthCopy);
            // the format of every depth buffer drawn into, as a depth blit needs
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            if (!depthCopyFbo) glGenFramebuffers(1, &depthCopyFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, depthCopyFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthCopy, 0);
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
            depthCopyW = w;
            depthCopyH = h;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopyFbo);
        // Also resolves a multisampled target. GL allows this for depth only with equal
        // rectangles, matching formats and nearest filtering.
        glBlitFramebuffer(vp[0], vp[1], w, h, vp[0], vp[1], w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        // Particles are drawn next, so the target has to be the draw framebuffer again.
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    }
    glUniform1i(particleDepthTex, 1);
    // The uniforms are set even when the effect is off, since the program keeps its old values
    // from one draw to the next.
    glUniform1i(particleSoft, soft ? 1 : 0);
    glUniform3f(particleClip, camera.nearClip, camera.farClip, camera.orthographic ? 1.0f : 0.0f);
    glUniform1f(particleFade, 0.25f);  // metres
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, soft ? depthCopy : 0);
    // Back to unit 0, because the other texture calls here bind without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
}

// ---------------------------------------------------------------- frame

void Renderer::Impl::ensureFrameTargets() {
    // Expects beginFrame() to have set the scene and frame sizes and the capturing flag. It can
    // leave another framebuffer bound, so the caller binds frameFbo afterwards.
    const int samples = samplesForAntiAliasing(antiAliasing);
    if (frameFbo == 0 || frameAllocW != sceneW || frameAllocH != sceneH || frameSamples != samples) {
        if (!frameFbo) glGenFramebuffers(1, &frameFbo);
        if (!frameColor) glGenRenderbuffers(1, &frameColor);
        if (!frameDepth) glGenRenderbuffers(1, &frameDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
        // With 0 samples this allocates ordinary single-sampled storage, so one call covers both
        // cases.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, sceneW, sceneH);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, sceneW, sceneH);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
        frameAllocW = sceneW;
        frameAllocH = sceneH;
        frameSamples = samples;
    }
    // a multisampled view cannot be resolved and scaled in one blit: resolve it into a copy first
    const bool scaled = sceneW != frameW || sceneH != frameH;
    // Made at scene size, as it only removes the samples; the scaling blit comes after it.
    if (scaled && samples > 0) ensureColourTarget(scaleFbo, scaleColor, scaleAllocW, scaleAllocH, sceneW, sceneH);
    // At output size, which for a capture is the window's size times the capture scale.
    if (capturing) ensureColourTarget(captureFbo, captureColor, captureAllocW, captureAllocH, frameW, frameH);
}

// The references let the scaling and capture targets share this code: names are made at first use,
// and the stored size avoids allocating again while it is unchanged.
void Renderer::Impl::ensureColourTarget(GLuint& fbo, GLuint& colour, int& allocW, int& allocH, GLsizei w, GLsizei h) {
    if (fbo != 0 && allocW == w && allocH == h) return;
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (!colour) glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    allocW = w;
    allocH = h;
}

void Renderer::Impl::resolveFrame() {
    // Makes repeated calls harmless. After bindFrameOutput() the caller may draw over the picture,
    // and a second blit from endFrame() would wipe that out.
    if (!frameDirty) return;
    GLuint source = frameFbo;
    if (sceneW != frameW || sceneH != frameH) {
        if (frameSamples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaleFbo);
            glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, sceneW, sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = scaleFbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFbo());
        // Linear filtering smooths the enlargement: at render scale 0.5, a 960 pixel wide scene is
        // stretched to 1920.
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, frameW, frameH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outputFbo());
        // At equal sizes a single blit both copies and resolves the samples, and nearest filtering
        // leaves the pixels unchanged.
        glBlitFramebuffer(0, 0, frameW, frameH, 0, 0, frameW, frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo());
    frameDirty = false;
}

void Renderer::beginFrame() {
    // Fixes the sizes for the whole frame before anything is drawn. The order matters: capture
    // scale, then output size, then scene size, then the buffers made from them.
    Impl& d = *impl_;
    d.stats = {};
    ++d.frameNumber;
    // A minimised window can report 0, and a framebuffer of size 0 is not complete.
    d.drawableW = std::max(1, d.window->drawableWidth());
    d.drawableH = std::max(1, d.window->drawableHeight());
    // A request is picked up only here, so one made in the middle of a frame applies to the next.
    d.capturing = d.captureScale > 0;
    const int scale = d.capturing ? d.captureScale : 1;
    d.frameW = d.drawableW * scale;
    d.frameH = d.drawableH * scale;
    // Output pixels per window unit. A window 1280 units wide with 2560 drawable pixels gives 2,
    // and a capture at scale 2 makes it 4.
    d.frameScale = float(scale) * float(d.drawableW) / float(std::max(1, d.window->width()));
    d.sceneW = std::max(1, int(std::lround(float(d.frameW) * d.quality.renderScale)));
    d.sceneH = std::max(1, int(std::lround(float(d.frameH) * d.quality.renderScale)));
    d.ensureFrameTargets();
    glBindFramebuffer(GL_FRAMEBUFFER, d.frameFbo);
    glViewport(0, 0, d.sceneW, d.sceneH);
    // glClear respects the scissor box and the depth mask, so state left from the previous frame
    // could otherwise keep parts of the buffers uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    d.frameDirty = true;
}

// Wipes the whole scene buffer, including depth and stencil, so anything rendered earlier in the
// frame is lost. The colour's alpha is ignored and 1 is stored.
void Renderer::clear(Color c) {
    Impl& d = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, d.frameFbo);
    glViewport(0, 0, d.sceneW, d.sceneH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    d.frameDirty = true;
}

void Renderer::render(const RenderScene& scene, const Camera& camera) {
    Impl& d = *impl_;
    // Measured in scene pixels, which already include the render scale.
    const PixelRect vp = viewportPixels(camera, float(d.sceneW), float(d.sceneH));
    // viewport rows count from the top in our convention, from the bottom in GL
    const auto x = GLint(std::lround(vp.x)), w = GLsizei(std::lround(vp.width));
    const auto h = GLsizei(std::lround(vp.height));
    // The top half of a 1080 row scene has vp.y 0 and h 540, so its lowest GL row is 1080 - 0 -
    // 540 = 540.
    const GLint y = d.sceneH - GLint(std::lround(vp.y)) - h;
    glBindFramebuffer(GL_FRAMEBUFFER, d.frameFbo);
    d.drawScene(scene, camera, d.sceneW, d.sceneH, x, y, w, h);
    // Lets the next resolve copy the new picture, even if the frame was already resolved once.
    d.frameDirty = true;
}

void Renderer::render(const RenderScene& scene, const Camera& camera, RenderTextureHandle target) {
    Impl& d = *impl_;
    GpuRenderTexture* rt = d.renderTargets.get(target);
    if (!rt) return;
    glBindFramebuffer(GL_FRAMEBUFFER, rt->samples > 0 ? rt->msaaFbo : rt->fbo);
    Camera full = camera;
    // The rectangle passed is the entire texture, so no viewport is worked out from the camera as
    // in the overload above.
    d.drawScene(scene, full, rt->width, rt->height, 0, 0, rt->width, rt->height);
    if (rt->samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, rt->msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt->fbo);
        // Until this resolve, the colour texture that materials sample still holds the previous
        // picture.
        glBlitFramebuffer(0, 0, rt->width, rt->height, 0, 0, rt->width, rt->height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Puts the frame's framebuffer and viewport back, so a texture can be rendered between two
    // views of a frame. frameDirty stays as it is, because the frame itself has not changed.
    glBindFramebuffer(GL_FRAMEBUFFER, d.frameFbo);
    glViewport(0, 0, d.sceneW, d.sceneH);
}

// For drawing on top of the finished scene at full output resolution, whatever the render scale.
// It belongs after the last render() or clear() of the frame: either of those marks the frame
// dirty, and the next resolve then covers what was drawn here.
void Renderer::bindFrameOutput() {
    Impl& d = *impl_;
    d.resolveFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, d.outputFbo());
    glViewport(0, 0, d.frameW, d.frameH);
}

void Renderer::endFrame() {
    Impl& d = *impl_;
    d.resolveFrame();
    if (d.capturing) {
        d.captured = TextureData(d.frameW, d.frameH);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.captureFbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Waits for the GPU to finish the frame. The rows arrive bottom-up, and the PNG functions
        // below turn them over.
        glReadPixels(0, 0, d.frameW, d.frameH, GL_RGBA, GL_UNSIGNED_BYTE, d.captured.rgba.data());
        // Blending can leave alpha below 1 in the frame, which would show as see-through patches
        // in a saved picture.
        for (std::size_t i = 3; i < d.captured.rgba.size(); i += 4) d.captured.rgba[i] = 255;
        d.hasCapture = true;
        // show the captured frame, scaled down, in the window
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, d.frameW, d.frameH, 0, 0, d.drawableW, d.drawableH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        d.capturing = false;
        // Ends the request, so capturePending() turns false, while the picture stays available
        // through capturedImage().
        d.captureScale = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Includes the capture scale: a 1920 pixel window captured at scale 2 reports 3840 during that
// frame.
int Renderer::frameWidth() const { return impl_->frameW; }
int Renderer::frameHeight() const { return impl_->frameH; }
float Renderer::frameScale() const { return impl_->frameScale; }
const FrameStats& Renderer::stats() const { return impl_->stats; }

// Limited to 8 because the frame buffers grow with the square of the scale; values below 1 become
// 1. A later request replaces one still waiting.
void Renderer::requestCapture(int scale) { impl_->captureScale = std::clamp(scale, 1, 8); }
bool Renderer::capturePending() const { return impl_->captureScale > 0; }
// Points into the renderer, so the picture changes at the next capture; copy it to keep it. Null
// until a first capture has finished.
const TextureData* Renderer::capturedImage() const { return impl_->hasCapture ? &impl_->captured : nullptr; }

Status writePng(const TextureData& image, const std::string& path) {
    if (!image.valid()) return Status::failure("png '" + path + "': empty image");
    const std::size_t row = std::size_t(image.width) * 4;
    // PNG stores the top row first, while the images here start at the bottom. For a height of 3,
    // output row 0 is copied from source row 2.
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + std::size_t(image.height - 1 - y) * row, row, flipped.data() + std::size_t(y) * row);
    // encoded in memory and written atomically: an interrupted write never leaves half a picture
    std::vector<std::uint8_t> png;
    // The encoder may deliver its output in several pieces, so each one is added to the end. `ctx`
    // is the address of the vector passed in the call below.
    auto append = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, flipped.data(), int(row)))
        return Status::failure("png '" + path + "': cannot encode the image");
    if (Status w = files::writeAtomic(path, std::span<const std::uint8_t>(png)); !w)
        return Status::failure("png '" + path + "': " + w.error());
    return Status::success();
}

bool encodePng(const TextureData& image, std::vector<std::uint8_t>& out) {
    // Cleared before the image is checked, so a false result always comes with an empty `out` and
    // not with bytes from an earlier call.
    out.clear();
    if (!image.valid()) return false;
    const std::size_t row = std::size_t(image.width) * 4;
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + std::size_t(image.height - 1 - y) * row, row, flipped.data() + std::size_t(y) * row);
    auto sink = [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
        const auto* b = static_cast<const std::uint8_t*>(data);
        o->insert(o->end(), b, b + size);
    };
    if (!stbi_write_png_to_func(sink, &out, image.width, image.height, 4, flipped.data(), int(row))) {
        // The encoder could have delivered some bytes before failing.
        out.clear();
        return false;
    }
    return !out.empty();
}

}  // namespace tarvex::render
