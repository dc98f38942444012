#include "platform/render/range_assets.h"

#include <cmath>

namespace tarvex::render {

namespace {
const Quat kAlongZ = quatAxisAngle({1, 0, 0}, 90);  // turns a y-axis primitive onto z

Mat4 box(Vec3 pos, Vec3 size, Quat r = {}) { return trs(pos, r, size); }
Mat4 cylZ(Vec3 pos, float diameter, float len) { return trs(pos, kAlongZ, {diameter, len, diameter}); }
Mat4 cylY(Vec3 pos, float diameter, float len) { return trs(pos, {}, {diameter, len, diameter}); }
Quat pitch(float degrees) { return quatAxisAngle({1, 0, 0}, degrees); }

/// Unit berm: a trapezoid prism 1 wide at the base, 0.3 at the top, 1 high (base at y = 0),
/// 1 long along z.
MeshData makeBermMesh() {
    MeshData m = makeBox();
    for (Vertex& v : m.vertices) {
        if (v.position.y > 0) v.position.x *= 0.3f;
        v.position.y += 0.5f;
    }
    // flat normals per face (the box keeps four vertices per face)
    for (std::size_t i = 0; i + 3 < m.vertices.size(); i += 4) {
        const Vec3 a = m.vertices[i].position, b = m.vertices[i + 1].position, c = m.vertices[i + 2].position;
        const Vec3 n = normalize(cross(b - a, c - a));
        for (std::size_t k = 0; k < 4; ++k) m.vertices[i + k].normal = n;
    }
    return m;
}
}  // namespace

RangeAssets::RangeAssets(Renderer& r) : renderer_(&r) {
    textures.bullseye = r.createTexture(makeBullseyeTexture(1024), {false, true, false, false});
    textures.ipsc = r.createTexture(makeIpscTexture(512), {false, true, false, false});
    textures.nato = r.createTexture(makeNatoTexture(512), {false, true, false, false});
    textures.wood = r.createTexture(makeWoodTexture(256));
    textures.steel = r.createTexture(makeBrushedSteelTexture(256));
    textures.sand = r.createTexture(makeSandTexture(256));
    textures.grass = r.createTexture(makeGrassTexture(256));
    textures.gravel = r.createTexture(makeGravelTexture(256));
    textures.concrete = r.createTexture(makeConcreteTexture(256));
    textures.bulletHole = r.createTexture(makeBulletHoleTexture(64), {false, true, false, false});

    auto mat = [&](Color c, TextureHandle t = {}, float specular = 0.1f, float shin = 24) {
        Material m;
        m.color = c;
        m.texture = t;
        m.specular = specular;
        m.shininess = shin;
        return m;
    };
    // target faces lie millimetres in front of their boards and posts: pulled forward in depth,
    // they win over them at any lane distance and in any drawing order
    constexpr float kFacePull = 3;
    Material paper = mat({1, 1, 1, 1}, textures.bullseye, 0.03f, 8);
    paper.depthPull = kFacePull;
    materials.paperTarget = r.createMaterial(paper);
    Material ipsc = mat({1, 1, 1, 1}, textures.ipsc, 0.03f, 8);
    ipsc.blend = BlendMode::Cutout;
    ipsc.doubleSided = true;
    ipsc.depthPull = kFacePull;
    materials.ipsc = r.createMaterial(ipsc);
    Material nato = mat({1, 1, 1, 1}, textures.nato, 0.03f, 8);
    nato.blend = BlendMode::Cutout;
    nato.doubleSided = true;
    nato.depthPull = kFacePull;
    materials.nato = r.createMaterial(nato);
    materials.cardboard = r.createMaterial(mat(rgb(0xA98658), {}, 0.02f, 8));
    materials.wood = r.createMaterial(mat({1, 1, 1, 1}, textures.wood, 0.05f, 16));
    materials.darkWood = r.createMaterial(mat({0.62f, 0.45f, 0.33f, 1}, textures.wood, 0.2f, 32));
    materials.plywood = r.createMaterial(mat({1.05f, 1, 0.9f, 1}, textures.wood, 0.04f, 12));
    materials.steel = r.createMaterial(mat({0.85f, 0.86f, 0.88f, 1}, textures.steel, 0.6f, 64));
    materials.paintedSteel = r.createMaterial(mat(rgb(0xE8E6E0), {}, 0.25f, 32));
    materials.orangeSteel = r.createMaterial(mat(rgb(0xE0661C), {}, 0.25f, 32));
    materials.gunMetal = r.createMaterial(mat({0.3f, 0.3f, 0.32f, 1}, textures.steel, 0.5f, 48));
    materials.polymer = r.createMaterial(mat(rgb(0x2A2A2A), {}, 0.15f, 16));
    materials.rubber = r.createMaterial(mat(rgb(0x0E0E0E), {}, 0.04f, 8));
    materials.brass = r.createMaterial(mat(rgb(0xD4A545), {}, 0.8f, 64));
    materials.lens = r.createMaterial(mat(rgb(0x203850), {}, 1.0f, 128));
    materials.scopeBody = r.createMaterial(mat(rgb(0x121212), {}, 0.35f, 40));
    Material glass = mat({0.45f, 0.6f, 0.75f, 0.16f}, {}, 1.0f, 128);
    glass.blend = BlendMode::Transparent;
    materials.glass = r.createMaterial(glass);
    Material sand = mat({1, 1, 1, 1}, textures.sand, 0.02f, 8);
    materials.sand = r.createMaterial(sand);
    Material earth = mat({0.85f, 0.75f, 0.62f, 1}, textures.sand, 0.02f, 8);
    earth.uvScale = {3, 30};
    materials.earth = r.createMaterial(earth);
    materials.grass = r.createMaterial(mat({1, 1, 1, 1}, textures.grass, 0.03f, 8));
    materials.gravel = r.createMaterial(mat({1, 1, 1, 1}, textures.gravel, 0.05f, 8));
    materials.concrete = r.createMaterial(mat({1, 1, 1, 1}, textures.concrete, 0.05f, 12));
    Material roof = mat({0.62f, 0.64f, 0.66f, 1}, textures.steel, 0.35f, 24);
    roof.uvScale = {4, 4};
    roof.doubleSided = true;
    materials.roof = r.createMaterial(roof);
    materials.bark = r.createMaterial(mat({0.45f, 0.33f, 0.24f, 1}, textures.wood, 0.02f, 8));
    materials.leaves = r.createMaterial(mat({0.55f, 0.8f, 0.45f, 1}, textures.grass, 0.02f, 8));
    materials.pine = r.createMaterial(mat({0.35f, 0.6f, 0.38f, 1}, textures.grass, 0.02f, 8));
    Material hole = mat({1, 1, 1, 1}, textures.bulletHole, 0, 8);
    hole.blend = BlendMode::Transparent;
    materials.bulletHole = r.createMaterial(hole);
    Material splash = mat({0.9f, 0.9f, 0.92f, 0.9f}, textures.bulletHole, 0.3f, 32);
    splash.blend = BlendMode::Transparent;
    materials.bulletHoleSteel = r.createMaterial(splash);

    bermMesh_ = r.createMesh(makeBermMesh());
}

// ---------------------------------------------------------------- weapons

Model RangeAssets::pistol() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(B, materials.gunMetal, box({0, 0.075f, 0.045f}, {0.026f, 0.032f, 0.185f}));          // slide
    m.add(B, materials.gunMetal, box({0, 0.075f, -0.02f}, {0.027f, 0.026f, 0.03f}));           // slide rear
    m.add(B, materials.polymer, box({0, 0.052f, 0.06f}, {0.024f, 0.018f, 0.15f}));             // frame
    m.add(C, materials.rubber, cylZ({0, 0.078f, 0.138f}, 0.011f, 0.004f));                     // muzzle
    m.add(B, materials.polymer, box({0, -0.01f, -0.005f}, {0.029f, 0.11f, 0.048f}, pitch(18)));  // grip
    m.add(B, materials.polymer, box({0, -0.066f, -0.024f}, {0.031f, 0.012f, 0.054f}, pitch(18)));  // magazine base
    m.add(B, materials.polymer, box({0, 0.027f, 0.052f}, {0.007f, 0.006f, 0.055f}));           // trigger guard
    m.add(B, materials.polymer, box({0, 0.035f, 0.078f}, {0.007f, 0.028f, 0.006f}));
    m.add(B, materials.gunMetal, box({0, 0.036f, 0.045f}, {0.005f, 0.02f, 0.006f}, pitch(-12)));  // trigger
    m.add(B, materials.gunMetal, box({0, 0.094f, 0.13f}, {0.004f, 0.007f, 0.006f}));           // front sight
    for (float sx : {-1.0f, 1.0f})                                                               // rear sight, notched
        m.add(B, materials.gunMetal, box({sx * 0.0075f, 0.094f, -0.028f}, {0.009f, 0.007f, 0.008f}));
    return m;
}

