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
// Reads the six clip planes straight out of a view-projection matrix: row 3 plus or minus row 0, 1
// or 2 gives the two planes of one axis, with normals pointing inwards. For the identity matrix
// the first plane is (1, 0, 0, 1), which means x + 1 >= 0. The same code serves the camera's view
// and the light's cascades.
void frustumPlanes(const Mat4& m, Plane out[6]) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 src[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w}, {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                         {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w}, {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                         {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w}, {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
    // Dividing by the normal's length turns the plane equation into a distance in world units;
    // sphereVisible compares it directly with a radius, which would be wrong for unscaled planes.
    for (int i = 0; i < 6; ++i) {
        const float l = std::sqrt(src[i].x * src[i].x + src[i].y * src[i].y + src[i].z * src[i].z);
        out[i] = {src[i].x / l, src[i].y / l, src[i].z / l, src[i].w / l};
    }
}

// Rejects a sphere that lies wholly behind one plane. The test errs towards visible: a sphere past
// a corner of the frustum can be outside and still pass, which costs a draw but loses no mesh.
// With the plane x + 1 >= 0, a centre at x = -3 gives -2, so radius 1 is rejected and radius 2,
// just touching, is kept.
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
    // The longest transformed axis scales the radius, so an uneven scale still gives a sphere that
    // holds the mesh: radius 0.5 under scale (1, 3, 2) becomes 1.5.
    radius = m.radius * std::max({sx, sy, sz});
}

/// Inverse transpose of the upper 3×3, column-major.
void normalMatrix(const Mat4& w, float out[9]) {
    const float a = w.m[0], b = w.m[4], c = w.m[8], d = w.m[1], e = w.m[5], f = w.m[9], g = w.m[2], h = w.m[6], i = w.m[10];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // A transform squashed flat has a zero determinant; k = 0 then makes all nine entries zero
    // instead of infinite. Very small meshes fall under the limit as well: a scale of 1e-7 on each
    // axis has a determinant of about 1e-21.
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

// Draws one camera view into the framebuffer bound on entry. The values the passes share are
// gathered in the ViewPass first; the shadow pass then adds the cascades that the lit programs
// read, and the opaque pass fills the list of transparent meshes that drawTransparentPass
// consumes. Blended passes come after the sky because they mix with the colour already behind
// them.
void Renderer::Impl::drawScene(const RenderScene& scene, const Camera& camera, int targetW, int targetH, GLint vpX, GLint vpY,
                               GLsizei vpW, GLsizei vpH) {
    ViewPass v;
    // The target must be noted before the shadow pass, which binds framebuffers of its own;
    // clearViewTarget binds this one again, and the particle pass hands it on for its depth.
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
    // A light without a direction shines straight down, which avoids normalising a zero vector.
    // The vector points the way the light travels, not towards the sun.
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

// Decides whether this view has sun shadows, fits the cascades to the camera, sorts the casters
// into still and moving ones and draws each cascade. When it returns early, v.cascades is 0 and
// bindShadowCascades reports shadow mode 0.
void Renderer::Impl::drawShadowPass(const RenderScene& scene, const Camera& camera, GLsizei vpW, GLsizei vpH, ViewPass& v) {
    const DirectionalLight& light = scene.light;
    v.shadows = shadow.enabled && light.shadows && light.intensity > 0;
    const int count = v.shadows ? std::clamp(shadow.cascades, 1, kMaxCascades) : 1;
    // more cascades share the texels of the level's map size
    ensureShadowMap(!v.shadows ? 1 : count == 1 ? shadow.resolution : std::max(shadow.resolution / 2, 256), count);
    v.cascades = v.shadows ? count : 0;
    if (!v.shadows) return;
    // The logarithmic split divides by the near distance, so it is kept above zero.
    const float nearZ = std::max(camera.nearClip, 0.01f);
    // Shadows end at the nearer of the quality's distance and the camera's far plane, but not
    // before twice the near distance, so the slices keep a positive depth even with a tiny shadow
    // distance.
    v.shadowFar = std::max(std::min(shadow.distance, camera.farClip), nearZ * 2);
    // practical splits: mostly logarithmic near the camera, evening out further away
    constexpr float kLogShare = 0.75f;
    float splitNear = nearZ;
    for (int c = 0; c < count; ++c) {
        const float t = float(c + 1) / float(count);
        const float logSplit = nearZ * std::pow(v.shadowFar / nearZ, t);
        const float evenSplit = nearZ + (v.shadowFar - nearZ) * t;
        // Example with near 0.1, far 100 and two cascades: the logarithmic split is about 3.16 and
        // the even one 50.05, so the first cascade ends at 0.75 * 3.16 + 0.25 * 50.05, about 14.9.
        // The last cascade takes shadowFar itself, so rounding leaves no gap at the end.
        const float splitFar = c + 1 == count ? v.shadowFar : kLogShare * logSplit + (1 - kLogShare) * evenSplit;
        placeCascade(camera, vpW, vpH, splitNear, splitFar, c, v);
        splitNear = splitFar;
    }

    // the casters of every cascade, each tracked once: one that has not changed for a while is
    // still, and its depth is kept in a map of its own per cascade, redrawn only when one of them
    // changes, leaves or joins, or that cascade's projection or the map size changes; the moving
    // ones are drawn over a copy of it each frame
    Plane cascadePlanes[kMaxCascades][6];
    for (int c = 0; c < count; ++c) frustumPlanes(v.lightViewProj[c], cascadePlanes[c]);
    shadowCandidates.clear();
    scene.forEachInstanceWithId([&](InstanceId id, const MeshInstance& inst) {
        // The camera's cullingMask is not consulted here, so a mesh that its layer hides from this
        // view still casts a shadow into it.
        if (!inst.visible || !inst.castShadows) return;
        const GpuMesh* mesh = meshes.get(inst.mesh);
        if (!mesh) return;
        const Material* mat = materials.get(inst.material);
        if (!mat) mat = &fallbackMaterial;
        // Blended materials cast no shadow, as a depth map can't hold partial cover. Cut-out ones
        // do, with their holes, through the alpha test in drawShadowCasters.
        if (mat->blend == BlendMode::Transparent || mat->blend == BlendMode::Additive) return;
        ShadowCandidate k;
        k.inst = &inst;
        worldSphere(*mesh, inst.world, k.centre, k.radius);
        bool seen = false;
        for (int c = 0; c < count && !seen; ++c) seen = sphereVisible(cascadePlanes[c], k.centre, k.radius);
        if (!seen) return;
        // what the shadow pass draws of it
        std::uint64_t state = 1469598103934665603ull;
        // Folds each value into a running 64-bit hash, where the order of the values matters.
        // Floats go in as raw bits, so the smallest change in a transform counts as a change.
        auto mix = [&state](std::uint64_t x) { state = (state ^ x) * 1099511628211ull; };
        for (float f : inst.world.m) mix(std::bit_cast<std::uint32_t>(f));
        mix((std::uint64_t(inst.mesh.index) << 32) | inst.mesh.generation);
        // Only what can alter the depth image belongs in the hash. Tint, emission and shininess
        // are left out, so animating them does not make a caster count as moving. Anything new
        // that drawShadowCasters reads from a material has to be mixed in here too, or the still
        // map would go stale.
        mix((std::uint64_t(mat->texture.index) << 32) | mat->texture.generation);
        mix(std::uint64_t(mat->blend));
        for (float f : {mat->alphaCutoff, mat->color.a, mat->uvScale.x, mat->uvScale.y, mat->uvOffset.x, mat->uvOffset.y})
            mix(std::bit_cast<std::uint32_t>(f));
        if (casterTracks.size() <= id.index) casterTracks.resize(id.index + 1);
        CasterTrack& t = casterTracks[id.index];
        // A new occupant of a reused slot or any change of state restarts the wait. Casters
        // outside all cascades return before this point, but a change made meanwhile is noticed
        // when they come back, because the stored state then differs.
        if (t.generation != id.generation || t.state != state) t = {id.generation, state, frameNumber};
        // A caster that last changed at frame 100 counts as moving up to frame 129 and as still
        // from frame 130. The wait keeps something that pauses briefly from forcing a redraw of
        // the still map each time it stops and starts.
        k.still = frameNumber - t.changedFrame >= kStillFrames;
        // The key goes into the signature beside the state, so swapping one instance for another
        // with an identical look still changes it.
        k.key = (std::uint64_t(id.index) << 32) | id.generation;
        k.state = state;
        shadowCandidates.push_back(k);
    });

    // Both glClear and glBlitFramebuffer obey the scissor box, so one left over from other drawing
    // would clip the shadow maps.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Both sides of each face go into the map, so open or single-sided meshes cast a shadow
    // whichever side faces the sun.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A positive offset pushes the stored depths away from the light, more on steep slopes, so
    // that lit faces do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram);
    glUniform1i(shadowTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    for (int c = 0; c < count; ++c) {
        stillCasters.clear();
        movingCasters.clear();
        std::uint64_t stillSignature = 1469598103934665603ull;
        for (const ShadowCandidate& k : shadowCandidates) {
            if (!sphereVisible(cascadePlanes[c], k.centre, k.radius)) continue;
            if (!k.still) {
                movingCasters.push_back(k.inst);
                continue;
            }
            stillCasters.push_back(k.inst);
            // The signature covers the still casters seen by this cascade, in scene order. One
            // that starts to move drops out of the list and so changes the signature, which makes
            // drawCascade redraw the map without it.
            stillSignature = (stillSignature ^ k.key) * 1099511628211ull;
            stillSignature = (stillSignature ^ k.state) * 1099511628211ull;
        }
        drawCascade(c, v, stillSignature);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fits an orthographic light projection around the part of the camera's view between nearZ and
// farZ. It takes the eight corners of that slice, a sphere around them and then a box around the
// sphere, and stores matrix, centre and radius in the ViewPass for the drawing and for the lit
// shader.
void Renderer::Impl::placeCascade(const Camera& camera, GLsizei vpW, GLsizei vpH, float nearZ, float farZ, int cascade,
                                  ViewPass& v) const {
    const float aspect = float(vpW) / float(std::max(vpH, 1));
    // fieldOfView is the full vertical angle in degrees. At 60 degrees tanY is about 0.577, so a
    // slice edge 10 units away is 5.77 high on each side of the axis.
    const float tanY = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f), tanX = tanY * aspect;
    Vec3 corners[8];
    int k = 0;
    for (float z : {nearZ, farZ})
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
    float sliceRadius = 0;
    for (const Vec3& c : corners) sliceRadius = std::max(sliceRadius, length(c - centre));
    // The sphere of the slice depends on the camera's turn and place only through its centre. The
    // centre is snapped to a coarse grid across the light (an eighth of the radius, a whole number
    // of texels) and the sphere grown to hold the slice from anywhere in its grid cell: the map
    // then stays put, texel for texel, until the camera has moved or turned that far, so its
    // still casters are not redrawn and its edges do not shimmer.
    constexpr float kSteps = 8;
    // Snapping moves the centre by less than one step on each of two axes, at most about 1.41
    // steps in all, and 1.5 steps are reserved for it. A slice radius of 10 gives 10 / 0.8125,
    // about 12.3, rounded up to 13; the step is then 1.625, and 10 + 1.5 * 1.625 = 12.44 still
    // fits. Rounding up also hides tiny changes in the computed slice radius as the camera turns.
    const float radius = std::ceil(sliceRadius / (1 - 1.5f / kSteps));
    // The box is 2 * radius wide, so a step is a sixteenth of the map's side: 64 texels on a 1024
    // map.
    const float step = radius / kSteps;
    const Vec3 lightDir = v.lightDir;
    // Within about 8 degrees of vertical the usual up vector is nearly parallel to the light and
    // would leave the rotation undefined, so the z axis takes its place.
    const Quat lightRot = Quat::lookRotation(lightDir, std::abs(lightDir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    Vec3 lc = rotate(conjugate(lightRot), centre);
    // For example, with a step of 1.625 a coordinate of 5 becomes 3 * 1.625 = 4.875. Floor rather
    // than truncation keeps the cells equally wide on both sides of zero.
    lc.x = std::floor(lc.x / step) * step;
    lc.y = std::floor(lc.y / step) * step;
    centre = rotate(lightRot, lc);
    const float margin = 150;  // casters outside the sphere, towards the sun
    // The eye stands margin units in front of the sphere, so tall casters between it and the sun
    // are still caught. With radius 13 it is 163 units from the centre, and the far plane at 2 *
    // 13 + 150 = 176 just touches the back of the sphere.
    const Mat4 lightView = viewMatrix(centre - lightDir * (radius + margin), lightRot);
    v.lightViewProj[cascade] = orthographic(-radius, radius, -radius, radius, 0.5f, 2 * radius + margin) * lightView;
    v.shadowCentre[cascade] = centre;
    v.shadowRadius[cascade] = radius;
}

// Produces the shadow map of one cascade from the stillCasters and movingCasters lists, which the
// caller must have filled for this cascade, and records in v.shadowLayer which layer of the array
// holds the result. Still depth is taken from a cached layer when one matches both projection and
// signature.
void Renderer::Impl::drawCascade(int cascade, ViewPass& v, std::uint64_t stillSignature) {
    const Mat4& lightViewProj = v.lightViewProj[cascade];
    StillShadow* still = nullptr;
    // Twice as many entries as cascades leaves room for two views with different projections to
    // keep their still maps side by side.
    const int cacheEntries = 2 * v.cascades;  // layers of the still cache in the array
    if (!stillCasters.empty()) {
        // the entry for this projection, else the one used least recently
        for (int i = 0; i < cacheEntries; ++i) {
            StillShadow& e = stillShadows[i];
            // The match is bit for bit: depths drawn with a slightly different matrix would not
            // line up with the moving casters drawn over them or with the lookup in the lit
            // shader.
            if (e.valid && std::memcmp(e.lightViewProj.m, lightViewProj.m, sizeof e.lightViewProj.m) == 0) still = &e;
        }
        if (!still) {
            still = &stillShadows[0];
            for (int i = 1; i < cacheEntries; ++i)
                if (stillShadows[i].lastUse < still->lastUse) still = &stillShadows[i];
            still->lightViewProj = lightViewProj;
            // The layer still holds depths of the old projection, so the entry is marked invalid,
            // which forces the redraw below even if the signature happens to be equal.
            still->valid = false;
        }
        still->lastUse = frameNumber;
        if (!still->valid || still->signature != stillSignature) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowLayerFbo[still->layer]);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawShadowCasters(stillCasters, lightViewProj);
            still->signature = stillSignature;
            still->valid = true;
        }
    }
    if (still && movingCasters.empty()) {
        v.shadowLayer[cascade] = float(still->layer);  // nothing moves: the still map is the shadow map
        return;
    }
    // From here on the cascade's own layer is drawn afresh, starting from the still map or from an
    // empty one. With no casters at all it is just cleared, which leaves the whole cascade lit.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowLayerFbo[cascade]);
    if (still) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowLayerFbo[still->layer]);
        // The cached layer is copied rather than drawn into, so that the moving casters leave no
        // trace in it. OpenGL accepts only GL_NEAREST when depth is blitted.
        glBlitFramebuffer(0, 0, shadowMapSize, shadowMapSize, 0, 0, shadowMapSize, shadowMapSize, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowLayerFbo[cascade]);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    drawShadowCasters(movingCasters, lightViewProj);
    v.shadowLayer[cascade] = float(cascade);
}

// Hands the view's cascades to the lit program in use, through the locations in lit; useLitProgram
// sets both before calling. The arrays are sent at full length, while cascadeCount says how many
// entries were filled for this view.
void Renderer::Impl::bindShadowCascades(const ViewPass& v) {
    // the shadow array on texture unit 1
    glUniform1i(lit.shadowMode, v.shadows ? (shadow.soft ? 2 : 1) : 0);
    glUniform1i(lit.shadowMap, 1);
    glUniform1i(lit.cascadeCount, v.cascades);
    glUniform1f(lit.shadowFar, v.shadowFar);
    glUniform1f(lit.shadowTexel, 1.0f / float(shadowMapSize));
    float mats[16 * kMaxCascades], offsets[kMaxCascades], centres[3 * kMaxCascades];
    for (int c = 0; c < kMaxCascades; ++c) {
        std::memcpy(mats + 16 * c, v.lightViewProj[c].m, sizeof v.lightViewProj[c].m);
        // The width of one shadow texel in world units: a radius of 13 on a 1024 map gives 26 /
        // 1024, about 0.025.
        offsets[c] = 2.0f * v.shadowRadius[c] / float(shadowMapSize);
        centres[3 * c] = v.shadowCentre[c].x;
        centres[3 * c + 1] = v.shadowCentre[c].y;
        centres[3 * c + 2] = v.shadowCentre[c].z;
    }
    glUniformMatrix4fv(lit.lightViewProj, kMaxCascades, GL_FALSE, mats);
    glUniform1fv(lit.normalOffset, kMaxCascades, offsets);
    glUniform3fv(lit.shadowCentre, kMaxCascades, centres);
    glUniform1fv(lit.shadowRadius, kMaxCascades, v.shadowRadius);
    glUniform1fv(lit.shadowLayer, kMaxCascades, v.shadowLayer);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, shadowArray);
    // Unit 0 has to be active again, since bindLitMaterial binds the material's texture to
    // whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
}

// Draws depth for a list of casters into the bound layer. The mesh pointer is used without a check
// because drawShadowPass has already dropped instances whose mesh is gone; a new caller must do
// the same.
void Renderer::Impl::drawShadowCasters(const std::vector<const MeshInstance*>& casters, const Mat4& lightViewProj) {
    for (const MeshInstance* inst : casters) {
        const GpuMesh* mesh = meshes.get(inst->mesh);
        const Material* mat = materials.get(inst->material);
        if (!mat) mat = &fallbackMaterial;
        const Mat4 mvp = lightViewProj * inst->world;
        glUniformMatrix4fv(shadowMvp, 1, GL_FALSE, mvp.m);
        const bool cut = mat->blend == BlendMode::Cutout;
        // A cutoff of -1 lies below any alpha from 0 to 1, so solid casters lose no pixels to the
        // alpha test.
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
    // glClear ignores the viewport; without the scissor box, a camera that covers part of the
    // frame would wipe the depth of the views beside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vpX, vpY, vpW, vpH);
    // The depth mask also governs glClear, so a mask left off would keep the old depth.
    glDepthMask(GL_TRUE);
    // Colour is left alone: the sky pass fills the uncovered pixels, and with camera.clearSky off
    // they keep what the target already held.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::Impl::drawSkyPass(const RenderScene& scene, const Camera& camera, const ViewPass& v) {
    if (!camera.clearSky) return;
    // the triangle lies on the far plane: it passes the depth test where nothing was drawn
    glEnable(GL_DEPTH_TEST);
    // The far plane has the same depth as a freshly cleared buffer, so GL_LESS would reject the
    // sky everywhere.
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
    // The triangle needs no vertex buffer, but the core profile demands a bound vertex array for
    // any draw.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
}

// Picks the lamps that matter most to this view, at most kMaxViewLights, and uploads them as a
// table. bindObjectLights then chooses from that table for each mesh, so its indices refer to
// viewLights, not to the scene. The scene is kept by pointer and must not change until the view is
// drawn.
void Renderer::Impl::bindViewLights(const RenderScene& scene, const Camera& camera, const ViewPass& v) {
    viewLights.clear();
    viewLightScore.clear();
    lightScene = &scene;
    // A count of -1 matches no real count, so the next bindObjectLights must upload; the program
    // just selected may hold counts from an earlier view.
    boundPixelCount = boundVertexCount = -1;
    for (int i = 0; i < int(scene.localLights.size()); ++i) {
        const LocalLight& l = scene.localLights[std::size_t(i)];
        // Written as a negated comparison so that a NaN intensity or range drops the lamp too.
        if (!(l.intensity > 0) || !(l.range > 0) || !sphereVisible(v.planes, l.position, l.range)) continue;
        // brighter and nearer first; a camera inside the light's reach counts it at full strength
        const float outside = std::max(length(l.position - camera.position) - l.range, 0.0f);
        // A lamp of intensity 2 and white colour scores 2 while the camera is within its range,
        // and 2 / (1 + 9) = 0.2 when the camera is 3 units beyond it.
        const float score = l.intensity * std::max({l.color.r, l.color.g, l.color.b}) / (1 + outside * outside);
        std::size_t at = viewLights.size();
        while (at > 0 && viewLightScore[at - 1] < score) --at;
        // The list is kept sorted by insertion, and equal scores keep scene order because the
        // search passes only smaller ones. A lamp that would land behind a full list is skipped;
        // one that lands inside pushes out the weakest.
        if (at >= std::size_t(kMaxViewLights)) continue;
        viewLights.insert(viewLights.begin() + std::ptrdiff_t(at), i);
        viewLightScore.insert(viewLightScore.begin() + std::ptrdiff_t(at), score);
        if (viewLights.size() > std::size_t(kMaxViewLights)) viewLights.pop_back(), viewLightScore.pop_back();
    }
    float* posRange = viewLightPosRange;
    float* colour = viewLightColour;
    float* spot = viewLightSpot;
    for (std::size_t k = 0; k < viewLights.size(); ++k) {
        const LocalLight& l = scene.localLights[std::size_t(viewLights[k])];
        const Vec3 axis = length(l.direction) > 0 ? normalize(l.direction) : Vec3{0, 0, 1};
        posRange[4 * k] = l.position.x, posRange[4 * k + 1] = l.position.y, posRange[4 * k + 2] = l.position.z;
        posRange[4 * k + 3] = l.range;
        colour[4 * k] = l.color.r * l.intensity, colour[4 * k + 1] = l.color.g * l.intensity;
        colour[4 * k + 2] = l.color.b * l.intensity, colour[4 * k + 3] = 0;
        spot[4 * k] = axis.x, spot[4 * k + 1] = axis.y, spot[4 * k + 2] = axis.z;
        // the cosine of half the cone; below -1 marks a point light
        spot[4 * k + 3] = l.spotAngle > 0 && l.spotAngle < 180
                              ? std::cos(l.spotAngle * 0.5f * 3.14159265f / 180.0f)
                              : -2.0f;
    }
    const auto n = GLsizei(viewLights.size());
    if (n > 0) {
        glUniform4fv(lit.lightPosRange, n, posRange);
        glUniform4fv(lit.lightColour, n, colour);
        glUniform4fv(lit.lightSpot, n, spot);
    }
    // Sets the counts for this program at once: zero without lamps, otherwise a first choice
    // around the origin that the following meshes replace.
    bindObjectLights({}, 0);
}

// Chooses the lamps for one mesh by its world sphere: the strongest are shaded per pixel and the
// next ones per vertex. Uniforms are sent only when the choice differs from the last one, so
// neighbouring meshes under the same lamps cost no uploads.
void Renderer::Impl::bindObjectLights(Vec3 c, float r) {
    // no lamps in the view: the counts stay at zero for the whole pass
    if (viewLights.empty()) {
        if (boundPixelCount != 0 || boundVertexCount != 0) {
            glUniform1i(lit.pixelLightCount, 0);
            glUniform1i(lit.vertexLightCount, 0);
            boundPixelCount = boundVertexCount = 0;
        }
        return;
    }
    // the lamps reaching the sphere, most important first (the view order breaks ties)
    const int pixelMax = std::clamp(quality.pixelLights, 0, kMaxPixelLights);
    const int wanted = pixelMax + kMaxVertexLights;
    int chosen[kMaxPixelLights + kMaxVertexLights];
    float chosenScore[kMaxPixelLights + kMaxVertexLights];
    int count = 0;
    for (std::size_t k = 0; k < viewLights.size(); ++k) {
        const LocalLight& l = lightScene->localLights[std::size_t(viewLights[k])];
        // Distance from the lamp to the surface of the sphere, negative when the lamp is inside
        // it. A lamp whose range ends before the surface can't light the mesh.
        const float gap = length(l.position - c) - r;
        if (gap >= l.range) continue;
        const float x = std::max(gap, 0.0f) / l.range;
        // The strength fades with the square of the distance: intensity 2, range 10 and a gap of 5
        // give 2 * (1 - 0.25) = 1.5. A lamp inside the sphere counts in full.
        const float score = l.intensity * (1 - x * x);
        int at = count;
        while (at > 0 && chosenScore[at - 1] < score) --at;
        if (at >= wanted) continue;
        // Shifts the weaker entries back by one to make room. When the list is full the shift
        // starts at the last slot, so the weakest entry is overwritten and the arrays are not
        // overrun.
        for (int j = std::min(count, wanted - 1); j > at; --j) chosen[j] = chosen[j - 1], chosenScore[j] = chosenScore[j - 1];
        chosen[at] = int(k);
        chosenScore[at] = score;
        count = std::min(count + 1, wanted);
    }
    // With pixelMax 4 and six lamps chosen, the first four are shaded per pixel and the other two
    // per vertex.
    const int pixel = std::min(count, pixelMax), vertex = count - pixel;
    if (pixel != boundPixelCount || !std::equal(chosen, chosen + pixel, boundPixel)) {
        std::copy(chosen, chosen + pixel, boundPixel);
        if (pixel > 0) {
            // the fragment stage takes its lamps' values, not indices into the view's table
            float posRange[4 * kMaxPixelLights], colour[4 * kMaxPixelLights], spot[4 * kMaxPixelLights];
            for (int k = 0; k < pixel; ++k) {
                const std::size_t from = 4 * std::size_t(boundPixel[k]);
                std::copy_n(viewLightPosRange + from, 4, posRange + 4 * k);
                std::copy_n(viewLightColour + from, 4, colour + 4 * k);
                std::copy_n(viewLightSpot + from, 4, spot + 4 * k);
            }
            glUniform4fv(lit.pixelLightPosRange, pixel, posRange);
            glUniform4fv(lit.pixelLightColour, pixel, colour);
            glUniform4fv(lit.pixelLightSpot, pixel, spot);
        }
        glUniform1i(lit.pixelLightCount, pixel);
        boundPixelCount = pixel;
    }
    if (vertex != boundVertexCount || !std::equal(chosen + pixel, chosen + count, boundVertex)) {
        std::copy(chosen + pixel, chosen + count, boundVertex);
        // The vertex stage gets indices into the table that bindViewLights uploaded, so that table
        // must belong to the same view and the same program.
        if (vertex > 0) glUniform1iv(lit.vertexLights, vertex, boundVertex);
        glUniform1i(lit.vertexLightCount, vertex);
        boundVertexCount = vertex;
    }
}

// Sets the uniforms, texture, culling and depth offset of a material, and skips the work when it
// is the one bound last. Code that changes any of this state itself, or switches the program, must
// set lastMaterial to null, or the next mesh with the same material would draw with the wrong
// state.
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
        // Negative offsets bring the surface towards the viewer, so it wins over a face lying in
        // the same plane.
        glPolygonOffset(-1.0f, -m.depthPull);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Draws with whatever program, material and lamps are current, so bindLitMaterial and
// bindObjectLights have to come first.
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

// Makes a lit program current and gives it all the values that hold for the whole view. OpenGL
// stores uniforms per program and their locations differ between programs, so this is repeated at
// each switch, and lit is swapped along with the program.
void Renderer::Impl::useLitProgram(GLuint program, const LitUniforms& uniforms, const RenderScene& scene,
                                   const Camera& camera, const ViewPass& v) {
    glUseProgram(program);
    lit = uniforms;
    lastMaterial = nullptr;
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, v.viewProj.m);
    bindShadowCascades(v);
    glUniform1i(lit.tex, 0);
    glUniform3f(lit.lightDir, v.lightDir.x, v.lightDir.y, v.lightDir.z);
    glUniform3f(lit.lightColor, v.sunColor.x, v.sunColor.y, v.sunColor.z);
    const float ai = scene.ambientIntensity;
    glUniform3f(lit.ambSky, scene.ambientSky.r * ai, scene.ambientSky.g * ai, scene.ambientSky.b * ai);
    glUniform3f(lit.ambGround, scene.ambientGround.r * ai, scene.ambientGround.g * ai, scene.ambientGround.b * ai);
    glUniform3f(lit.camPos, camera.position.x, camera.position.y, camera.position.z);
    glUniform1i(lit.fog, scene.fog.enabled ? 1 : 0);
    glUniform3f(lit.fogColor, scene.fog.color.r, scene.fog.color.g, scene.fog.color.b);
    glUniform1f(lit.fogDensity, scene.fog.density);
    glActiveTexture(GL_TEXTURE0);
    bindViewLights(scene, camera, v);
}

// Culls the scene's meshes against the camera and sorts them into two lists: opaque and cut-out
// ones are drawn here, blended ones wait in transparentScratch for drawTransparentPass. Both lists
// point into the scene, which must stay unchanged until then.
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
        // A missing material does not hide the mesh; it draws with the fallback instead.
        if (!mat) mat = &fallbackMaterial;
        Vec3 c;
        float r;
        worldSphere(*mesh, inst.world, c, r);
        if (!sphereVisible(v.planes, c, r)) return;
        if (mat->blend == BlendMode::Transparent || mat->blend == BlendMode::Additive) {
            transparentScratch.push_back(&inst);
            return;
        }
        opaqueScratch.push_back({dot(c - camera.position, v.fwd), c, r, mesh, mat, &inst});
    });
    drawOpaqueNearToFar(scene, camera, v);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The depth offset was just switched off behind bindLitMaterial's back, so the cached material
    // no longer describes the GL state.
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
        // This round runs even when nothing is cut out: it leaves lit and the view's uniforms set
        // up for litProgram, which the marks and transparent meshes rely on.
        if (cutout) useLitProgram(litProgram, litCutout, scene, camera, v);
        else useLitProgram(litOpaqueProgram, litOpaque, scene, camera, v);
        for (const OpaqueDraw& d : opaqueScratch) {
            if ((d.material->blend == BlendMode::Cutout) != cutout) continue;
            bindLitMaterial(*d.material);
            bindObjectLights(d.centre, d.radius);
            drawLitMesh(*d.mesh, d.instance->world);
        }
    }
}

