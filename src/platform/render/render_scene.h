#pragma once
// What the renderer draws: mesh instances, the sun, sky, ambient light and fog, lines and
// trails, particles and impact marks. The caller fills it and keeps it from frame to frame.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/decal_pool.h"
#include "platform/math/math.h"
#include "platform/render/particles.h"
#include "platform/render/render_handles.h"

namespace tarvex::render {

struct MeshInstance {
    MeshHandle mesh;
    MaterialHandle material;
    Mat4 world;                     ///< local → world, column-major
    bool visible = true;
    bool castShadows = true;
    std::uint32_t layerMask = 1;    ///< drawn by cameras whose cullingMask shares a bit
};

/// Stable id of an instance in a scene (index and generation).
struct InstanceId {
    std::uint32_t index = 0, generation = 0;
    bool valid() const { return generation != 0; }
};

struct DirectionalLight {
    Vec3 direction = normalize(Vec3{-0.4f, -0.8f, 0.45f});  ///< the way the light travels
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1.1f;
    bool shadows = true;           ///< also subject to the renderer's shadow quality
};

/// A point or spot light (no shadows), lit per pixel or per vertex as the quality allows.
struct LocalLight {
    Vec3 position;
    Vec3 direction{0, 0, 1};  ///< a spot's axis, the way the light travels
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;         ///< metres; nothing is lit beyond
    float spotAngle = 0;      ///< full cone angle, degrees; 0 is a point light
};

struct Sky {
    Color zenith = rgb(0x3F74C4);
    Color horizon = rgb(0xB9D3EA);
    Color ground = rgb(0x6B6452);  ///< below the horizon
    bool gradient = true;          ///< false: plain `horizon` colour
    float sunSize = 1;             ///< sun disc scale, 0 = none
    float cloudCover = 0.35f;      ///< 0 none .. 1 overcast
};

struct Fog {
    bool enabled = false;
    Color color = rgb(0xB9D3EA);
    float density = 0.002f;        ///< exponential-squared, 1/m
};

/// A world-space polyline drawn as a camera-facing ribbon (tracers, trails, laser beams).
struct Line {
    std::uint32_t firstPoint = 0, pointCount = 0;  ///< range in RenderScene::linePoints
    float width = 0.01f;           ///< metres
    Color colorStart{1, 1, 1, 1};  ///< at the first point
    Color colorEnd{1, 1, 1, 1};    ///< at the last point
    bool additive = false;
};

class RenderScene {
public:
    RenderScene();

    /// Adds an instance; the id stays valid until removeInstance.
    InstanceId addInstance(const MeshInstance& instance);
    /// The instance, or null for a removed or unknown id.
    MeshInstance* instance(InstanceId id);
    const MeshInstance* instance(InstanceId id) const;
    void removeInstance(InstanceId id);
    void clearInstances();
    std::size_t instanceCount() const { return liveCount_; }

    /// Visits every live instance: f(const MeshInstance&).
    template <class F>
    void forEachInstance(F&& f) const {
        for (const Slot& s : slots_)
            if (s.live) f(s.instance);
    }
    /// Same, with each instance's id: f(InstanceId, const MeshInstance&).
    template <class F>
    void forEachInstanceWithId(F&& f) const {
        for (std::uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live) f(InstanceId{i, slots_[i].generation}, slots_[i].instance);
    }

    /// Adds a polyline of at least two points (fewer are ignored).
    void addLine(std::span<const Vec3> points, float width, Color start, Color end, bool additive = false);
    void clearLines();

    DirectionalLight light;
    std::vector<LocalLight> localLights;
    Sky sky;
    Color ambientSky = rgb(0x8FA5BF);     ///< ambient from above
    Color ambientGround = rgb(0x6A6250);  ///< ambient from below
    float ambientIntensity = 0.55f;
    Fog fog;
    std::vector<Line> lines;
    std::vector<Vec3> linePoints;
    ParticleSystem particles;
    DecalPool decals;

private:
    struct Slot {
        MeshInstance instance;
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t liveCount_ = 0;
};

}  // namespace tarvex::render
