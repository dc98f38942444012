#pragma once
// Saved state of a child transform: local position, rotation quaternion (x, y, z, w), scale.
#include <array>
#include <string_view>

namespace tarvex {

struct TransformData {
    static constexpr std::string_view kClassName = "Tarvex.TransformData";

    bool isActive = true;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{};
    std::array<float, 3> scale{};

    template <class V>
    static void describe(V& v) {
        v.field("isActive", &TransformData::isActive);
        v.field("position", &TransformData::position);
        v.field("rotation", &TransformData::rotation);
        v.field("scale", &TransformData::scale);
    }
    bool operator==(const TransformData&) const = default;
};

}  // namespace tarvex
