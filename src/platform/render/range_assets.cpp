/*
 * Turns a material library into GPU textures, materials and a berm mesh, then assembles models of
 * weapons, targets and range furniture from them. The static paint step builds the pictures on
 * worker threads and hands back futures; the constructor collects them in the library's order and
 * uploads them through the renderer. Model functions then look materials up by name, place scaled
 * primitives and return a new Model by value. Weapons point along +z with y up, and standing
 * objects start at y = 0. Two static helpers describe and paint target faces from the library
 * alone, without needing a RangeAssets object.
 */
#include "platform/render/range_assets.h"

#include <cmath>
#include <future>
#include <system_error>
#include <vector>

namespace tarvex::render {

namespace {
// The turn takes (0, 1, 0) to (0, 0, 1), so a cylinder's length, which lies on its own y axis,
// ends up pointing forward.
const Quat kAlongZ = Quat::angleAxis(90, {1, 0, 0});  // turns a y-axis primitive onto z

// Size is the full extent on each axis, so a part reaches half of it to either side of pos. It is
// applied in the part's own axes before the turn. The same helper also places quads and spheres.
Mat4 box(Vec3 pos, Vec3 size, Quat r = {}) { return trs(pos, r, size); }
// The length goes into the y scale because scaling happens before the turn onto z. Putting it in z
// would stretch the cylinder's cross-section instead.
Mat4 cylZ(Vec3 pos, float diameter, float len) { return trs(pos, kAlongZ, {diameter, len, diameter}); }
Mat4 cylY(Vec3 pos, float diameter, float len) { return trs(pos, {}, {diameter, len, diameter}); }
// A positive angle tips the top towards +z and the bottom towards -z, which rakes a grip
// backwards; a negative angle swings the lower end forward, as on the rifle's magazine.
Quat pitch(float degrees) { return Quat::angleAxis(degrees, {1, 0, 0}); }

/// Unit berm: a trapezoid prism 1 wide at the base, 0.3 at the top, 1 high (base at y = 0),
/// 1 long along z.
MeshData makeBermMesh() {
    MeshData m = makeBox();
    for (Vertex& v : m.vertices) {
        // Only the upper vertices are pulled in: a top corner at x = 0.5 moves to 0.15, giving the
        // 0.3 wide crest, while the base keeps its full width.
        if (v.position.y > 0) v.position.x *= 0.3f;
        v.position.y += 0.5f;
    }
    // flat normals per face (the box keeps four vertices per face)
    for (std::size_t i = 0; i + 3 < m.vertices.size(); i += 4) {
        // The slanted sides no longer face straight along x, so the box's own normals would light
        // them wrongly. Three corners are enough because each face stays flat. For the +x side the
        // edge runs from (0.5, 0) to (0.15, 1), which gives a normal of about (0.94, 0.33) in x
        // and y.
        const Vec3 a = m.vertices[i].position, b = m.vertices[i + 1].position, c = m.vertices[i + 2].position;
        const Vec3 n = normalize(cross(b - a, c - a));
        for (std::size_t k = 0; k < 4; ++k) m.vertices[i + k].normal = n;
    }
    return m;
}
}  // namespace

// Returns one future per texture, in the order the library lists them, and the constructor relies
// on that order to pair pictures with recipes. An exception thrown while painting stays in its
// future and comes out at get().
RangeAssets::Pictures RangeAssets::paint(const MaterialLibrary& library) {
    // the pictures are plain functions of their recipe (most of the start's time): painted side by side
    Pictures pictures;
    for (const auto& entry : library.textures()) {
        // The task keeps a pointer into the library rather than a copy of the recipe, so the
        // library must stay alive and unchanged until the futures have finished, including
        // deferred ones that have not started yet.
        const auto* recipe = &entry.second;
        // the mipmap levels too: a software GL driver would make them on the frame's thread
        auto painted = [recipe] {
            TextureData picture = recipe->build();
            // Textures sampled with nearest filtering skip the extra levels even when the recipe
            // asks for mipmaps.
            if (recipe->options.mipmaps && !recipe->options.nearest) picture.makeMipmaps();
            return picture;
        };
        try {
            // The lambda is passed as a named object and therefore copied, which leaves it usable
            // for the second attempt in the catch block.
            pictures.push_back(std::async(std::launch::async, painted));
        } catch (const std::system_error&) {  // no thread to be had: painted when it is asked for
            // A deferred task runs inside get() on the calling thread, so the constructor still
            // receives its picture, only later and without the parallel speed-up.
            pictures.push_back(std::async(std::launch::deferred, painted));
        }
    }
    return pictures;
}

// Pictures is taken by value because get() uses up each future. The renderer is kept only as a
// pointer, so it must outlive this object. Textures are created before materials, since a material
// stores the handle of its texture.
RangeAssets::RangeAssets(Renderer& r, const MaterialLibrary& library, Pictures pictures) : renderer_(&r) {
    // handed to the GL context in order on this thread
    if (pictures.size() != library.textures().size()) pictures = paint(library);
    std::map<std::string_view, TextureHandle> textures;
    std::size_t i = 0;
    // The index advances in step with the library's iteration, the same order paint() used. Each
    // get() waits for its own picture, so a slow one holds up the uploads behind it but never
    // changes their order.
    for (const auto& [name, recipe] : library.textures()) textures[name] = r.createTexture(pictures[i++].get(), recipe.options);
    for (const MaterialLibrary::Entry& e : library.materials()) {
        Material m = e.material;
        // A material with no texture name keeps the texture value it already has. A name absent
        // from the library gives a default handle, because the map's operator[] inserts one.
        if (!e.texture.empty()) m.texture = textures[e.texture];
        materials_.emplace(e.name, r.createMaterial(m));
    }
    bermMesh_ = r.createMesh(makeBermMesh());
}

// An unknown name yields a default handle instead of an error, so a misspelt name in a model
// function below still compiles and runs. Check spelling against the library when adding parts.
MaterialHandle RangeAssets::material(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? MaterialHandle{} : it->second;
}

// ---------------------------------------------------------------- weapons

Model RangeAssets::pistol() const {
    // The magazine base has the same 18 degree pitch as the grip and must follow its slant: it
    // sits 0.056 lower, and 0.056 * tan(18) is about 0.018, which takes z from -0.005 to roughly
    // -0.024.
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(B, material("gunMetal"), box({0, 0.075f, 0.045f}, {0.026f, 0.032f, 0.185f}));          // slide
    m.add(B, material("gunMetal"), box({0, 0.075f, -0.02f}, {0.027f, 0.026f, 0.03f}));           // slide rear
    m.add(B, material("polymer"), box({0, 0.052f, 0.06f}, {0.024f, 0.018f, 0.15f}));             // frame
    m.add(C, material("rubber"), cylZ({0, 0.078f, 0.138f}, 0.011f, 0.004f));                     // muzzle
    m.add(B, material("polymer"), box({0, -0.01f, -0.005f}, {0.029f, 0.11f, 0.048f}, pitch(18)));  // grip
    m.add(B, material("polymer"), box({0, -0.066f, -0.024f}, {0.031f, 0.012f, 0.054f}, pitch(18)));  // magazine base
    m.add(B, material("polymer"), box({0, 0.027f, 0.052f}, {0.007f, 0.006f, 0.055f}));           // trigger guard
    m.add(B, material("polymer"), box({0, 0.035f, 0.078f}, {0.007f, 0.028f, 0.006f}));
    m.add(B, material("gunMetal"), box({0, 0.036f, 0.045f}, {0.005f, 0.02f, 0.006f}, pitch(-12)));  // trigger
    m.add(B, material("gunMetal"), box({0, 0.094f, 0.13f}, {0.004f, 0.007f, 0.006f}));           // front sight
    // Each block spans 0.003 to 0.012 from the centre, leaving a 0.006 gap. The 0.004 wide front
    // sight shows in it with 0.001 free on either side, and both sights end at y = 0.0975.
    for (float sx : {-1.0f, 1.0f})                                                               // rear sight, notched
        m.add(B, material("gunMetal"), box({sx * 0.0075f, 0.094f, -0.028f}, {0.009f, 0.007f, 0.008f}));
    return m;
}

// The front sight and the rear notch are different heights but must finish level: 0.09 + 0.009 and
// 0.0965 + 0.0025 both give 0.099. Move one and the other has to follow, or the sight line tilts.
Model RangeAssets::revolver() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(C, material("steel"), cylZ({0, 0.075f, 0.125f}, 0.018f, 0.16f));                       // barrel
    m.add(B, material("steel"), box({0, 0.062f, 0.125f}, {0.013f, 0.016f, 0.16f}));              // under-lug
    m.add(B, material("steel"), box({0, 0.06f, 0.0f}, {0.024f, 0.052f, 0.085f}));                // frame
    m.add(C, material("steel"), cylZ({0, 0.062f, 0.012f}, 0.044f, 0.046f));                      // cylinder
    m.add(B, material("steel"), box({0, 0.09f, 0.005f}, {0.016f, 0.008f, 0.09f}));               // top strap
    m.add(B, material("darkWood"), box({0, -0.006f, -0.045f}, {0.03f, 0.1f, 0.042f}, pitch(25)));  // grip
    m.add(B, material("steel"), box({0, 0.083f, -0.045f}, {0.008f, 0.02f, 0.012f}, pitch(-30))); // hammer
    m.add(B, material("steel"), box({0, 0.026f, 0.02f}, {0.006f, 0.006f, 0.045f}));              // trigger guard
    m.add(B, material("steel"), box({0, 0.031f, 0.006f}, {0.005f, 0.02f, 0.005f}, pitch(-10)));  // trigger
    m.add(B, material("steel"), box({0, 0.09f, 0.2f}, {0.004f, 0.018f, 0.012f}));                // front sight
    for (float sx : {-1.0f, 1.0f})                                                               // rear notch
        m.add(B, material("steel"), box({sx * 0.0065f, 0.0965f, -0.03f}, {0.007f, 0.005f, 0.01f}));
    return m;
}

