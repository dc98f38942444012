#pragma once
// Compound models: a list of (mesh, material, local transform) parts placed together.
#include <vector>

#include "platform/math/math.h"
#include "platform/render/render_handles.h"
#include "platform/render/render_scene.h"

namespace tarvex::render {

struct ModelPart {
    MeshHandle mesh;
    MaterialHandle material;
    Mat4 local;                 ///< part → model space
    bool castShadows = true;
};

struct Model {
    std::vector<ModelPart> parts;
    /// Appends a part; returns it for chaining tweaks.
    ModelPart& add(MeshHandle mesh, MaterialHandle material, const Mat4& local, bool castShadows = true);
    /// Appends every part of `other` moved by `transform`.
    void append(const Model& other, const Mat4& transform);
};

/// Adds one instance per part at world × local; ids come back in part order.
std::vector<InstanceId> addModel(RenderScene& scene, const Model& model, const Mat4& world, std::uint32_t layerMask = 1);
/// Moves the instances of a model added by addModel to a new world transform.
void placeModel(RenderScene& scene, const Model& model, const std::vector<InstanceId>& ids, const Mat4& world);

}  // namespace tarvex::render