Model RangeAssets::revolver() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(C, materials.steel, cylZ({0, 0.075f, 0.125f}, 0.018f, 0.16f));                       // barrel
    m.add(B, materials.steel, box({0, 0.062f, 0.125f}, {0.013f, 0.016f, 0.16f}));              // under-lug
    m.add(B, materials.steel, box({0, 0.06f, 0.0f}, {0.024f, 0.052f, 0.085f}));                // frame
    m.add(C, materials.steel, cylZ({0, 0.062f, 0.012f}, 0.044f, 0.046f));                      // cylinder
    m.add(B, materials.steel, box({0, 0.09f, 0.005f}, {0.016f, 0.008f, 0.09f}));               // top strap
    m.add(B, materials.darkWood, box({0, -0.006f, -0.045f}, {0.03f, 0.1f, 0.042f}, pitch(25)));  // grip
    m.add(B, materials.steel, box({0, 0.083f, -0.045f}, {0.008f, 0.02f, 0.012f}, pitch(-30))); // hammer
    m.add(B, materials.steel, box({0, 0.026f, 0.02f}, {0.006f, 0.006f, 0.045f}));              // trigger guard
    m.add(B, materials.steel, box({0, 0.031f, 0.006f}, {0.005f, 0.02f, 0.005f}, pitch(-10)));  // trigger
    m.add(B, materials.steel, box({0, 0.09f, 0.2f}, {0.004f, 0.018f, 0.012f}));                // front sight
    for (float sx : {-1.0f, 1.0f})                                                               // rear notch
        m.add(B, materials.steel, box({sx * 0.0065f, 0.0965f, -0.03f}, {0.007f, 0.005f, 0.01f}));
    // a 2x long-eye-relief scope on a base over the top strap and the barrel
    m.add(B, materials.scopeBody, box({0, 0.097f, 0.03f}, {0.014f, 0.006f, 0.16f}));            // base
    for (float z : {-0.01f, 0.1f}) m.add(B, materials.scopeBody, box({0, 0.108f, z}, {0.024f, 0.024f, 0.012f}));  // rings
    m.add(C, materials.scopeBody, cylZ({0, 0.128f, 0.06f}, 0.022f, 0.2f));                     // tube
    m.add(C, materials.scopeBody, cylZ({0, 0.128f, 0.17f}, 0.03f, 0.03f));                     // objective
    m.add(C, materials.scopeBody, cylZ({0, 0.128f, -0.05f}, 0.03f, 0.03f));                    // eyepiece
    m.add(C, materials.lens, cylZ({0, 0.128f, 0.186f}, 0.026f, 0.003f));
    m.add(C, materials.scopeBody, cylY({0, 0.142f, 0.06f}, 0.02f, 0.014f));                    // turrets
    m.add(C, materials.scopeBody, trs({0.014f, 0.128f, 0.06f}, quatAxisAngle({0, 0, 1}, 90), {0.02f, 0.014f, 0.02f}));
    return m;
}