Model RangeAssets::rifle() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(B, material("gunMetal"), box({0, 0.09f, 0.08f}, {0.03f, 0.05f, 0.25f}));               // upper receiver
    m.add(B, material("gunMetal"), box({0, 0.055f, 0.06f}, {0.026f, 0.035f, 0.18f}));            // lower receiver
    m.add(C, material("polymer"), cylZ({0, 0.09f, 0.33f}, 0.046f, 0.26f));                       // handguard
    m.add(C, material("gunMetal"), cylZ({0, 0.09f, 0.56f}, 0.016f, 0.22f));                      // barrel
    m.add(C, material("gunMetal"), cylZ({0, 0.09f, 0.68f}, 0.022f, 0.045f));                     // flash hider
    m.add(B, material("gunMetal"), box({0, 0.1225f, 0.44f}, {0.006f, 0.039f, 0.012f}));          // front sight post
    m.add(B, material("gunMetal"), box({0, 0.12f, 0.1f}, {0.022f, 0.01f, 0.21f}));               // rail
    // Twelve thin slats stand in a ring 30 degrees apart, so the middle stays open to look
    // through. A slat must be about 2 * 0.0175 * tan(15) = 0.0094 wide to meet its neighbours,
    // hence 0.0096. Their inner faces lie 0.016 from the axis, matching the window's 0.032
    // diameter.
    for (int k = 0; k < 12; ++k) {                                                             // red dot tube
        const Quat r = Quat::angleAxis(30.0f * static_cast<float>(k), {0, 0, 1});
        // The offset and the slat are turned by the same rotation, so each slat lies flat against
        // the ring. At k = 3 the offset (0, 0.0175, 0) becomes (-0.0175, 0, 0).
        m.add(B, material("scopeBody"), box(Vec3{0, 0.148f, 0.06f} + rotate(r, {0, 0.0175f, 0}), {0.0096f, 0.003f, 0.07f}, r));
    }
    m.add(B, material("scopeBody"), box({0, 0.1285f, 0.06f}, {0.012f, 0.006f, 0.05f}));          // its mount
    m.add(C, material("glass"), cylZ({0, 0.148f, 0.094f}, 0.032f, 0.002f));                      // its window
    m.add(B, material("gunMetal"), box({0, -0.02f, 0.1f}, {0.022f, 0.13f, 0.06f}, pitch(-10)));  // magazine
    m.add(B, material("polymer"), box({0, 0.0f, 0.0f}, {0.025f, 0.09f, 0.036f}, pitch(20)));     // pistol grip
    m.add(B, material("polymer"), box({0, 0.035f, 0.035f}, {0.008f, 0.006f, 0.06f}));           // trigger guard
    m.add(C, material("polymer"), cylZ({0, 0.085f, -0.12f}, 0.028f, 0.16f));                     // buffer tube
    m.add(B, material("polymer"), box({0, 0.068f, -0.24f}, {0.036f, 0.09f, 0.16f}));             // stock
    m.add(B, material("rubber"), box({0, 0.062f, -0.325f}, {0.038f, 0.11f, 0.016f}));            // butt pad
    return m;
}