// Blends the impact marks over the opaque surfaces, in list order and without writing depth, so
// that overlapping marks do not hide each other. A mark without a material is skipped rather than
// given the fallback.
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
        bindObjectLights(d.position, d.size);
        drawLitMesh(*quad, d.world);
    }
    // Without this, a transparent mesh sharing the last mark's material would skip its binding and
    // keep the marks' alpha cutoff.
    lastMaterial = nullptr;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::drawTransparentPass(const Camera& camera, const ViewPass& v) {
    // far to near
    if (!transparentScratch.empty()) {
        const Vec3 fwd = v.fwd;
        std::sort(transparentScratch.begin(), transparentScratch.end(), [&](const MeshInstance* a, const MeshInstance* b) {
            // Sorted by the origin of the transform along the view direction, not by the bounding
            // centre, so a mesh whose origin lies far from its shape may be ordered differently
            // from how it looks.
            const Vec3 pa{a->world.m[12], a->world.m[13], a->world.m[14]}, pb{b->world.m[12], b->world.m[13], b->world.m[14]};
            return dot(pa - camera.position, fwd) > dot(pb - camera.position, fwd);
        });
        glEnable(GL_BLEND);
        // Depth is still tested but not written, so opaque meshes hide transparent ones while the
        // transparent ones do not cut holes in each other.
        glDepthMask(GL_FALSE);
        for (const MeshInstance* inst : transparentScratch) {
            const Material* mat = materials.get(inst->material);
            const GpuMesh* mesh = meshes.get(inst->mesh);
            if (!mat || !mesh) continue;
            // The blend function is set for each mesh because bindLitMaterial does not handle it.
            if (mat->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            bindLitMaterial(*mat);
            Vec3 c;
            float r;
            worldSphere(*mesh, inst->world, c, r);
            bindObjectLights(c, r);
            drawLitMesh(*mesh, inst->world);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // A double-sided material may have left culling off, so it is restored here.
    glEnable(GL_CULL_FACE);
}

// Builds the ribbons on the CPU as plain triangles, two per segment, in world space. Each pass
// refills the same scratch list and buffer, first for the alpha-blended lines and then for the
// additive ones.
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
            // Drops lines with fewer than two points, which also keeps n - 1 above zero in the
            // colour steps below, and lines that reach past the shared point list. The sum is made
            // in size_t so that a large firstPoint doesn't wrap in 32 bits.
            if (l.additive != (pass == 1) || l.pointCount < 2 ||
                std::size_t(l.firstPoint) + l.pointCount > scene.linePoints.size())
                continue;
            const Vec3* p = scene.linePoints.data() + l.firstPoint;
            const std::uint32_t n = l.pointCount;
            auto sideAt = [&](std::uint32_t i) {
                // The direction at a point runs from its previous to its next neighbour, and at
                // the ends from or to the point itself. Both segments meeting at a point thus get
                // the same side vector, and the ribbon has no gap at its bends.
                const Vec3 t = normalize(p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0]);
                Vec3 s = normalize(cross(t, camera.position - p[i]));
                return s * (l.width * 0.5f);
            };
            auto push = [&](Vec3 pos, Color c, float side) {
                lineScratch.insert(lineScratch.end(), {pos.x, pos.y, pos.z, c.r, c.g, c.b, c.a, side});
            };
            for (std::uint32_t i = 0; i + 1 < n; ++i) {
                const Vec3 s0 = sideAt(i), s1 = sideAt(i + 1);
                // The colour runs by point number, not by length: point 1 of 5 is a quarter of the
                // way, however far apart the points are.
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
        // Each vertex has 8 floats and each triangle 24. A line of three points gives two
        // segments, 12 vertices, 96 floats and 4 triangles.
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(lineScratch.size() / 8));
        ++stats.drawCalls;
        stats.triangles += int(lineScratch.size() / 24);
    }
}