Model RangeAssets::rifle() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(B, materials.gunMetal, box({0, 0.09f, 0.08f}, {0.03f, 0.05f, 0.25f}));               // upper receiver
    m.add(B, materials.gunMetal, box({0, 0.055f, 0.06f}, {0.026f, 0.035f, 0.18f}));            // lower receiver
    m.add(C, materials.polymer, cylZ({0, 0.09f, 0.33f}, 0.046f, 0.26f));                       // handguard
    m.add(C, materials.gunMetal, cylZ({0, 0.09f, 0.56f}, 0.016f, 0.22f));                      // barrel
    m.add(C, materials.gunMetal, cylZ({0, 0.09f, 0.68f}, 0.022f, 0.045f));                     // flash hider
    m.add(B, materials.gunMetal, box({0, 0.1225f, 0.44f}, {0.006f, 0.039f, 0.012f}));          // front sight post
    m.add(B, materials.gunMetal, box({0, 0.12f, 0.1f}, {0.022f, 0.01f, 0.21f}));               // rail
    for (int k = 0; k < 12; ++k) {                                                             // red dot tube
        const Quat r = quatAxisAngle({0, 0, 1}, 30.0f * static_cast<float>(k));
        m.add(B, materials.scopeBody, box(Vec3{0, 0.148f, 0.06f} + rotate(r, {0, 0.0175f, 0}), {0.0096f, 0.003f, 0.07f}, r));
    }
    m.add(B, materials.scopeBody, box({0, 0.1285f, 0.06f}, {0.012f, 0.006f, 0.05f}));          // its mount
    m.add(C, materials.glass, cylZ({0, 0.148f, 0.094f}, 0.032f, 0.002f));                      // its window
    m.add(B, materials.gunMetal, box({0, -0.02f, 0.1f}, {0.022f, 0.13f, 0.06f}, pitch(-10)));  // magazine
    m.add(B, materials.polymer, box({0, 0.0f, 0.0f}, {0.025f, 0.09f, 0.036f}, pitch(20)));     // pistol grip
    m.add(B, materials.polymer, box({0, 0.035f, 0.035f}, {0.008f, 0.006f, 0.06f}));           // trigger guard
    m.add(C, materials.polymer, cylZ({0, 0.085f, -0.12f}, 0.028f, 0.16f));                     // buffer tube
    m.add(B, materials.polymer, box({0, 0.068f, -0.24f}, {0.036f, 0.09f, 0.16f}));             // stock
    m.add(B, materials.rubber, box({0, 0.062f, -0.325f}, {0.038f, 0.11f, 0.016f}));            // butt pad
    return m;
}

