/*
 * Stores marks in a vector that grows to its capacity and then serves as a ring, with next_ naming
 * the slot to overwrite.
 */
#include "platform/render/decal_pool.h"

#include <algorithm>

namespace tarvex::render {

// A capacity of at least 1 keeps the modulo in add() valid.
DecalPool::DecalPool(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) { decals_.reserve(capacity_); }

std::size_t DecalPool::add(Vec3 position, Vec3 normal, float size, float rollDegrees, MaterialHandle material, float lift) {
    Vec3 n = normalize(normal);
    if (length(n) == 0) n = {0, 0, -1};
    Decal d;
    d.position = position;
    d.normal = n;
    d.size = size;
    d.rollDegrees = rollDegrees;
    d.material = material;
    // The quad's front (-z) must face along the normal: its +z goes into the surface.
    const Quat r = Quat::lookRotation(-n, std::abs(n.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0}) *
                   Quat::angleAxis(rollDegrees, {0, 0, 1});
    d.world = trs(position + n * lift, r, {size, size, 1});
    std::size_t slot;
    if (decals_.size() < capacity_) {
        decals_.push_back(d);
        slot = decals_.size() - 1;
    } else {
        // With capacity 3, the fourth mark takes slot 0 and the fifth slot 1; a hidden mark still
        // waits its turn.
        slot = next_;
        decals_[slot] = d;
        next_ = (next_ + 1) % capacity_;
    }
    return slot;
}

void DecalPool::hide(std::size_t slot) {
    if (slot < decals_.size()) decals_[slot].visible = false;
}

void DecalPool::clear() {
    decals_.clear();
    // A refilled pool has its oldest mark in slot 0 again.
    next_ = 0;
}

}  // namespace tarvex::render