Model RangeAssets::smg() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(C, material("gunMetal"), cylZ({0, 0.08f, 0.08f}, 0.05f, 0.3f));                        // receiver
    m.add(C, material("gunMetal"), cylZ({0, 0.08f, 0.27f}, 0.018f, 0.09f));                      // barrel
    m.add(B, material("polymer"), box({0, 0.064f, 0.17f}, {0.046f, 0.042f, 0.12f}));             // handguard
    m.add(B, material("gunMetal"), box({0, -0.035f, 0.12f}, {0.02f, 0.15f, 0.036f}, pitch(-15)));  // magazine
    m.add(B, material("polymer"), box({0, 0.0f, 0.0f}, {0.025f, 0.09f, 0.036f}, pitch(18)));     // grip
    m.add(B, material("polymer"), box({0, 0.038f, 0.035f}, {0.008f, 0.006f, 0.05f}));            // trigger guard
    m.add(B, material("gunMetal"), box({0.016f, 0.08f, -0.15f}, {0.006f, 0.006f, 0.2f}));        // stock rods
    m.add(B, material("gunMetal"), box({-0.016f, 0.08f, -0.15f}, {0.006f, 0.006f, 0.2f}));
    m.add(B, material("rubber"), box({0, 0.07f, -0.255f}, {0.042f, 0.09f, 0.014f}));             // butt plate
    // The sight parts are stacked from the receiver's top at 0.08 + 0.025 = 0.105: this base ends
    // at 0.116, where the notch blocks begin. The notch and the front post both end at 0.124, so
    // raising the receiver means raising the whole stack.
    m.add(B, material("gunMetal"), box({0, 0.1105f, -0.03f}, {0.02f, 0.011f, 0.012f}));          // rear sight base
    for (float sx : {-1.0f, 1.0f})                                                               // rear notch
        m.add(B, material("gunMetal"), box({sx * 0.0065f, 0.12f, -0.03f}, {0.007f, 0.008f, 0.01f}));
    m.add(B, material("gunMetal"), box({0, 0.1085f, 0.2f}, {0.02f, 0.007f, 0.016f}));            // front sight base
    m.add(B, material("gunMetal"), box({0, 0.118f, 0.2f}, {0.003f, 0.012f, 0.004f}));            // front post
    for (float sx : {-1.0f, 1.0f})                                                               // its ears
        m.add(B, material("gunMetal"), box({sx * 0.009f, 0.118f, 0.2f}, {0.002f, 0.014f, 0.012f}));
    return m;
}