Model RangeAssets::smg() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(C, materials.gunMetal, cylZ({0, 0.08f, 0.08f}, 0.05f, 0.3f));                        // receiver
    m.add(C, materials.gunMetal, cylZ({0, 0.08f, 0.27f}, 0.018f, 0.09f));                      // barrel
    m.add(B, materials.polymer, box({0, 0.064f, 0.17f}, {0.046f, 0.042f, 0.12f}));             // handguard
    m.add(B, materials.gunMetal, box({0, -0.035f, 0.12f}, {0.02f, 0.15f, 0.036f}, pitch(-15)));  // magazine
    m.add(B, materials.polymer, box({0, 0.0f, 0.0f}, {0.025f, 0.09f, 0.036f}, pitch(18)));     // grip
    m.add(B, materials.polymer, box({0, 0.038f, 0.035f}, {0.008f, 0.006f, 0.05f}));            // trigger guard
    m.add(B, materials.gunMetal, box({0.016f, 0.08f, -0.15f}, {0.006f, 0.006f, 0.2f}));        // stock rods
    m.add(B, materials.gunMetal, box({-0.016f, 0.08f, -0.15f}, {0.006f, 0.006f, 0.2f}));
    m.add(B, materials.rubber, box({0, 0.07f, -0.255f}, {0.042f, 0.09f, 0.014f}));             // butt plate
    m.add(B, materials.gunMetal, box({0, 0.1105f, -0.03f}, {0.02f, 0.011f, 0.012f}));          // rear sight base
    for (float sx : {-1.0f, 1.0f})                                                               // rear notch
        m.add(B, materials.gunMetal, box({sx * 0.0065f, 0.12f, -0.03f}, {0.007f, 0.008f, 0.01f}));
    m.add(B, materials.gunMetal, box({0, 0.1085f, 0.2f}, {0.02f, 0.007f, 0.016f}));            // front sight base
    m.add(B, materials.gunMetal, box({0, 0.118f, 0.2f}, {0.003f, 0.012f, 0.004f}));            // front post
    for (float sx : {-1.0f, 1.0f})                                                               // its ears
        m.add(B, materials.gunMetal, box({sx * 0.009f, 0.118f, 0.2f}, {0.002f, 0.014f, 0.012f}));
    return m;
}

