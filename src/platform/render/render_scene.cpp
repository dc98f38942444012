/*
 * Keeps mesh instances in reusable slots and polylines in one shared point array. An id pairs a
 * slot index with the slot's generation, and each lookup compares both, so an id kept after
 * removal finds nothing even when its slot is taken again.
 */
#include "platform/render/render_scene.h"

namespace tarvex::render {

RenderScene::RenderScene() : particles(4096), decals(200) {}

InstanceId RenderScene::addInstance(const MeshInstance& inst) {
    std::uint32_t index;
    if (!free_.empty()) {
        // The slot freed last is reused first, with the generation that removal already advanced.
        index = free_.back();
        free_.pop_back();
    } else {
        slots_.push_back({});
        index = std::uint32_t(slots_.size() - 1);
    }
    Slot& s = slots_[index];
    s.instance = inst;
    s.live = true;
    ++liveCount_;
    return {index, s.generation};
}

MeshInstance* RenderScene::instance(InstanceId id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.live && s.generation == id.generation ? &s.instance : nullptr;
}

const MeshInstance* RenderScene::instance(InstanceId id) const {
    return const_cast<RenderScene*>(this)->instance(id);
}

void RenderScene::removeInstance(InstanceId id) {
    if (!instance(id)) return;
    Slot& s = slots_[id.index];
    s.live = false;
    ++s.generation;
    // Generation 0 marks an invalid id, so a counter that wraps skips it.
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
    --liveCount_;
}

void RenderScene::clearInstances() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live) removeInstance({i, slots_[i].generation});
}

void RenderScene::addLine(std::span<const Vec3> points, float width, Color start, Color end, bool additive) {
    if (points.size() < 2) return;
    Line l;
    // Taken before the points are appended: with 5 points stored, a new line starts at 5.
    l.firstPoint = std::uint32_t(linePoints.size());
    l.pointCount = std::uint32_t(points.size());
    l.width = width;
    l.colorStart = start;
    l.colorEnd = end;
    l.additive = additive;
    linePoints.insert(linePoints.end(), points.begin(), points.end());
    lines.push_back(l);
}

// Both go together, since lines refer to points by index.
void RenderScene::clearLines() {
    lines.clear();
    linePoints.clear();
}

}  // namespace tarvex::render