Model RangeAssets::boltRifle() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder), S = mesh(Primitive::Sphere);
    Model m;
    m.add(B, material("darkWood"), box({0, 0.045f, 0.05f}, {0.04f, 0.055f, 0.5f}));              // stock body
    m.add(B, material("darkWood"), box({0, 0.0f, -0.3f}, {0.04f, 0.13f, 0.26f}, pitch(-4)));     // butt
    m.add(B, material("darkWood"), box({0, 0.005f, -0.08f}, {0.035f, 0.07f, 0.08f}, pitch(20)));  // wrist
    m.add(B, material("darkWood"), box({0, 0.06f, 0.4f}, {0.038f, 0.04f, 0.3f}));                // forend
    m.add(B, material("rubber"), box({0, -0.005f, -0.438f}, {0.042f, 0.14f, 0.018f}, pitch(-4)));  // recoil pad
    m.add(C, material("steel"), cylZ({0, 0.09f, 0.05f}, 0.032f, 0.21f));                         // receiver
    m.add(C, material("steel"), cylZ({0, 0.09f, 0.52f}, 0.02f, 0.72f));                          // barrel
    m.add(C, material("scopeBody"), cylZ({0, 0.15f, 0.05f}, 0.028f, 0.3f));                      // scope tube
    m.add(C, material("scopeBody"), cylZ({0, 0.15f, 0.24f}, 0.05f, 0.085f));                     // objective bell
    m.add(C, material("scopeBody"), cylZ({0, 0.15f, -0.13f}, 0.04f, 0.07f));                     // eyepiece
    // The bell ends at 0.24 + 0.0425 = 0.2825, exactly where this disc begins, so the lens sits on
    // its front instead of being buried inside it.
    m.add(C, material("lens"), cylZ({0, 0.15f, 0.284f}, 0.044f, 0.003f));
    m.add(C, material("scopeBody"), cylY({0, 0.172f, 0.05f}, 0.026f, 0.03f));                    // turrets
    // This side turret is turned about z so that its length lies along x. cylY and cylZ cannot
    // express that, so the transform is written out.
    m.add(C, material("scopeBody"), trs({0.022f, 0.15f, 0.05f}, Quat::angleAxis(90, {0, 0, 1}), {0.026f, 0.03f, 0.026f}));
    m.add(B, material("scopeBody"), box({0, 0.12f, -0.02f}, {0.03f, 0.03f, 0.015f}));            // rings
    m.add(B, material("scopeBody"), box({0, 0.12f, 0.12f}, {0.03f, 0.03f, 0.015f}));
    m.add(B, material("steel"), box({0.032f, 0.085f, -0.03f}, {0.045f, 0.008f, 0.008f}));        // bolt handle
    // The knob overlaps the handle, which ends at x = 0.0545, so the two read as one piece.
    // Shifting the handle means shifting the knob as well.
    m.add(S, material("steel"), box({0.056f, 0.08f, -0.03f}, {0.018f, 0.018f, 0.018f}));
    m.add(B, material("steel"), box({0, 0.015f, 0.0f}, {0.008f, 0.006f, 0.05f}));                // trigger guard
    return m;
}

