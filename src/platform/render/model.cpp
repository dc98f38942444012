/*
 * Keeps compound models as lists of parts and puts them into a scene: addModel makes one instance
 * per part, and placeModel later moves those instances, matching ids to parts by position, so the
 * part list must keep its order in between.
 */
#include "platform/render/model.h"

namespace tarvex::render {

ModelPart& Model::add(MeshHandle mesh, MaterialHandle material, const Mat4& local, bool castShadows) {
    parts.push_back({mesh, material, local, castShadows});
    // The reference lasts only until `parts` next grows, since the vector may move its storage.
    return parts.back();
}

void Model::append(const Model& other, const Mat4& transform) {
    for (const ModelPart& p : other.parts) parts.push_back({p.mesh, p.material, transform * p.local, p.castShadows});
}

std::vector<InstanceId> addModel(RenderScene& scene, const Model& model, const Mat4& world, std::uint32_t layerMask) {
    std::vector<InstanceId> ids;
    ids.reserve(model.parts.size());
    for (const ModelPart& p : model.parts) {
        MeshInstance inst;
        inst.mesh = p.mesh;
        inst.material = p.material;
        inst.world = world * p.local;
        inst.castShadows = p.castShadows;
        inst.layerMask = layerMask;
        ids.push_back(scene.addInstance(inst));
    }
    return ids;
}

void placeModel(RenderScene& scene, const Model& model, const std::vector<InstanceId>& ids, const Mat4& world) {
    // An id for which the scene returns null is skipped.
    for (std::size_t i = 0; i < ids.size() && i < model.parts.size(); ++i)
        if (MeshInstance* inst = scene.instance(ids[i])) inst->world = world * model.parts[i].local;
}

}  // namespace tarvex::render
