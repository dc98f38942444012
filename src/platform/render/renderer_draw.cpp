// Renderer: the passes of one camera view — sun shadow map, sky, opaque and cut-out meshes,
// impact marks, transparent meshes, lines and particles.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/render/renderer_impl.h"

namespace tarvex::render {

namespace {
// depth-buffer steps impact marks are pulled forward: beyond any face's own pull (Material::depthPull)
constexpr float kMarkDepthPull = 8;
// frames a shadow caster must stay unchanged before it joins the still casters' map
constexpr std::uint64_t kStillFrames = 30;
void frustumPlanes(const Mat4& m, Plane out[6]) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 src[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                         {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                         {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
    for (int i = 0; i < 6; ++i) {
        const float l = std::sqrt(src[i].x * src[i].x + src[i].y * src[i].y + src[i].z * src[i].z);
        out[i] = {src[i].x / l, src[i].y / l, src[i].z / l, src[i].w / l};
    }
}

bool sphereVisible(const Plane planes[6], Vec3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (planes[i].a * c.x + planes[i].b * c.y + planes[i].c * c.z + planes[i].d < -r) return false;
    return true;
}

/// World bounding sphere of a mesh under a transform.
void worldSphere(const GpuMesh& m, const Mat4& w, Vec3& centre, float& radius) {
    centre = transformPoint(w, m.centre);
    const float sx = length(Vec3{w.m[0], w.m[1], w.m[2]}), sy = length(Vec3{w.m[4], w.m[5], w.m[6]}),
                sz = length(Vec3{w.m[8], w.m[9], w.m[10]});
    radius = m.radius * std::max({sx, sy, sz});
}

/// Inverse transpose of the upper 3×3, column-major.
void normalMatrix(const Mat4& w, float out[9]) {
    const float a = w.m[0], b = w.m[4], c = w.m[8], d = w.m[1], e = w.m[5], f = w.m[9], g = w.m[2], h = w.m[6], i = w.m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    const float k = std::abs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // inverse = adjugate / det; its transpose, column-major, is the cofactor matrix column-major
    out[0] = A * k;
    out[1] = B * k;
    out[2] = C * k;
    out[3] = -(b * i - c * h) * k;
    out[4] = (a * i - c * g) * k;
    out[5] = -(a * h - b * g) * k;
    out[6] = (b * f - c * e) * k;
    out[7] = -(a * f - c * d) * k;
    out[8] = (a * e - b * d) * k;
}

}  // namespace

void Renderer::Impl::drawScene(const RenderScene& scene, const Camera& camera, int targetW, int targetH, GLint vpX, GLint vpY,
                               GLsizei vpW, GLsizei vpH) {
    ViewPass v;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &v.targetFbo);
    v.view = cameraView(camera);
    v.proj = cameraProjection(camera, float(targetW), float(targetH));
    v.viewProj = v.proj * v.view;
    frustumPlanes(v.viewProj, v.planes);
    const Quat camRot = normalize(camera.rotation);
    v.fwd = rotate(camRot, {0, 0, 1});
    v.right = rotate(camRot, {1, 0, 0});
    v.up = rotate(camRot, {0, 1, 0});
    const DirectionalLight& light = scene.light;
    v.lightDir = length(light.direction) > 0 ? normalize(light.direction) : Vec3{0, -1, 0};
    v.sunColor = {light.color.r * light.intensity, light.color.g * light.intensity, light.color.b * light.intensity};

    drawShadowPass(scene, camera, vpW, vpH, v);
    clearViewTarget(vpX, vpY, vpW, vpH, v);
    drawOpaquePass(scene, camera, v);
    // the sky after the opaque meshes: only the pixels none of them covers run its shader
    drawSkyPass(scene, camera, v);
    glUseProgram(litProgram);  // the marks and transparent meshes draw with the lit program's state
    drawMarkPass(scene, v);
    drawTransparentPass(camera, v);
    drawLinePass(scene, camera, v);
    drawParticlePass(scene, camera, v);

    // leave a plain state for whoever draws next
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glUseProgram(0);
}

void Renderer::Impl::drawShadowPass(const RenderScene& scene, const Camera& camera, GLsizei vpW, GLsizei vpH, ViewPass& v) {
    const DirectionalLight& light = scene.light;
    v.shadows = shadow.enabled && light.shadows && light.intensity > 0;
    ensureShadowMap(v.shadows ? shadow.resolution : 1);
    v.shadowTexture = shadowMap;
    if (!v.shadows) return;
    const Vec3 lightDir = v.lightDir;
    const float dist = std::min(shadow.distance, camera.farClip);
    const float aspect = float(vpW) / float(std::max(vpH, 1));
    const float tanY = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f), tanX = tanY * aspect;
    Vec3 corners[8];
    int k = 0;
    for (float z : {camera.nearClip, dist})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
            {
                // an orthographic view is a box of the same cross-section at every depth
                const float ey = camera.orthographic ? camera.orthographicSize : tanY * z;
                const float ex = camera.orthographic ? camera.orthographicSize * aspect : tanX * z;
                corners[k++] = camera.position + v.fwd * z + v.right * (sx * ex) + v.up * (sy * ey);
            }
    Vec3 centre;
    for (const Vec3& c : corners) centre += c / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, length(c - centre));
    radius = std::ceil(radius);
    const Quat lightRot = quatLookRotation(lightDir, std::abs(lightDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    // keep the map still while the camera moves: snap the centre to whole texels
    const float texel = 2 * radius / float(shadow.resolution);
    Vec3 lc = rotate(conjugate(lightRot), centre);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    centre = rotate(lightRot, lc);
    const float margin = 150;  // casters outside the sphere, towards the sun
    const Mat4 lightView = viewMatrix(centre - lightDir * (radius + margin), lightRot);
    v.lightViewProj = orthographic(-radius, radius, -radius, radius, 0.5f, 2 * radius + margin) * lightView;
    v.shadowCentre = centre;
    v.shadowRadius = radius;
    Plane lightPlanes[6];
    frustumPlanes(v.lightViewProj, lightPlanes);

    // casters that have not changed for a while are still: their depth is kept in a map of their
    // own, redrawn only when one of them changes, leaves or joins, or the light's projection or the
    // map size changes; the moving ones are drawn over a copy of it each frame
    stillCasters.clear();
    movingCasters.clear();
    std::uint64_t stillSignature = 1469598103934665603ull;
    scene.forEachInstanceWithId([&](InstanceId id, const MeshInstance& inst) {
        if (!inst.visible || !inst.castShadows) return;
        const GpuMesh* mesh = meshes.get(inst.mesh);
        if (!mesh) return;
        const Material* mat = materials.get(inst.material);
        if (!mat) mat = &fallbackMaterial;
        if (mat->blend == BlendMode::Transparent || mat->blend == BlendMode::Additive) return;
        Vec3 c;
        float r;
        worldSphere(*mesh, inst.world, c, r);
        if (!sphereVisible(lightPlanes, c, r)) return;
        // what the shadow pass draws of it
        std::uint64_t state = 1469598103934665603ull;
        auto mix = [&state](std::uint64_t x) { state = (state ^ x) * 1099511628211ull; };
        for (float f : inst.world.m) mix(std::bit_cast<std::uint32_t>(f));
        mix((std::uint64_t(inst.mesh.index) << 32) | inst.mesh.generation);
        mix((std::uint64_t(mat->texture.index) << 32) | mat->texture.generation);
        mix(std::uint64_t(mat->blend));
        for (float f : {mat->alphaCutoff, mat->color.a, mat->uvScale.x, mat->uvScale.y, mat->uvOffset.x, mat->uvOffset.y})
            mix(std::bit_cast<std::uint32_t>(f));
        if (casterTracks.size() <= id.index) casterTracks.resize(id.index + 1);
        CasterTrack& t = casterTracks[id.index];
        if (t.generation != id.generation || t.state != state) t = {id.generation, state, frameNumber};
        if (frameNumber - t.changedFrame < kStillFrames) {
            movingCasters.push_back(&inst);
            return;
        }
        stillCasters.push_back(&inst);
        stillSignature = (stillSignature ^ ((std::uint64_t(id.index) << 32) | id.generation)) * 1099511628211ull;
        stillSignature = (stillSignature ^ state) * 1099511628211ull;
    });

    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram);
    glUniform1i(shadowTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, shadowMapSize, shadowMapSize);

    StillShadow* still = nullptr;
    if (!stillCasters.empty()) {
        // the entry for this projection, else the one used least recently
        for (StillShadow& e : stillShadows)
            if (e.valid && e.size == shadowMapSize && std::memcmp(e.lightViewProj.m, v.lightViewProj.m, sizeof e.lightViewProj.m) == 0)
                still = &e;
        if (!still) {
            still = &stillShadows[stillShadows[0].lastUse <= stillShadows[1].lastUse ? 0 : 1];
            if (still->size != shadowMapSize) makeShadowTarget(still->map, still->fbo, shadowMapSize);
            still->size = shadowMapSize;
            still->lightViewProj = v.lightViewProj;
            still->valid = false;
        }
        still->lastUse = frameNumber;
        if (!still->valid || still->signature != stillSignature) {
            glBindFramebuffer(GL_FRAMEBUFFER, still->fbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawShadowCasters(stillCasters, v.lightViewProj);
            still->signature = stillSignature;
            still->valid = true;
        }
    }
    if (still && movingCasters.empty()) {
        v.shadowTexture = still->map;  // nothing moves: the still map is the shadow map
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        if (still) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, still->fbo);
            glBlitFramebuffer(0, 0, shadowMapSize, shadowMapSize, 0, 0, shadowMapSize, shadowMapSize, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        drawShadowCasters(movingCasters, v.lightViewProj);
        v.shadowTexture = shadowMap;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::drawShadowCasters(const std::vector<const MeshInstance*>& casters, const Mat4& lightViewProj) {
    for (const MeshInstance* inst : casters) {
        const GpuMesh* mesh = meshes.get(inst->mesh);
        const Material* mat = materials.get(inst->material);
        if (!mat) mat = &fallbackMaterial;
        const Mat4 mvp = lightViewProj * inst->world;
        glUniformMatrix4fv(shadowMvp, 1, GL_FALSE, mvp.m);
        const bool cut = mat->blend == BlendMode::Cutout;
        glUniform1f(shadowCutoff, cut ? mat->alphaCutoff : -1.0f);
        glUniform1f(shadowAlpha, mat->color.a);
        glUniform4f(shadowUvST, mat->uvScale.x, mat->uvScale.y, mat->uvOffset.x, mat->uvOffset.y);
        const GpuTexture* tex = textures.get(mat->texture);
        glBindTexture(GL_TEXTURE_2D, tex ? tex->id : whiteId);
        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.shadowCasters;
        stats.triangles += mesh->indexCount / 3;
    }
}

void Renderer::Impl::clearViewTarget(GLint vpX, GLint vpY, GLsizei vpW, GLsizei vpH, const ViewPass& v) {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(v.targetFbo));
    glViewport(vpX, vpY, vpW, vpH);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vpX, vpY, vpW, vpH);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::Impl::drawSkyPass(const RenderScene& scene, const Camera& camera, const ViewPass& v) {
    if (!camera.clearSky) return;
    // the triangle lies on the far plane: it passes the depth test where nothing was drawn
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(skyProgram);
    const Mat4 inv = inverse(v.viewProj);
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, inv.m);
    const Sky& sky = scene.sky;
    glUniform3f(skyZenith, sky.zenith.r, sky.zenith.g, sky.zenith.b);
    glUniform3f(skyHorizon, sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform3f(skyGround, sky.ground.r, sky.ground.g, sky.ground.b);
    glUniform1i(skyGradient, sky.gradient ? 1 : 0);
    glUniform3f(skySunDir, -v.lightDir.x, -v.lightDir.y, -v.lightDir.z);
    glUniform3f(skySunColor, v.sunColor.x, v.sunColor.y, v.sunColor.z);
    glUniform1f(skySunSize, sky.sunSize);
    glUniform1f(skyClouds, std::clamp(sky.cloudCover, 0.0f, 1.0f));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::bindLitMaterial(const Material& m) {
    if (&m == lastMaterial) return;
    lastMaterial = &m;
    glUniform4f(lit.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(lit.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(lit.specular, m.specular);
    glUniform1f(lit.shininess, std::max(m.shininess, 1.0f));
    glUniform1f(lit.alphaCutoff, m.blend == BlendMode::Cutout ? m.alphaCutoff : -1.0f);
    glUniform1i(lit.unlit, m.unlit ? 1 : 0);
    glUniform1i(lit.receiveShadows, m.receiveShadows ? 1 : 0);
    glUniform4f(lit.uvST, m.uvScale.x, m.uvScale.y, m.uvOffset.x, m.uvOffset.y);
    const GpuTexture* tex = textures.get(m.texture);
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : whiteId);
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    if (m.depthPull > 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -m.depthPull);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void Renderer::Impl::drawLitMesh(const GpuMesh& mesh, const Mat4& world) {
    float nm[9];
    normalMatrix(world, nm);
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, world.m);
    glUniformMatrix3fv(lit.normalMat, 1, GL_FALSE, nm);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += mesh.indexCount / 3;
}

void Renderer::Impl::useLitProgram(GLuint program, const LitUniforms& uniforms, const RenderScene& scene,
                                   const Camera& camera, const ViewPass& v) {
    glUseProgram(program);
    lit = uniforms;
    lastMaterial = nullptr;
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, v.viewProj.m);
    glUniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, v.lightViewProj.m);
    glUniform1i(lit.tex, 0);
    glUniform1i(lit.shadowMap, 1);
    glUniform1i(lit.shadowMode, v.shadows ? (shadow.soft ? 2 : 1) : 0);
    glUniform1f(lit.shadowTexel, 1.0f / float(shadowMapSize));
    glUniform1f(lit.normalOffset, v.shadows ? 2.0f * v.shadowRadius / float(shadowMapSize) : 0.0f);
    glUniform3f(lit.shadowCentre, v.shadowCentre.x, v.shadowCentre.y, v.shadowCentre.z);
    glUniform1f(lit.shadowRadius, v.shadowRadius);
    glUniform3f(lit.lightDir, v.lightDir.x, v.lightDir.y, v.lightDir.z);
    glUniform3f(lit.lightColor, v.sunColor.x, v.sunColor.y, v.sunColor.z);
    const float ai = scene.ambientIntensity;
    glUniform3f(lit.ambSky, scene.ambientSky.r * ai, scene.ambientSky.g * ai, scene.ambientSky.b * ai);
    glUniform3f(lit.ambGround, scene.ambientGround.r * ai, scene.ambientGround.g * ai, scene.ambientGround.b * ai);
    glUniform3f(lit.camPos, camera.position.x, camera.position.y, camera.position.z);
    glUniform1i(lit.fog, scene.fog.enabled ? 1 : 0);
    glUniform3f(lit.fogColor, scene.fog.color.r, scene.fog.color.g, scene.fog.color.b);
    glUniform1f(lit.fogDensity, scene.fog.density);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, v.shadowTexture);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::drawOpaquePass(const RenderScene& scene, const Camera& camera, const ViewPass& v) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    transparentScratch.clear();
    opaqueScratch.clear();
    scene.forEachInstance([&](const MeshInstance& inst) {
        if (!inst.visible || (inst.layerMask & camera.cullingMask) == 0) return;
        const GpuMesh* mesh = meshes.get(inst.mesh);
        if (!mesh) return;
        const Material* mat = materials.get(inst.material);
        if (!mat) mat = &fallbackMaterial;
        Vec3 c;
        float r;
        worldSphere(*mesh, inst.world, c, r);
        if (!sphereVisible(v.planes, c, r)) return;
        if (mat->blend == BlendMode::Transparent || mat->blend == BlendMode::Additive) {
            transparentScratch.push_back(&inst);
            return;
        }
        opaqueScratch.push_back({dot(c - camera.position, v.fwd), mesh, mat, &inst});
    });
    drawOpaqueNearToFar(scene, camera, v);
    glDisable(GL_POLYGON_OFFSET_FILL);
    lastMaterial = nullptr;
}

void Renderer::Impl::drawOpaqueNearToFar(const RenderScene& scene, const Camera& camera, const ViewPass& v) {
    // near to far, so that the depth test rejects the hidden pixels of farther meshes before their
    // shading: a software rasteriser pays for every shaded pixel. Equal depths keep scene order.
    // Solid meshes first, with the program that has no cut-out test, then the cut-out ones; the lit
    // program stays in use for the passes after.
    std::stable_sort(opaqueScratch.begin(), opaqueScratch.end(),
                     [](const OpaqueDraw& a, const OpaqueDraw& b) { return a.depth < b.depth; });
    for (const bool cutout : {false, true}) {
        if (cutout) useLitProgram(litProgram, litCutout, scene, camera, v);
        else useLitProgram(litOpaqueProgram, litOpaque, scene, camera, v);
        for (const OpaqueDraw& d : opaqueScratch) {
            if ((d.material->blend == BlendMode::Cutout) != cutout) continue;
            bindLitMaterial(*d.material);
            drawLitMesh(*d.mesh, d.instance->world);
        }
    }
}

void Renderer::Impl::drawMarkPass(const RenderScene& scene, const ViewPass& v) {
    const GpuMesh* quad = meshes.get(decalQuad);
    if (scene.decals.decals().empty() || !quad) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Decal& d : scene.decals.decals()) {
        if (!d.visible) continue;
        if (!sphereVisible(v.planes, d.position, d.size)) continue;
        const Material* mat = materials.get(d.material);
        if (!mat) continue;
        bindLitMaterial(*mat);
        // marks lie on faces that may be pulled forward themselves: pull them further
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-2.0f, -kMarkDepthPull);
        glUniform1f(lit.alphaCutoff, 0.02f);
        drawLitMesh(*quad, d.world);
    }
    lastMaterial = nullptr;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::drawTransparentPass(const Camera& camera, const ViewPass& v) {
    // far to near
    if (!transparentScratch.empty()) {
        const Vec3 fwd = v.fwd;
        std::sort(transparentScratch.begin(), transparentScratch.end(), [&](const MeshInstance* a, const MeshInstance* b) {
            const Vec3 pa{a->world.m[12], a->world.m[13], a->world.m[14]}, pb{b->world.m[12], b->world.m[13], b->world.m[14]};
            return dot(pa - camera.position, fwd) > dot(pb - camera.position, fwd);
        });
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const MeshInstance* inst : transparentScratch) {
            const Material* mat = materials.get(inst->material);
            const GpuMesh* mesh = meshes.get(inst->mesh);
            if (!mat || !mesh) continue;
            if (mat->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            bindLitMaterial(*mat);
            drawLitMesh(*mesh, inst->world);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glEnable(GL_CULL_FACE);
}

void Renderer::Impl::drawLinePass(const RenderScene& scene, const Camera& camera, const ViewPass& v) {
    // camera-facing ribbons
    if (scene.lines.empty()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(lineProgram);
    glUniformMatrix4fv(lineViewProj, 1, GL_FALSE, v.viewProj.m);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
    for (int pass = 0; pass < 2; ++pass) {  // alpha blended, then additive
        lineScratch.clear();
        for (const Line& l : scene.lines) {
            if (l.additive != (pass == 1) || l.pointCount < 2 ||
                std::size_t(l.firstPoint) + l.pointCount > scene.linePoints.size())
                continue;
            const Vec3* p = scene.linePoints.data() + l.firstPoint;
            const std::uint32_t n = l.pointCount;
            auto sideAt = [&](std::uint32_t i) {
                const Vec3 t = normalize(p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0]);
                Vec3 s = normalize(cross(t, camera.position - p[i]));
                return s * (l.width * 0.5f);
            };
            auto push = [&](Vec3 pos, Color c, float side) {
                lineScratch.insert(lineScratch.end(), {pos.x, pos.y, pos.z, c.r, c.g, c.b, c.a, side});
            };
            for (std::uint32_t i = 0; i + 1 < n; ++i) {
                const Vec3 s0 = sideAt(i), s1 = sideAt(i + 1);
                const Color c0 = lerp(l.colorStart, l.colorEnd, float(i) / float(n - 1));
                const Color c1 = lerp(l.colorStart, l.colorEnd, float(i + 1) / float(n - 1));
                push(p[i] - s0, c0, -1);
                push(p[i] + s0, c0, 1);
                push(p[i + 1] + s1, c1, 1);
                push(p[i] - s0, c0, -1);
                push(p[i + 1] + s1, c1, 1);
                push(p[i + 1] - s1, c1, -1);
            }
        }
        if (lineScratch.empty()) continue;
        glBlendFunc(GL_SRC_ALPHA, pass == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineScratch.size() * sizeof(float)), lineScratch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(lineScratch.size() / 8));
        ++stats.drawCalls;
        stats.triangles += int(lineScratch.size() / 24);
    }
}

void Renderer::Impl::drawParticlePass(const RenderScene& scene, const Camera& camera, const ViewPass& v) {
    // smoke and dust far to near, then glows
    const auto parts = scene.particles.particles();
    if (parts.empty()) return;
    const Vec3 fwd = v.fwd, right = v.right, up = v.up;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(particleProgram);
    glUniformMatrix4fv(particleViewProj, 1, GL_FALSE, v.viewProj.m);
    glUniform1i(particleTex, 0);
    bindSoftParticleDepth(GLuint(v.targetFbo), camera);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, softParticleId);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    particleOrder.resize(parts.size());
    particleDepth.resize(parts.size());
    std::iota(particleOrder.begin(), particleOrder.end(), 0u);
    for (std::size_t i = 0; i < parts.size(); ++i) particleDepth[i] = dot(parts[i].position - camera.position, fwd);
    std::sort(particleOrder.begin(), particleOrder.end(),
              [&](std::uint32_t a, std::uint32_t b) { return particleDepth[a] > particleDepth[b]; });
    for (int pass = 0; pass < 2; ++pass) {
        particleScratch.clear();
        for (std::uint32_t idx : particleOrder) {
            const Particle& p = parts[idx];
            if (p.additive != (pass == 1) || particleDepth[idx] < camera.nearClip) continue;
            const float half = p.size() * 0.5f;
            Vec3 r, u;
            const float speed = length(p.velocity);
            if (p.stretch > 0 && speed > 1e-3f) {
                Vec3 axis = p.velocity - fwd * dot(p.velocity, fwd);
                axis = length(axis) > 1e-6f ? normalize(axis) : up;
                u = axis * (half + speed * p.stretch * 0.5f);
                r = normalize(cross(axis, fwd)) * half;
            } else {
                const float a = p.rotation * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
                r = (right * ca + up * sa) * half;
                u = (up * ca - right * sa) * half;
            }
            const Color c = p.color();
            particleScratch.insert(particleScratch.end(), {p.position.x, p.position.y, p.position.z, r.x, r.y, r.z, u.x,
                                                           u.y, u.z, c.r, c.g, c.b, c.a});
        }
        if (particleScratch.empty()) continue;
        glBlendFunc(GL_SRC_ALPHA, pass == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleScratch.size() * sizeof(float)), particleScratch.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(particleScratch.size() / 13));
        ++stats.drawCalls;
        stats.triangles += int(particleScratch.size() / 13) * 2;
    }
}

}  // namespace tarvex::render