Model RangeAssets::shotgun() const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder), S = mesh(Primitive::Sphere);
    Model m;
    m.add(B, material("gunMetal"), box({0, 0.07f, 0.05f}, {0.036f, 0.062f, 0.21f}));             // receiver
    m.add(C, material("gunMetal"), cylZ({0, 0.092f, 0.5f}, 0.022f, 0.68f));                      // barrel
    m.add(C, material("gunMetal"), cylZ({0, 0.062f, 0.42f}, 0.022f, 0.52f));                     // magazine tube
    m.add(C, material("polymer"), cylZ({0, 0.064f, 0.34f}, 0.042f, 0.2f));                       // pump
    m.add(B, material("wood"), box({0, 0.035f, -0.2f}, {0.04f, 0.07f, 0.32f}, pitch(8)));        // stock
    m.add(B, material("wood"), box({0, -0.005f, -0.34f}, {0.042f, 0.13f, 0.06f}, pitch(8)));     // butt
    m.add(B, material("rubber"), box({0, -0.01f, -0.375f}, {0.044f, 0.135f, 0.015f}, pitch(8)));
    m.add(B, material("gunMetal"), box({0, 0.03f, 0.02f}, {0.008f, 0.006f, 0.06f}));             // trigger guard
    // The bead's top, 0.106 + 0.0035, equals the rear notch's top, 0.10525 + 0.00425: both are
    // 0.1095. The bead also dips slightly into the barrel, whose top is at 0.103, so it does not
    // float.
    m.add(S, material("brass"), box({0, 0.106f, 0.835f}, {0.007f, 0.007f, 0.007f}));             // bead sight
    for (float sx : {-1.0f, 1.0f})                                                               // rear notch
        m.add(B, material("gunMetal"), box({sx * 0.0065f, 0.10525f, 0.14f}, {0.007f, 0.0085f, 0.01f}));
    return m;
}

