/*
 * Builds a complete shooting range once, in the constructor: ground, booths, targets, trees,
 * bullet holes, particles and two cameras. After that only the particles change, moved on by
 * update(). A frame calls render(), which draws the target camera into a texture and then the main
 * view, and afterwards drawHud(), which shows that texture in a panel. The HUD's score, ammunition
 * and timer are fixed sample values. The renderer passed to the constructor is kept by pointer and
 * must outlive the scene, because the destructor frees the scene's meshes and texture through it.
 */
#include "range_demo_scene.h"

#include <cmath>
#include <cstdio>

#include "platform/core/assets.h"

namespace tarvex::demo {

using namespace render;

namespace {
constexpr float kLaneSpacing = 2.6f;
constexpr float kFiringLine = 0.6f;  // z of the booth counters' front edge

/// Small deterministic random numbers for placing scenery.
struct Scatter {
    // The state must not be zero: the shifts and xors below would then return zero for ever. A
    // fixed start value makes each new Scatter repeat the same sequence.
    std::uint32_t s = 0x9E3779B9u;
    // Keeps the low 24 bits, which a float holds exactly, and divides by their largest value, so
    // the result runs from 0 to 1 with both ends possible.
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s & 0xFFFFFF) / float(0xFFFFFF);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};
}  // namespace

namespace {
/// The game's material table; what it refuses is reported on stderr and left out.
MaterialLibrary shippedMaterials() {
    std::vector<std::string> problems;
    MaterialLibrary lib = MaterialLibrary::load(Assets::resolve("render/materials.json"), problems);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return lib;
}
}  // namespace

