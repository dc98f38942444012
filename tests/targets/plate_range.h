#pragma once
// A headless plate range: the scoring lane of lane.h with level ground, plates from their templates
// placed down +z, real projectiles from their calibre templates, and the engine log collected.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "lane.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/scene/hinge_joint.h"
#include "targets/target_plate.h"

namespace tarvex::test {

/// Lines written to the engine log while it lives.
struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        Log::setSink([this](Log::Level, std::string_view l) { lines.emplace_back(l); });
    }
    ~LogLines() { Log::setSink(nullptr); }
    int count(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
};

struct PlateRange : Lane {
    PlateRange() : Lane("") {
        TargetPlate::lastResetPlate.reset();
        GameObject* ground = w.createObject("Ground");
        ground->transform().localPosition = {0, -0.5f, 100};
        ground->addComponent<BoxCollider>()->size = {40, 1, 260};
    }

    /// A target template placed at `distance` m down +z, `x` m to the side, below the counter.
    GameObject* place(const std::string& templ, float distance, float x = 0) {
        return w.instantiate(Template::load(templ), {x, 0, distance}, {}, &counter->transform());
    }

    /// A projectile of a calibre template fired from (x, 1, 0) at the world point `aim`, lifted
    /// for the drop of its flight (exponential drag, so v(s) = v0 - k·s).
    GameObject* fire(const std::string& calibre, Vec3 aim, Vec3 from = {0, 1, 0}) {
        Template t = Template::load(calibre);
        auto bullet = t.read<Bullet>();
        auto body = t.read<Rigidbody>();
        const float v0 = bullet ? bullet->startVel : 400, k = body ? body->drag : 0;
        const Vec3 d = aim - from;
        const float s = std::sqrt(d.x * d.x + d.z * d.z);
        const float ratio = k > 0 ? std::max(1 - k * s / v0, 0.05f) : 1;
        const float t_flight = k > 0 ? -std::log(ratio) / k : s / v0;
        const Vec3 lifted = aim + Vec3{0, 0.5f * 9.81f * t_flight * t_flight, 0};
        TargetCount::AddShot();
        return w.instantiate(t, from, Quat::lookRotation((lifted - from).normalized()));
    }

    static TargetPlate* plateOf(GameObject* root) { return root->getComponentInChildren<TargetPlate>(true); }
    static std::vector<TargetPlate*> platesOf(GameObject* root) {
        return root->getComponentsInChildren<TargetPlate>(true);
    }
    /// World centre of a plate's collider face.
    static Vec3 faceOf(const TargetPlate* p) {
        const auto* box = p->gameObject().getComponent<BoxCollider>();
        return p->transform().transformPoint(box ? box->center : Vec3{});
    }
    static float angleOf(const TargetPlate* p) {
        const HingeJoint* h = p->jointHinge.get();
        return h ? h->angle() : 0;
    }
};

}  // namespace tarvex::test