// ---------------------------------------------------------------- targets

std::optional<RangeAssets::FacePrint> RangeAssets::facePrint(std::string_view model) {
    // the faces of the models below at their default sizes
    if (model == "paperTarget") return FacePrint{{0, 1.3f}, {0.5f, 0.5f}};
    // The first pair is the face's centre and the second its width and height. They repeat the
    // arithmetic of ipscTarget and natoTarget for h = 1, so a change to a base height, proportion
    // or default size there must be made here too.
    if (model == "ipscTarget") return FacePrint{{0, 0.35f + 0.5f}, {1.0f / 1.5f, 1.0f}};
    if (model == "natoTarget") return FacePrint{{0, 0.2f + 0.5f}, {1.0f, 1.0f}};
    // Models without a printed face, and unknown names, have no print; callers must test the
    // result before using it.
    return std::nullopt;
}

TextureData RangeAssets::facePicture(const MaterialLibrary& library, std::string_view model, int pixels) {
    // the material each of those models prints its face with
    const char* face = model == "paperTarget" ? "paperTarget" : model == "ipscTarget" ? "ipsc" : model == "natoTarget" ? "nato" : nullptr;
    // The lookup goes from model name to material, then to texture and recipe, and any missing
    // link leaves a null pointer. That, or a pixel count below 1, ends in an empty picture rather
    // than an error.
    const MaterialLibrary::Entry* m = face ? library.material(face) : nullptr;
    const TextureRecipe* recipe = m ? library.texture(m->texture) : nullptr;
    return recipe && pixels >= 1 ? recipe->build(pixels) : TextureData{};
}

Model RangeAssets::paperTarget(float w, float h) const {
    const MeshHandle B = mesh(Primitive::Box), Q = mesh(Primitive::Quad);
    Model m;
    // The posts rise 0.05 above the face's upper edge. With w = 0.5 and h = 1.3, where h is the
    // height of the face's centre, they are 1.6 tall.
    const float postH = h + w * 0.5f + 0.05f;
    for (float sx : {-1.0f, 1.0f}) m.add(B, material("wood"), box({sx * (w * 0.5f + 0.05f), postH * 0.5f, 0.01f}, {0.045f, postH, 0.045f}));
    m.add(B, material("wood"), box({0, h - w * 0.5f - 0.06f, 0.01f}, {w + 0.16f, 0.05f, 0.045f}));   // cross bar
    m.add(B, material("cardboard"), box({0, h, 0.0f}, {w + 0.08f, w + 0.08f, 0.008f}));              // backer
    // The backer's front surface is at z = -0.004, so the face lies 0.0005 in front of it. On the
    // same plane the two would flicker; behind it the print would be hidden. The printed side is
    // therefore towards -z.
    m.add(Q, material("paperTarget"), box({0, h, -0.0045f}, {w, w, 1}));                             // face
    return m;
}

Model RangeAssets::ipscTarget(float h) const {
    const MeshHandle B = mesh(Primitive::Box), Q = mesh(Primitive::Quad);
    Model m;
    // Width follows from height so the printed picture keeps its proportions. For h = 1 the face
    // is about 0.667 wide and spans y from 0.35 to 1.35, while the sticks stop at 0.95, hidden
    // behind it.
    const float w = h / 1.5f, base = 0.35f;
    for (float sx : {-1.0f, 1.0f}) m.add(B, material("wood"), box({sx * w * 0.22f, (base + h * 0.6f) * 0.5f, 0.015f}, {0.03f, base + h * 0.6f, 0.02f}));
    m.add(Q, material("ipsc"), box({0, base + h * 0.5f, 0}, {w, h, 1}));
    m.add(B, material("wood"), box({0, 0.03f, 0.015f}, {w * 0.8f, 0.06f, 0.3f}));
    return m;
}

