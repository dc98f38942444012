#pragma once
// A sky and light switch's own saved state (not part of the save graph).
#include <string_view>

namespace tarvex {

struct SkyLightSave {
    static constexpr std::string_view kClassName = "Tarvex.SkyLightSave";

    bool modeA = true;

    template <class V>
    static void describe(V& v) {
        v.field("modeA", &SkyLightSave::modeA);
    }
    bool operator==(const SkyLightSave&) const = default;
};

}  // namespace tarvex