// Turns each particle into one instance of a quad that faces the camera: a centre, two half-axes
// and a colour. Both passes walk one far-to-near order, which alpha blending needs; the additive
// pass would look the same in any order.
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
    // The texture below must land on unit 0, which particleTex names, whatever unit the depth
    // binding left active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, softParticleId);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    particleOrder.resize(parts.size());
    particleDepth.resize(parts.size());
    std::iota(particleOrder.begin(), particleOrder.end(), 0u);
    for (std::size_t i = 0; i < parts.size(); ++i) particleDepth[i] = dot(parts[i].position - camera.position, fwd);
    // Indices are sorted instead of the particles, with depths worked out once beforehand, so the
    // scene's own list stays untouched and the comparison is cheap.
    std::sort(particleOrder.begin(), particleOrder.end(),
              [&](std::uint32_t a, std::uint32_t b) { return particleDepth[a] > particleDepth[b]; });
    for (int pass = 0; pass < 2; ++pass) {
        particleScratch.clear();
        for (std::uint32_t idx : particleOrder) {
            const Particle& p = parts[idx];
            // A particle whose centre is nearer than the near plane is left out, even if part of
            // its quad would still be in view.
            if (p.additive != (pass == 1) || particleDepth[idx] < camera.nearClip) continue;
            const float half = p.size() * 0.5f;
            Vec3 r, u;
            const float speed = length(p.velocity);
            if (p.stretch > 0 && speed > 1e-3f) {
                // The part of the velocity along the view direction is removed, so the streak lies
                // flat to the camera. A particle flying straight at the viewer has nothing left
                // after that and uses the camera's up instead.
                Vec3 axis = p.velocity - fwd * dot(p.velocity, fwd);
                axis = length(axis) > 1e-6f ? normalize(axis) : up;
                // Stretching lengthens the quad along its motion: half size 0.1, speed 10 and
                // stretch 0.05 give 0.1 + 0.25 = 0.35 each way, while the width stays at 0.1.
                u = axis * (half + speed * p.stretch * 0.5f);
                r = normalize(cross(axis, fwd)) * half;
            } else {
                const float a = p.rotation * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
                // Turns the camera's axes by the particle's angle in degrees: at 90, r becomes up
                // and u becomes minus right, each times half.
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
        // An instance is 13 floats: three each for the centre, r and u, and four for the colour.
        // Its six vertices make the two triangles counted below.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(particleScratch.size() / 13));
        ++stats.drawCalls;
        stats.triangles += int(particleScratch.size() / 13) * 2;
    }
}

}  // namespace tarvex::render