Model RangeAssets::natoTarget(float h) const {
    const MeshHandle B = mesh(Primitive::Box), Q = mesh(Primitive::Quad);
    Model m;
    const float base = 0.2f;
    // The stick ends at the middle of the face, y = 0.7 for h = 1. Its front is at z = 0.005, just
    // behind the face at z = 0, so it never covers the print.
    m.add(B, material("wood"), box({0, (base + h * 0.5f) * 0.5f, 0.015f}, {0.04f, base + h * 0.5f, 0.02f}));
    m.add(Q, material("nato"), box({0, base + h * 0.5f, 0}, {h, h, 1}));
    return m;
}

Model RangeAssets::steelPlate(float d, float height) const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    m.add(C, material("paintedSteel"), cylZ({0, height, 0}, d, 0.012f));
    // Here height is the plate's centre, and the post stops at the lower edge: a plate of 0.3 at
    // 1.2 gets a post of 1.05. The height must be greater than half the diameter for a post to
    // remain.
    const float postH = height - d * 0.5f;
    m.add(B, material("steel"), box({0, postH * 0.5f, 0.02f}, {0.05f, postH, 0.03f}));
    m.add(B, material("steel"), box({0, 0.02f, 0.05f}, {0.35f, 0.04f, 0.3f}));
    return m;
}

Model RangeAssets::gong(float d) const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    // Each post stands 0.25 outside the disc's edge. With d = 0.4 the posts are at x = -0.45 and
    // 0.45, the beam is 0.96 wide to cover both, and the disc's centre hangs at 1.2. The beam
    // height is fixed, so a diameter of 1.4 or more would reach the ground.
    const float top = 1.7f, half = d * 0.5f + 0.25f;
    for (float sx : {-1.0f, 1.0f}) m.add(B, material("steel"), box({sx * half, top * 0.5f, 0}, {0.06f, top, 0.06f}));
    m.add(B, material("steel"), box({0, top, 0}, {2 * half + 0.06f, 0.06f, 0.06f}));
    for (float sx : {-1.0f, 1.0f}) m.add(B, material("steel"), box({sx * d * 0.25f, top - 0.16f, 0}, {0.012f, 0.3f, 0.012f}));
    m.add(C, material("orangeSteel"), cylZ({0, top - 0.3f - d * 0.5f, 0}, d, 0.014f));
    return m;
}

// ---------------------------------------------------------------- range furniture

Model RangeAssets::booth(float w) const {
    const MeshHandle B = mesh(Primitive::Box);
    Model m;
    for (float sx : {-1.0f, 1.0f}) m.add(B, material("plywood"), box({sx * w * 0.5f, 1.0f, 0.05f}, {0.04f, 2.0f, 1.1f}));
    // The walls are 0.04 thick and centred on w / 2, so w - 0.04 fills the space between their
    // inner faces exactly.
    m.add(B, material("wood"), box({0, 1.0f, 0.35f}, {w - 0.04f, 0.05f, 0.5f}));              // counter
    m.add(B, material("plywood"), box({0, 0.5f, 0.58f}, {w - 0.04f, 1.0f, 0.03f}));           // front panel
    // The mat has a fixed place and size and reaches x = 0.525, so a booth narrower than about
    // 1.09 would have it cutting into the wall. It sinks 0.001 into the counter to avoid a visible
    // gap.
    m.add(B, material("rubber"), box({0.3f, 1.03f, 0.4f}, {0.45f, 0.012f, 0.3f}));              // mat
    return m;
}

