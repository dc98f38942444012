// The lane flag: its cloth streams towards where the wind blows (the drill's wind when it has one),
// hangs down in a calm, and waves wider in a stronger wind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "career/drill_script.h"
#include "career/wind_flag.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

using namespace tarvex;

namespace {

constexpr float kDt = 1.0f / 60;

/// The fly end of the cloth's top edge, in world space: the far end of its last strip.
Vec3 flyEnd(GameObject& flag) {
    const WindFlag* f = flag.getComponent<WindFlag>();
    Transform* t = &flag.transform();
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (Transform* c : t->children())
            if (c->gameObject().name == "Cloth" || c->gameObject().name.starts_with("Strip")) {
                t = c;
                deeper = true;
                break;
            }
    }
    return t->transformPoint({f->clothSize.x / static_cast<float>(f->segments), 0, 0});
}

GameObject* makeFlag(World& w, Vec3 at, float speed, Vec3 dir) {
    GameObject* g = w.createObject("Flag");
    g->transform().setPosition(at);
    auto* f = g->addComponent<WindFlag>();
    f->useWind = true;
    f->windVel = speed;
    f->windDir = dir;
    return g;
}

/// Horizontal unit direction from the hoist to the fly end, and how far below the hoist it hangs.
Vec3 streamDirection(GameObject& flag, float* drop = nullptr) {
    Vec3 d = flyEnd(flag) - flag.transform().position();
    if (drop) *drop = -d.y;
    d.y = 0;
    return d.normalized();
}

}  // namespace

TEST(WindFlag, StreamsDownwindForTheNamedWinds) {
    // windDir is where the wind blows to: NW wind (1, 0, -1), SE (-1, 0, 1), SW (1, 0, 1)
    struct Case {
        const char* name;
        Vec3 dir;
    };
    for (const Case& c : {Case{"NW", {1, 0, -1}}, Case{"SE", {-1, 0, 1}}, Case{"SW", {1, 0, 1}},
                          Case{"from the south", {0, 0, 1}}}) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* flag = makeFlag(w, {30, 4, 150}, 7.3f, c.dir);
        const Vec3 want = Vec3{c.dir.x, 0, c.dir.z}.normalized();
        // across a few seconds of waving the cloth keeps pointing downwind
        for (int i = 0; i < 6; ++i) {
            w.runSeconds(0.37f, kDt);
            float drop = 0;
            const Vec3 got = streamDirection(*flag, &drop);
            EXPECT_GT(dot(got, want), 0.95f) << got.x << ", " << got.z;
            EXPECT_LT(drop, 0.5f);  // a strong wind holds it out
        }
    }
}

TEST(WindFlag, FollowsTheDrillsWindAndHangsInACalm) {
    World w;
    GameObject* lane = w.createObject("Lane");
    lane->setActive(false);  // the drill itself never runs here
    auto* drill = lane->addComponent<DrillScript>();
    drill->useWind = true;
    drill->windVel = 6;
    drill->windDir = {1, 0, -1};
    GameObject* flag = makeFlag(w, {0, 4, 30}, 0, {});
    flag->getComponent<WindFlag>()->drill = drill;
    w.runSeconds(1, kDt);
    EXPECT_GT(dot(streamDirection(*flag), Vec3{1, 0, -1}.normalized()), 0.95f);

    drill->windDir = {-1, 0, 1};  // the lane's wind changes: the flag turns with it
    w.runSeconds(0.1f, kDt);
    EXPECT_GT(dot(streamDirection(*flag), Vec3{-1, 0, 1}.normalized()), 0.95f);

    drill->useWind = false;  // calm: the cloth hangs nearly straight down the pole
    w.runSeconds(0.5f, kDt);
    float drop = 0;
    streamDirection(*flag, &drop);
    EXPECT_GT(drop, 0.9f);
}

TEST(WindFlag, WavesWiderInAStrongerWind) {
    // the fly end's sideways swing (across the wind) over two seconds
    auto swing = [](float speed) {
        World w;
        GameObject* flag = makeFlag(w, {}, speed, {0, 0, 1});
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 120; ++i) {
            w.step(kDt);
            const float x = flyEnd(*flag).x;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        return hi - lo;
    };
    const float light = swing(2), strong = swing(8);
    EXPECT_GT(light, 0.01f);  // it moves at all
    EXPECT_GT(strong, light * 1.5f);
}