// In world space y is up and z grows downrange, in metres. assets_ is filled before the body runs,
// so the models and materials below can be asked for at once.
RangeDemoScene::RangeDemoScene(Renderer& renderer) : renderer_(&renderer), assets_(renderer, shippedMaterials()) {
    const RangeAssets& a = assets_;
    // The layer is matched against a camera's cullingMask. Scenery stays on layer 1, which the
    // target camera draws; the pistol goes on layer 2, which it leaves out.
    auto place = [&](const Model& m, Vec3 pos, float yawDegrees = 0, std::uint32_t layer = 1) {
        addModel(scene, m, trs(pos, Quat::angleAxis(yawDegrees, {0, 1, 0})), layer);
    };
    // Records the handle so that the destructor can free the mesh. Meshes that come from assets_
    // are not recorded here and must not be added to that list.
    auto meshOf = [&](const MeshData& d) {
        const MeshHandle h = renderer.createMesh(d);
        ownMeshes_.push_back(h);
        return h;
    };
    auto instance = [&](MeshHandle mesh, MaterialHandle mat, const Mat4& world, bool shadows = true) {
        MeshInstance inst;
        inst.mesh = mesh;
        inst.material = mat;
        inst.world = world;
        inst.castShadows = shadows;
        scene.addInstance(inst);
    };
    const MeshHandle box = a.mesh(Primitive::Box), cyl = a.mesh(Primitive::Cylinder);

    // sky, sun and air
    scene.light.direction = normalize(Vec3{0.45f, -0.75f, 0.55f});
    scene.light.intensity = 1.15f;
    scene.sky.cloudCover = 0.45f;
    scene.fog.enabled = true;
    scene.fog.color = rgb(0xC4D6E6);
    scene.fog.density = 0.0022f;

    // ground: grass all round, sand on the range floor, concrete under the covered line
    instance(meshOf(makePlane(900, 900, 8, 300)), a.material("grass"), translation({0, 0, 60}), false);
    // Lies 1 cm above the grass, because two planes at the same height would flicker through each
    // other. Centred at z 57.5 and 114 long, it runs from 0.5 to 114.5.
    instance(meshOf(makePlane(18, 114, 4, 1)), a.material("sand"), trs({0, 0.01f, 57.5f}, {}, {1, 1, 1}), false);
    // The repeats follow the strip's shape: 18 / 4 = 4.5 m across and 114 / 26 = about 4.4 m
    // along, so the grain is hardly stretched. The scale belongs to the material, so it applies
    // wherever sand is used.
    if (Material* sand = renderer.material(a.material("sand"))) sand->uvScale = {4, 26};
    // The slab is 0.12 thick around y = -0.04, which puts its top at 0.02. Booths and benches are
    // placed at that height, so they have to move with it.
    instance(box, a.material("concrete"), trs({0, -0.04f, -1.4f}, {}, {20, 0.12f, 5.2f}));
    if (Material* c = renderer.material(a.material("concrete"))) c->uvScale = {6, 2};

    // covered firing line: five booths, roof on posts, back wall
    for (int i = -2; i <= 2; ++i) place(a.booth(kLaneSpacing), {float(i) * kLaneSpacing, 0.02f, kFiringLine - 0.6f});
    instance(box, a.material("roof"), trs({0, 2.75f, -1.3f}, Quat::angleAxis(-4, {1, 0, 0}), {16, 0.06f, 5.6f}));
    instance(box, a.material("darkWood"), trs({0, 2.66f, 1.35f}, {}, {16, 0.18f, 0.12f}));
    // The posts stand half a lane off the booth centres: 2.6 * 0.5 = 1.3, then 3.9 and 6.5. The
    // numbers are written out, so a change of kLaneSpacing has to be carried over here. Being 2.7
    // high around 1.35, they start at y = 0.
    for (float x : {-6.5f, -3.9f, -1.3f, 1.3f, 3.9f, 6.5f})
        for (float z : {1.3f, -3.8f}) instance(cyl, a.material("steel"), trs({x, 1.35f, z}, {}, {0.12f, 2.7f, 0.12f}));
    instance(box, a.material("plywood"), trs({0, 1.35f, -3.9f}, {}, {16, 2.7f, 0.08f}));
    place(a.bench(2.0f), {-2.6f, 0.02f, -2.6f});
    place(a.bench(2.0f), {2.6f, 0.02f, -2.6f});

    // lanes: paper at 10 m, paper at 30 m, silhouettes at 100 m
    const float xa = -kLaneSpacing, xb = 0, xc = kLaneSpacing;
    place(a.paperTarget(0.55f, 1.35f), {xb, 0, kFiringLine + 10});
    place(a.paperTarget(0.55f, 1.35f), {xa, 0, kFiringLine + 30});
    // Both silhouettes share lane xc and are shifted to either side of its centre so that they
    // stand next to each other.
    place(a.ipscTarget(1.0f), {xc - 0.6f, 0, kFiringLine + 100});
    place(a.natoTarget(1.0f), {xc + 0.7f, 0, kFiringLine + 100});
    place(a.ipscTarget(0.9f), {-5.2f, 0, kFiringLine + 25}, 5);
    place(a.natoTarget(0.9f), {6.0f, 0, kFiringLine + 60}, -5);
    // plate rack at 15 m and a gong at 50 m
    for (int i = 0; i < 5; ++i) place(a.steelPlate(0.22f, 0.85f), {1.5f + float(i) * 0.55f, 0, kFiringLine + 15});
    // The plates stand at x 1.5, 2.05, 2.6, 3.15 and 3.7. This base is centred on the middle one
    // and reaches from 1.0 to 4.2.
    instance(box, a.material("wood"), trs({2.6f, 0.04f, kFiringLine + 15.05f}, {}, {3.2f, 0.08f, 0.4f}));
    place(a.gong(0.6f), {-4.6f, 0, kFiringLine + 50});
    // lane markers: short white posts every 10 m along the lane edges
    for (int d = 10; d <= 100; d += 10)
        for (float x : {-1.5f * kLaneSpacing, 1.5f * kLaneSpacing})
            instance(box, a.material("paintedSteel"), trs({x, 0.2f, kFiringLine + float(d)}, {}, {0.08f, 0.4f, 0.08f}));

    // berms, fence and trees
    for (float x : {-10.5f, 10.5f}) place(a.berm(118, 4.5f, 9), {x, 0, 57});
    place(a.berm(34, 8, 14, true), {0, 0, 118});
    place(a.fence(40), {0, 0, -7});
    // The trees take their numbers from one sequence, so one more or one fewer draw changes the
    // trees placed after it.
    Scatter rnd;
    for (int i = 0; i < 46; ++i) {
        // Odd trees go to the right and even ones to the left. At least 17 m from the centre line
        // keeps the trunks outside the side berms, which are centred at 10.5.
        const float side = i % 2 ? 1.0f : -1.0f;
        const float x = side * rnd.range(17, 55), z = rnd.range(-20, 170);
        const float h = rnd.range(7, 13);
        // Every fifth tree is a broad one at 0.7 of the drawn height, so 10 m becomes 7 m. That
        // gives 10 broad trees among the 46.
        if (i % 5 == 0) place(a.broadTree(h * 0.7f), {x, 0, z}, rnd.range(0, 360));
        else place(a.pineTree(h), {x, 0, z}, rnd.range(0, 360));
    }
    // A taller group behind the back berm: z starts at 132, while the berm is centred at 118.
    for (int i = 0; i < 14; ++i) place(a.pineTree(rnd.range(9, 15)), {rnd.range(-40, 40), 0, rnd.range(132, 170)}, rnd.range(0, 360));

    // bullet holes on the 10 m target and a few on the 30 m one and the plates
    const float faceZ = kFiringLine + 10 - 0.005f;
    // Offsets in metres from the paper's centre, which is at height 1.35.
    const float holes[][2] = {{0.012f, 0.018f}, {-0.02f, 0.005f}, {0.03f, -0.026f}, {-0.008f, -0.04f}, {0.045f, 0.035f},
                              {-0.06f, 0.05f},  {0.09f, -0.07f},  {-0.11f, -0.02f}, {0.004f, 0.062f}};
    // Counts on through both loops below and only serves to turn each hole by a different angle,
    // so that the repeated picture is less obvious.
    int k = 0;
    for (const auto& h : holes)
        scene.decals.add({xb + h[0], 1.35f + h[1], faceZ}, {0, 0, -1}, 0.02f, float(k++ * 47), a.material("bulletHole"));
    // Reuses the five holes more than 2 cm off centre sideways and spreads them 1.8 times as wide,
    // so 0.09 becomes 0.162. Like the holes on the near target, they sit 5 mm in front of the
    // paper to keep the two surfaces from flickering.
    for (const auto& h : holes)
        if (std::abs(h[0]) > 0.02f)
            scene.decals.add({xa + h[0] * 1.8f, 1.35f + h[1] * 1.8f, kFiringLine + 30 - 0.005f}, {0, 0, -1}, 0.02f,
                             float(k++ * 31), a.material("bulletHole"));
    // On the second plate, whose centre is at x 2.05 and height 0.85: the mark is 3 cm to the side
    // and 2 cm up.
    scene.decals.add({2.05f + 0.03f, 0.87f, kFiringLine + 15 - 0.008f}, {0, 0, -1}, 0.05f, 20, a.material("bulletHoleSteel"));

    // the shooter's view from lane A and the pistol in hand
    camera.position = {xb + 0.05f, 1.64f, -0.75f};
    camera.rotation = Quat::euler(4, 2, 0);
    camera.fieldOfView = 60;
    const Mat4 camWorld = trs(camera.position, camera.rotation);
    // The pose is relative to the camera: a little to the right, below and in front of the eye. It
    // is combined with the camera's pose once, here, so moving the camera later does not carry the
    // pistol along.
    const Mat4 gunLocal = trs({0.14f, -0.15f, 0.42f}, Quat::euler(-1, -7, 2), {1, 1, 1});
    addModel(scene, a.pistol(), camWorld * gunLocal, 2);

    // tracer downrange towards the 100 m silhouettes, with a fading tail
    // (a shot from the next booth on the right towards its 100 m target)
    const Vec3 tracer[] = {{xc + 0.1f, 1.5f, 4}, {xc - 0.1f, 1.42f, 16}, {xc - 0.3f, 1.3f, 28}};
    // The first colour belongs to the near end and has alpha 0, the second to the far end with
    // alpha 1, which makes the tail fade out.
    scene.addLine(tracer, 0.05f, {1, 0.45f, 0.1f, 0}, {1, 0.9f, 0.55f, 1}, true);
    // smoke drifting from the muzzle, dust on the back berm, sparks on a plate
    const Vec3 muzzle = transformPoint(camWorld * gunLocal, {0, 0.078f, 0.15f});
    // A direction must be turned but not shifted, hence transformDir here and transformPoint for
    // the muzzle.
    const Vec3 gunFwd = transformDir(camWorld * gunLocal, {0, 0, 1});
    scene.particles.emit(ParticleStyle::smoke(), muzzle + gunFwd * 0.05f, gunFwd);
    // Running the particles between the emits gives them different ages in the very first frame.
    // The first smoke gets 20 + 8 + 1 = 29 steps, nearly half a second; the second smoke and the
    // dust get 9, and the sparks one.
    for (int i = 0; i < 20; ++i) scene.particles.update(1.0f / 60);
    scene.particles.emit(ParticleStyle::smoke(), muzzle + gunFwd * 0.03f, gunFwd + Vec3{0, 0.3f, 0});
    scene.particles.emit(ParticleStyle::dust(), {xc + 0.4f, 1.2f, 111}, {0, 1, -0.6f});
    scene.particles.emit(ParticleStyle::dust(), {xc - 1.1f, 0.9f, 111.5f}, {0, 1, -0.5f});
    for (int i = 0; i < 8; ++i) scene.particles.update(1.0f / 60);
    // Starts 2 cm in front of the same plate that carries the bullet mark and flies back towards
    // the shooter, along negative z.
    scene.particles.emit(ParticleStyle::sparks(), {2.05f, 0.87f, kFiringLine + 14.98f}, {0, 0.3f, -1});
    scene.particles.update(1.0f / 60);

    // the lane camera: close in front of the 10 m target, drawn into a render texture
    targetCamera.position = {xb, 1.35f, kFiringLine + 10 - 1.25f};
    targetCamera.rotation = {};
    targetCamera.fieldOfView = 26;
    targetCamera.nearClip = 0.05f;
    targetCamera.farClip = 400;
    targetCamera.cullingMask = 1;  // not the weapon in hand
    // 512 by 384 has the same 4:3 shape as the 320 by 240 panel in drawHud(), so the picture is
    // not distorted there.
    targetView = renderer.createRenderTexture(512, 384, 1);
}