Model RangeAssets::boltRifle() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder), S = mesh(Primitive::Sphere);
    Model m;
    m.add(B, materials.darkWood, box({0, 0.045f, 0.05f}, {0.04f, 0.055f, 0.5f}));              // stock body
    m.add(B, materials.darkWood, box({0, 0.0f, -0.3f}, {0.04f, 0.13f, 0.26f}, pitch(-4)));     // butt
    m.add(B, materials.darkWood, box({0, 0.005f, -0.08f}, {0.035f, 0.07f, 0.08f}, pitch(20)));  // wrist
    m.add(B, materials.darkWood, box({0, 0.06f, 0.4f}, {0.038f, 0.04f, 0.3f}));                // forend
    m.add(B, materials.rubber, box({0, -0.005f, -0.438f}, {0.042f, 0.14f, 0.018f}, pitch(-4)));  // recoil pad
    m.add(C, materials.steel, cylZ({0, 0.09f, 0.05f}, 0.032f, 0.21f));                         // receiver
    m.add(C, materials.steel, cylZ({0, 0.09f, 0.52f}, 0.02f, 0.72f));                          // barrel
    m.add(C, materials.scopeBody, cylZ({0, 0.15f, 0.05f}, 0.028f, 0.3f));                      // scope tube
    m.add(C, materials.scopeBody, cylZ({0, 0.15f, 0.24f}, 0.05f, 0.085f));                     // objective bell
    m.add(C, materials.scopeBody, cylZ({0, 0.15f, -0.13f}, 0.04f, 0.07f));                     // eyepiece
    m.add(C, materials.lens, cylZ({0, 0.15f, 0.284f}, 0.044f, 0.003f));
    m.add(C, materials.scopeBody, cylY({0, 0.172f, 0.05f}, 0.026f, 0.03f));                    // turrets
    m.add(C, materials.scopeBody, trs({0.022f, 0.15f, 0.05f}, quatAxisAngle({0, 0, 1}, 90), {0.026f, 0.03f, 0.026f}));
    m.add(B, materials.scopeBody, box({0, 0.12f, -0.02f}, {0.03f, 0.03f, 0.015f}));            // rings
    m.add(B, materials.scopeBody, box({0, 0.12f, 0.12f}, {0.03f, 0.03f, 0.015f}));
    m.add(B, materials.steel, box({0.032f, 0.085f, -0.03f}, {0.045f, 0.008f, 0.008f}));        // bolt handle
    m.add(S, materials.steel, box({0.056f, 0.08f, -0.03f}, {0.018f, 0.018f, 0.018f}));
    m.add(B, materials.steel, box({0, 0.015f, 0.0f}, {0.008f, 0.006f, 0.05f}));                // trigger guard
    return m;
}

Model RangeAssets::shotgun() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder), S = mesh(Primitive::Sphere);
    Model m;
    m.add(B, materials.gunMetal, box({0, 0.07f, 0.05f}, {0.036f, 0.062f, 0.21f}));             // receiver
    m.add(C, materials.gunMetal, cylZ({0, 0.092f, 0.5f}, 0.022f, 0.68f));                      // barrel
    m.add(C, materials.gunMetal, cylZ({0, 0.062f, 0.42f}, 0.022f, 0.52f));                     // magazine tube
    m.add(C, materials.polymer, cylZ({0, 0.064f, 0.34f}, 0.042f, 0.2f));                       // pump
    m.add(B, materials.wood, box({0, 0.035f, -0.2f}, {0.04f, 0.07f, 0.32f}, pitch(8)));        // stock
    m.add(B, materials.wood, box({0, -0.005f, -0.34f}, {0.042f, 0.13f, 0.06f}, pitch(8)));     // butt
    m.add(B, materials.rubber, box({0, -0.01f, -0.375f}, {0.044f, 0.135f, 0.015f}, pitch(8)));
    m.add(B, materials.gunMetal, box({0, 0.03f, 0.02f}, {0.008f, 0.006f, 0.06f}));             // trigger guard
    m.add(S, materials.brass, box({0, 0.106f, 0.835f}, {0.007f, 0.007f, 0.007f}));             // bead sight
    for (float sx : {-1.0f, 1.0f})                                                               // rear notch
        m.add(B, materials.gunMetal, box({sx * 0.0065f, 0.10525f, 0.14f}, {0.007f, 0.0085f, 0.01f}));
    // a 1.5-5x scope in rings on the receiver
    for (float z : {0.0f, 0.12f}) m.add(B, materials.scopeBody, box({0, 0.118f, z}, {0.03f, 0.028f, 0.015f}));  // rings
    m.add(C, materials.scopeBody, cylZ({0, 0.145f, 0.06f}, 0.026f, 0.24f));                    // tube
    m.add(C, materials.scopeBody, cylZ({0, 0.145f, 0.22f}, 0.044f, 0.07f));                    // objective bell
    m.add(C, materials.scopeBody, cylZ({0, 0.145f, -0.09f}, 0.038f, 0.06f));                   // eyepiece
    m.add(C, materials.lens, cylZ({0, 0.145f, 0.256f}, 0.038f, 0.003f));
    m.add(C, materials.scopeBody, cylY({0, 0.166f, 0.06f}, 0.024f, 0.03f));                    // turrets
    m.add(C, materials.scopeBody, trs({0.02f, 0.145f, 0.06f}, quatAxisAngle({0, 0, 1}, 90), {0.024f, 0.028f, 0.024f}));
    return m;
}

