#include "career/wind_flag.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "career/drill_script.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/graphics/mesh_renderer.h"

namespace tarvex {

TARVEX_COMPONENT(WindFlag);

namespace {
constexpr float kCalmDroopDeg = 80;  // a calm cloth hangs this far below the horizontal
constexpr float kWaveLength = 0.9f;  // radians of wave phase per strip
}  // namespace

void WindFlag::describe(ClassInfo<WindFlag>& c) {
    c.field("drill", &WindFlag::drill).field("useWind", &WindFlag::useWind).field("windVel", &WindFlag::windVel)
        .field("windDir", &WindFlag::windDir).field("segments", &WindFlag::segments)
        .field("clothSize", &WindFlag::clothSize).field("color", &WindFlag::color)
        .field("fullWind", &WindFlag::fullWind);
}

void WindFlag::awake() {
    const int n = std::clamp(segments, 1, 32);
    const float length = std::max(clothSize.x, 0.05f) / static_cast<float>(n);
    const float height = std::max(clothSize.y, 0.05f);
    World& w = world();
    GameObject* hoist = w.createObject("Cloth", &transform());
    cloth_ = &hoist->transform();
    joints_.clear();
    joints_.reserve(static_cast<size_t>(n));
    Transform* parent = &hoist->transform();
    for (int i = 0; i < n; ++i) {
        GameObject* joint = w.createObject("Strip" + std::to_string(i), parent);
        joint->transform().localPosition = {i == 0 ? 0 : length, 0, 0};
        GameObject* panel = w.createObject("Panel", &joint->transform());
        panel->transform().localPosition = {length / 2, -height / 2, 0};
        auto* r = panel->addComponent<MeshRenderer>();
        r->mesh = "box";
        r->color = color;
        r->size = {length * 1.02f, height, 0.01f};  // a hair longer: no gaps between strips as they bend
        joints_.emplace_back(&joint->transform());
        parent = &joint->transform();
    }
    update();
}

float WindFlag::shownWind(Vec3& direction) const {
    const DrillScript* d = drill.get();
    const bool on = d ? d->useWind : useWind;
    const float speed = d ? d->windVel : windVel;
    Vec3 dir = d ? d->windDir : windDir;
    dir.y = 0;
    const float len = dir.length();
    if (!on || !std::isfinite(speed) || speed <= 0 || !(len > 1e-6f)) {
        direction = {};
        return 0;
    }
    direction = dir / len;
    return speed;
}

void WindFlag::update() {
    Transform* hoist = cloth_.get();
    if (!hoist) return;
    Vec3 downwind;
    const float speed = shownWind(downwind);
    const float full = fullWind > 0 ? fullWind : 1;
    const float s = std::clamp(speed / full, 0.0f, 1.0f);
    // the cloth's length runs along its local +x: yaw that onto the downwind direction, then let it
    // droop about its own z by what the wind does not hold up
    const float yawDeg = speed > 0 ? std::atan2(-downwind.z, downwind.x) * 57.2957795f : 0;
    const float droop = kCalmDroopDeg * (1 - s) * (1 - s);
    hoist->setRotation(Quat::angleAxis(yawDeg, Vec3::up()) * Quat::angleAxis(-droop, Vec3::forward()));
    // the wave runs from hoist to fly, faster and wider in a stronger wind; a calm cloth barely stirs
    phase_ = std::fmod(phase_ + (2 + 10 * s) * deltaTime(), 6.2831853f);
    const float amplitude = speed > 0 ? 3 + 12 * s : 1;
    for (size_t i = 0; i < joints_.size(); ++i) {
        Transform* j = joints_[i].get();
        if (!j) continue;
        const float a = amplitude * std::sin(phase_ - kWaveLength * static_cast<float>(i));
        j->localRotation = Quat::angleAxis(a, Vec3::up());
    }
}

}  // namespace tarvex