RangeDemoScene::~RangeDemoScene() {
    renderer_->destroyRenderTexture(targetView);
    for (MeshHandle m : ownMeshes_) renderer_->destroyMesh(m);
}

void RangeDemoScene::update(float dt) { scene.particles.update(dt); }

// The target view comes first so that the HUD shows this frame's picture. targetView was created
// by the constructor's renderer, so the same one has to be passed in.
void RangeDemoScene::render(Renderer& renderer) {
    renderer.render(scene, targetCamera, targetView);
    renderer.render(scene, camera);
}

// Call after render(), whose target picture it shows. Positions are in the units of w and h and
// are measured from the nearest edge or the centre, so the layout follows the window size.
void RangeDemoScene::drawHud(UiDraw& ui, float w, float h) const {
    const Color panel{0.05f, 0.06f, 0.07f, 0.62f};
    const Color accent = rgb(0xF2B33D);
    // message line in the three languages
    const char* message = "Патронов Нет! Acabou a Munição · Out of ammo!";
    const Vec2 size = ui.measureText(message, 26);
    // Centres the text with 18 of padding on each side. A text 300 wide in a window of 1280 gives
    // x = 490 - 18 = 472 and a width of 336.
    const UiRect msgBox{(w - size.x) * 0.5f - 18, 22, size.x + 36, 46};
    ui.rect(msgBox, panel, 8);
    ui.text(message, msgBox, {.size = 26, .color = {1, 0.92f, 0.8f, 1}, .align = TextAlign::Center,
                              .valign = TextVAlign::Middle, .shadow = {0, 0, 0, 0.8f}});

    // target view panel
    const UiRect view{w - 352, 96, 320, 240};
    // The backing reaches 6 past the picture at the sides and bottom and 34 above it for the
    // caption, hence the height of 240 + 34 + 6.
    ui.rect({view.x - 6, view.y - 34, view.width + 12, view.height + 40}, panel, 6);
    ui.text("Alvo a 10 m · Цель на 10 m", {view.x, view.y - 30, view.width, 26},
            {.size = 18, .color = {0.92f, 0.95f, 1, 1}, .valign = TextVAlign::Middle});
    ui.image(renderer_->renderTextureColor(targetView), view);
    ui.rectOutline(view, accent, 2);

    // score, shots and a reload timer
    const UiRect score{24, h - 120, 300, 96};
    ui.rect(score, panel, 8);
    ui.text("Pontos 87   Tiros 9\nОчки 87   Выстрелы 9", {score.x + 16, score.y + 12, 200, 72},
            {.size = 20, .color = {1, 1, 1, 1}, .lineSpacing = 1.3f});
    const UiRect timer{score.x + score.width - 78, score.y + 16, 64, 64};
    // The faint full square is the dial's background. The accent fill has to be drawn after it,
    // and the number after both.
    ui.image(renderer_->whiteTexture(), timer, {.tint = {1, 1, 1, 0.15f}});
    ui.image(renderer_->whiteTexture(), timer, {.tint = {accent.r, accent.g, accent.b, 0.9f}, .fill = FillMethod::Radial360,
                                                .fillAmount = 0.65f});
    ui.text("3.2", timer, {.size = 18, .color = {0, 0, 0, 1}, .align = TextAlign::Center, .valign = TextVAlign::Middle});

    // ammunition
    const UiRect ammo{w - 260, h - 120, 236, 96};
    ui.rect(ammo, panel, 8);
    ui.text("0 / 45", {ammo.x, ammo.y + 8, ammo.width - 20, 56},
            {.size = 48, .color = {1, 0.4f, 0.3f, 1}, .align = TextAlign::Right, .shadow = {0, 0, 0, 0.7f}});
    ui.text("Pistola 9 mm", {ammo.x, ammo.y + 62, ammo.width - 20, 26}, {.size = 18, .color = {0.85f, 0.85f, 0.85f, 1}, .align = TextAlign::Right});
    ui.image(renderer_->whiteTexture(), {ammo.x + 16, ammo.y + 84, ammo.width - 36, 4}, {.tint = accent, .fill = FillMethod::Horizontal, .fillAmount = 0.3f});

    // crosshair
    const float cx = w * 0.5f, cy = h * 0.5f;
    const Color ch{1, 1, 1, 0.85f};
    // Four arms, each 9 long, starting 5 from the centre so that the aiming point itself stays
    // uncovered.
    ui.line({cx - 14, cy}, {cx - 5, cy}, ch, 2);
    ui.line({cx + 5, cy}, {cx + 14, cy}, ch, 2);
    ui.line({cx, cy - 14}, {cx, cy - 5}, ch, 2);
    ui.line({cx, cy + 5}, {cx, cy + 14}, ch, 2);
}

}  // namespace tarvex::demo