// ---------------------------------------------------------------- targets

std::optional<RangeAssets::FacePrint> RangeAssets::facePrint(std::string_view model) {
    // the faces of the models below at their default sizes
    if (model == "paperTarget") return FacePrint{{0, 1.3f}, {0.5f, 0.5f}};
    if (model == "ipscTarget") return FacePrint{{0, 0.35f + 0.5f}, {1.0f / 1.5f, 1.0f}};
    if (model == "natoTarget") return FacePrint{{0, 0.2f + 0.5f}, {1.0f, 1.0f}};
    return std::nullopt;
}

TextureData RangeAssets::facePicture(std::string_view model, int pixels) {
    if (pixels < 1) return {};
    if (model == "paperTarget") return makeBullseyeTexture(pixels);
    if (model == "ipscTarget") return makeIpscTexture(pixels);
    if (model == "natoTarget") return makeNatoTexture(pixels);
    return {};
}

Model RangeAssets::paperTarget(float w, float h) const {
    const MeshHandle B = mesh(Primitive::Box), Q = mesh(Primitive::Quad);
    Model m;
    const float postH = h + w * 0.5f + 0.05f;
    for (float sx : {-1.0f, 1.0f}) m.add(B, materials.wood, box({sx * (w * 0.5f + 0.05f), postH * 0.5f, 0.01f}, {0.045f, postH, 0.045f}));
    m.add(B, materials.wood, box({0, h - w * 0.5f - 0.06f, 0.01f}, {w + 0.16f, 0.05f, 0.045f}));   // cross bar
    m.add(B, materials.cardboard, box({0, h, 0.0f}, {w + 0.08f, w + 0.08f, 0.008f}));              // backer
    m.add(Q, materials.paperTarget, box({0, h, -0.0045f}, {w, w, 1}));                             // face
    return m;
}

Model RangeAssets::ipscTarget(float h) const {
    const MeshHandle B = mesh(Primitive::Box), Q = mesh(Primitive::Quad);
    Model m;
    const float w = h / 1.5f, base = 0.35f;
    for (float sx : {-1.0f, 1.0f}) m.add(B, materials.wood, box({sx * w * 0.22f, (base + h * 0.6f) * 0.5f, 0.015f}, {0.03f, base + h * 0.6f, 0.02f}));
    m.add(Q, materials.ipsc, box({0, base + h * 0.5f, 0}, {w, h, 1}));
    m.add(B, materials.wood, box({0, 0.03f, 0.015f}, {w * 0.8f, 0.06f, 0.3f}));
    return m;
}

Model RangeAssets::natoTarget(float h) const {
    const MeshHandle B = mesh(Primitive::Box), Q = mesh(Primitive::Quad);
    Model m;
    const float base = 0.2f;
    m.add(B, materials.wood, box({0, (base + h * 0.5f) * 0.5f, 0.015f}, {0.04f, base + h * 0.5f, 0.02f}));
    m.add(Q, materials.nato, box({0, base + h * 0.5f, 0}, {h, h, 1}));
    return m;
}

Model RangeAssets::steelPlate(float d, float height) const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(C, materials.paintedSteel, cylZ({0, height, 0}, d, 0.012f));
    const float postH = height - d * 0.5f;
    m.add(B, materials.steel, box({0, postH * 0.5f, 0.02f}, {0.05f, postH, 0.03f}));
    m.add(B, materials.steel, box({0, 0.02f, 0.05f}, {0.35f, 0.04f, 0.3f}));
    return m;
}