Model RangeAssets::bench(float len) const {
    const MeshHandle B = mesh(Primitive::Box);
    Model m;
    m.add(B, material("wood"), box({0, 0.45f, 0}, {len, 0.05f, 0.35f}));
    // Legs stand 0.1 in from each end, so the length must be well above 0.2 or they meet in the
    // middle.
    for (float sx : {-1.0f, 1.0f}) m.add(B, material("steel"), box({sx * (len * 0.5f - 0.1f), 0.21f, 0}, {0.05f, 0.42f, 0.3f}));
    return m;
}

Model RangeAssets::berm(float length, float height, float baseWidth, bool alongX) const {
    Model m;
    const Quat r = alongX ? Quat::angleAxis(90, {0, 1, 0}) : Quat{};
    // The scale acts in the mesh's own axes before the turn, so length always runs along the
    // ridge, even when alongX lays it on x. The crest is 0.3 of baseWidth: a base of 4 gives a top
    // of 1.2.
    m.add(bermMesh_, material("earth"), trs({0, 0, 0}, r, {baseWidth, height, length}));
    return m;
}

Model RangeAssets::fence(float length, float height) const {
    const MeshHandle B = mesh(Primitive::Box), C = mesh(Primitive::Cylinder);
    Model m;
    // Rounding up keeps the spacing at 2.5 or less: a length of 10 gives 5 posts 2.5 apart, and 11
    // gives 6 posts 2.2 apart. The minimum of two keeps posts - 1 from being zero in the division
    // below.
    const int posts = std::max(2, int(std::ceil(length / 2.5f)) + 1);
    for (int i = 0; i < posts; ++i) {
        const float x = -length * 0.5f + length * float(i) / float(posts - 1);
        m.add(C, material("steel"), cylY({x, height * 0.5f, 0}, 0.06f, height));
    }
    for (float y : {0.15f, height * 0.5f, height - 0.05f}) m.add(B, material("steel"), box({0, y, 0}, {length, 0.025f, 0.025f}), false);
    return m;
}

// Every measure is a fraction of h, so a tree keeps its shape at any size; h = 10 gives a trunk 4
// tall and 0.4 thick. The upper cones are turned by 30 and 60 degrees so their edges do not line
// up with those below.
Model RangeAssets::pineTree(float h) const {
    const MeshHandle C = mesh(Primitive::Cylinder), K = mesh(Primitive::Cone);
    Model m;
    m.add(C, material("bark"), cylY({0, h * 0.2f, 0}, h * 0.04f, h * 0.4f));
    m.add(K, material("pine"), trs({0, h * 0.18f, 0}, {}, {h * 0.5f, h * 0.45f, h * 0.5f}));
    m.add(K, material("pine"), trs({0, h * 0.4f, 0}, Quat::angleAxis(30, {0, 1, 0}), {h * 0.4f, h * 0.4f, h * 0.4f}));
    m.add(K, material("pine"), trs({0, h * 0.6f, 0}, Quat::angleAxis(60, {0, 1, 0}), {h * 0.28f, h * 0.4f, h * 0.28f}));
    return m;
}

Model RangeAssets::broadTree(float h) const {
    const MeshHandle C = mesh(Primitive::Cylinder), S = mesh(Primitive::Sphere);
    Model m;
    m.add(C, material("bark"), cylY({0, h * 0.25f, 0}, h * 0.06f, h * 0.5f));
    // The main crown starts at 0.4 h while the trunk runs up to 0.5 h, so the trunk's end is
    // hidden in the leaves. The two smaller spheres are pushed off to opposite sides to break up
    // the round outline.
    m.add(S, material("leaves"), trs({0, h * 0.65f, 0}, {}, {h * 0.6f, h * 0.5f, h * 0.6f}));
    m.add(S, material("leaves"), trs({h * 0.15f, h * 0.8f, h * 0.1f}, {}, {h * 0.4f, h * 0.35f, h * 0.4f}));
    m.add(S, material("leaves"), trs({-h * 0.15f, h * 0.55f, -h * 0.12f}, {}, {h * 0.45f, h * 0.35f, h * 0.45f}));
    return m;
}

}  // namespace tarvex::render