Model RangeAssets::gong(float d) const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    const float top = 1.7f, half = d * 0.5f + 0.25f;
    for (float sx : {-1.0f, 1.0f}) m.add(B, materials.steel, box({sx * half, top * 0.5f, 0}, {0.06f, top, 0.06f}));
    m.add(B, materials.steel, box({0, top, 0}, {2 * half + 0.06f, 0.06f, 0.06f}));
    for (float sx : {-1.0f, 1.0f}) m.add(B, materials.steel, box({sx * d * 0.25f, top - 0.16f, 0}, {0.012f, 0.3f, 0.012f}));
    m.add(C, materials.orangeSteel, cylZ({0, top - 0.3f - d * 0.5f, 0}, d, 0.014f));
    return m;
}

// ---------------------------------------------------------------- range furniture

Model RangeAssets::booth(float w) const {
    const MeshHandle B = mesh(Primitive::Box);
    Model m;
    for (float sx : {-1.0f, 1.0f}) m.add(B, materials.plywood, box({sx * w * 0.5f, 1.0f, 0.05f}, {0.04f, 2.0f, 1.1f}));
    m.add(B, materials.wood, box({0, 1.0f, 0.35f}, {w - 0.04f, 0.05f, 0.5f}));              // counter
    m.add(B, materials.plywood, box({0, 0.5f, 0.58f}, {w - 0.04f, 1.0f, 0.03f}));           // front panel
    m.add(B, materials.rubber, box({0.3f, 1.03f, 0.4f}, {0.45f, 0.012f, 0.3f}));              // mat
    return m;
}

Model RangeAssets::bench(float len) const {
    const MeshHandle B = mesh(Primitive::Box);
    Model m;
    m.add(B, materials.wood, box({0, 0.45f, 0}, {len, 0.05f, 0.35f}));
    for (float sx : {-1.0f, 1.0f}) m.add(B, materials.steel, box({sx * (len * 0.5f - 0.1f), 0.21f, 0}, {0.05f, 0.42f, 0.3f}));
    return m;
}

Model RangeAssets::berm(float length, float height, float baseWidth, bool alongX) const {
    Model m;
    const Quat r = alongX ? quatAxisAngle({0, 1, 0}, 90) : Quat{};
    m.add(bermMesh_, materials.earth, trs({0, 0, 0}, r, {baseWidth, height, length}));
    return m;
}

Model RangeAssets::fence(float length, float height) const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    const int posts = std::max(2, int(std::ceil(length / 2.5f)) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x = -length * 0.5f + length * float(i) / float(posts - 1);
        m.add(C, materials.steel, cylY({x, height * 0.5f, 0}, 0.06f, height));
    }
    for (float y : {0.15f, height * 0.5f, height - 0.05f}) m.add(B, materials.steel, box({0, y, 0}, {length, 0.025f, 0.025f}), false);
    return m;
}

Model RangeAssets::pineTree(float h) const {
    const MeshHandle C = mesh(Primitive::Cylinder), K = mesh(Primitive::Cone);
    Model m;
    m.add(C, materials.bark, cylY({0, h * 0.2f, 0}, h * 0.04f, h * 0.4f));
    m.add(K, materials.pine, trs({0, h * 0.18f, 0}, {}, {h * 0.5f, h * 0.45f, h * 0.5f}));
    m.add(K, materials.pine, trs({0, h * 0.4f, 0}, quatAxisAngle({0, 1, 0}, 30), {h * 0.4f, h * 0.4f, h * 0.4f}));
    m.add(K, materials.pine, trs({0, h * 0.6f, 0}, quatAxisAngle({0, 1, 0}, 60), {h * 0.28f, h * 0.4f, h * 0.28f}));
    return m;
}

Model RangeAssets::broadTree(float h) const {
    const MeshHandle C = mesh(Primitive::Cylinder), S = mesh(Primitive::Sphere);
    Model m;
    m.add(C, materials.bark, cylY({0, h * 0.25f, 0}, h * 0.06f, h * 0.5f));
    m.add(S, materials.leaves, trs({0, h * 0.65f, 0}, {}, {h * 0.6f, h * 0.5f, h * 0.6f}));
    m.add(S, materials.leaves, trs({h * 0.15f, h * 0.8f, h * 0.1f}, {}, {h * 0.4f, h * 0.35f, h * 0.4f}));
    m.add(S, materials.leaves, trs({-h * 0.15f, h * 0.55f, -h * 0.12f}, {}, {h * 0.45f, h * 0.35f, h * 0.45f}));
    return m;
}

}  // namespace tarvex::render
