// The career's range scenes against the drill table kept as test data (tests/data/career/worlds.json):
// every (world, level) once, as registry level and enter point l, its drill addressed to it, its
// start messages by id (each resolving in the three languages), its ammunition, money and wind,
// the chain to the next level or the level screen, carriers with their keys off, and complete
// body-reset lists; then the level screen's panels and slots, and the rating that opens a world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ballistics/bullet.h"
#include "ballistics/hit_snd_old.h"
#include "career/drill_script.h"
#include "career/game_progress.h"
#include "career/lev_current.h"
#include "career/lev_slot.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "scripting/scene_load.h"
#include "shell/level_control.h"
#include "shell/level_navigation.h"
#include "player/player_fps.h"
#include "shell/main_control.h"
#include "platform/physics/scene/rigidbody.h"
#include "platform/ui/canvas.h"
#include "targets/reset_rb.h"
#include "targets/target_carrier.h"
#include "targets/target_count.h"
#include "targets/target_hit.h"
#include "targets/target_plate.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"
#include "text/string_data_base.h"
#include "world_run.h"

using namespace tarvex;
using nlohmann::json;
using test::LevelRun;
using test::SceneRun;

namespace {

json table() {
    std::ifstream in(std::string(TARVEX_TESTDATA_DIR) + "/career/worlds.json");
    return json::parse(in);
}

std::vector<std::string> startMessages(const json& level) {
    std::vector<std::string> m{"+01" + std::to_string(level[0].get<int>())};
    for (int id : level[1]) m.push_back("+01" + std::to_string(id));
    m.push_back("+01101");
    return m;
}

void expectId(int id) {
    for (int lang = 0; lang < 3; ++lang) {
        EXPECT_TRUE(StringDataBase::Table().has(id, lang)) << "string " << id << " in language " << lang;
        EXPECT_FALSE(StringDataBase::Table().get(id, lang).empty()) << "string " << id << " in language " << lang;
    }
}

}  // namespace

TEST(WorldScenes, EveryDrillOfTheTableIsItsLevelOfItsScene) {
    const json t = table();
    for (const json& wd : t["worlds"]) {
        const int world = wd["world"];
        SCOPED_TRACE("world " + std::to_string(world));
        SceneRun run;
        ASSERT_TRUE(run.w.loadSceneNow(wd["scene"].get<std::string>()));
        run.w.runFrames(5, 1.0f / 60);
        EXPECT_TRUE(run.errors.empty()) << run.errors.front();
        LevelControl* registry = LevelControl::current;
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(registry->levelIndex, 0);  // the scene opens on its lobby
        const json& levels = wd["levels"];
        const int count = static_cast<int>(levels.size());
        ASSERT_EQ(static_cast<int>(registry->levels.size()), count + 1);
        ASSERT_EQ(static_cast<int>(registry->enterPoints.size()), count + 1);
        for (int l = 1; l <= count; ++l) {
            SCOPED_TRACE("level " + std::to_string(l));
            const json& row = levels[static_cast<size_t>(l - 1)];
            const std::string kind = row[2];
            LevelNavigation* nav = registry->levels[static_cast<size_t>(l)].get();
            ASSERT_NE(nav, nullptr);
            EXPECT_EQ(nav->levelIndex, l);
            EXPECT_EQ(nav->worldIndex, 0);
            EXPECT_FALSE(nav->gameObject().activeSelf());  // only an opened level runs its drill
            GameObject* enter = registry->enterPoints[static_cast<size_t>(l)].get();
            ASSERT_NE(enter, nullptr);
            // the enter point stands in the level's own booth (the missile lane's root is the world origin)
            if (kind != "M") {
                EXPECT_NEAR(enter->transform().position().x, nav->transform().position().x, 0.01f);
            }

            std::vector<DrillScript*> drills = nav->gameObject().getComponentsInChildren<DrillScript>(true);
            ASSERT_EQ(drills.size(), 1u);
            const DrillScript& d = *drills[0];
            EXPECT_EQ(d.world, world);
            EXPECT_EQ(d.level, l);
            EXPECT_TRUE(d.runOnEnable);
            EXPECT_TRUE(d.callResults);
            EXPECT_EQ(d.minAmmo, row[3].get<int>());
            EXPECT_EQ(d.moneyArray, (kind == "M" ? t["missileMoney"] : wd["money"]).get<std::vector<int>>());
            EXPECT_EQ(d.byStringDataBase, 1);
            EXPECT_EQ(d.startMsgs, startMessages(row));
            EXPECT_EQ(d.finalMsgs, std::vector<std::string>{"+01100"});
            expectId(row[0]);
            for (int id : row[1]) expectId(id);
            if (l < count) {
                EXPECT_TRUE(d.goToIndex);
                EXPECT_EQ(d.nextWorld, -1);
                EXPECT_EQ(d.nextLevel, l + 1);
                EXPECT_EQ(d.nextEnterPoint, l + 1);
            } else {
                EXPECT_FALSE(d.goToIndex);
                EXPECT_TRUE(d.openLevelScreen);
            }
            if (row.size() > 4) {
                const json& dir = t["winds"][row[4].get<std::string>()];
                EXPECT_TRUE(d.useWind);
                EXPECT_GT(d.windVel, 0);
                EXPECT_EQ(d.windDir.x, dir[0].get<float>());
                EXPECT_EQ(d.windDir.z, dir[2].get<float>());
            } else {
                EXPECT_FALSE(d.useWind);
            }
            EXPECT_NE(d.targetCount.get(), nullptr);
            if (d.useTargetHit) {
                EXPECT_FALSE(d.targetHits.empty());
                for (const auto& z : d.targetHits) EXPECT_NE(z.get(), nullptr);
            }
            for (TargetCarrier* c : nav->gameObject().getComponentsInChildren<TargetCarrier>(true)) {
                EXPECT_FALSE(c->allowKey);  // Minus and Equal must not move a drill's target
                EXPECT_TRUE(d.useTargetCarrier);
                EXPECT_EQ(d.targetCarrier.get(), c);
                EXPECT_EQ(d.resultsCarrierIndex, 0);
            }
            for (ResetRb* r : nav->gameObject().getComponentsInChildren<ResetRb>(true)) {
                EXPECT_FALSE(r->rb.empty());
                EXPECT_EQ(r->rb.size(), r->initPos.size());
                EXPECT_EQ(r->rb.size(), r->initRot.size());
                for (const auto& b : r->rb) EXPECT_NE(b.get(), nullptr);
            }
        }
    }
}

TEST(WorldScenes, TheLevelScreenHoldsEveryWorldAndOpensItsLevels) {
    const json t = table();
    SceneRun run;
    ASSERT_TRUE(run.w.loadSceneNow(t["worlds"][0]["scene"].get<std::string>()));
    run.w.runFrames(5, 1.0f / 60);
    GameProgress* gp = GameProgress::current;
    ASSERT_NE(gp, nullptr);
    ASSERT_NE(gp->levelCanvas.get(), nullptr);
    ASSERT_GE(gp->lev_Currents.size(), 5u);
    std::vector<Lev_Slot*> slots = gp->levelCanvas->gameObject().getComponentsInChildren<Lev_Slot>(true);
    for (size_t i = 0; i < 5; ++i) {
        const json& wd = t["worlds"][i];
        const json& panel = t["panels"][i];
        const int world = wd["world"];
        SCOPED_TRACE("world " + std::to_string(world));
        Lev_Current* p = gp->lev_Currents[i].get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->world, world);
        EXPECT_EQ(p->fromLevel, 1);
        EXPECT_EQ(p->toLevel, static_cast<int>(wd["levels"].size()));  // not 99: the world rating is over its levels
        EXPECT_EQ(p->requiredWorlds, panel["required"].get<std::vector<int>>());
        EXPECT_EQ(p->requiredRatings, panel["ratings"].get<std::vector<float>>());
        int found = 0;
        for (Lev_Slot* s : slots) {
            if (s->world != world) continue;
            ++found;
            const json& row = wd["levels"][static_cast<size_t>(s->level - 1)];
            EXPECT_EQ(s->minAmmo, row[3].get<int>()) << "level " << s->level;
            SceneLoad* load = s->sceneObj.get();
            ASSERT_NE(load, nullptr);
            EXPECT_EQ(run.w.scenePath(load->sceneIndex), wd["scene"].get<std::string>());  // the build index of its scene
            EXPECT_EQ(load->worldIndex, 0);
            EXPECT_EQ(load->levelIndex, s->level);
            EXPECT_EQ(load->enterIndex, s->level);
        }
        EXPECT_EQ(found, static_cast<int>(wd["levels"].size()));
    }

    // a world never rated opens when the world before it reaches its rating: 1.0 does, 0.99 does not
    Lev_Current* second = gp->lev_Currents[1].get();
    float& before = gp->gameProgressData.worldLevelScore.at(1, 0, 0);
    before = 0.99f;
    EXPECT_EQ(second->checkConditions(), -1);
    before = 1.0f;
    EXPECT_EQ(second->checkConditions(), 0);
    Lev_Current* fourth = gp->lev_Currents[3].get();
    gp->gameProgressData.worldLevelScore.at(3, 0, 0) = 1.49f;
    EXPECT_EQ(fourth->checkConditions(), -1);
    gp->gameProgressData.worldLevelScore.at(3, 0, 0) = 1.5f;
    EXPECT_EQ(fourth->checkConditions(), 0);
}

namespace {

float tilt(const TargetPlate& p) {
    const Vec3 up = p.transform().up();
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

// Every plate of every drill as it stands once the drill runs: knock-down plates stay up on their
// own, pop-ups come up from their pits (upright) and go down again, and the bottle stays on its
// barrel until it is knocked off, which ends its drill.
TEST(WorldScenes, PlatesStandPopUpsRiseAndTheBottleWaitsOnItsBarrel) {
    const json t = table();
    const char* roots[] = {"Indoor", "Plates", "Targets", "Outdoor", "Desert"};
    for (const json& wd : t["worlds"]) {
        const int world = wd["world"];
        const int count = static_cast<int>(wd["levels"].size());
        LevelRun run;
        ASSERT_TRUE(run.open(wd["scene"].get<std::string>(), roots[world - 1])) << "world " << world;
        for (int l = 1; l <= count; ++l) {
            const std::string kind = wd["levels"][static_cast<size_t>(l - 1)][2];
            if (kind == "M") continue;
            SCOPED_TRACE("level " + std::to_string(world) + "-" + std::to_string(l));
            DrillScript* drill = run.level(l);
            ASSERT_NE(drill, nullptr);
            GameObject& lane = drill->targetCount->gameObject();
            std::vector<TargetPlate*> plates = lane.getComponentsInChildren<TargetPlate>(true);
            std::vector<bool> seenUp(plates.size(), false);
            float worstStanding = 0;
            for (int f = 0; f < 8 * 60; ++f) {
                run.w.runFrames(1, 1.0f / 60);
                for (size_t i = 0; i < plates.size(); ++i) {
                    const TargetPlate& p = *plates[i];
                    // knock-down plates (a dueling tree's paddles rest on their sides)
                    if (!p.randomEnable && !p.autoReset && !p.springOnHit) worstStanding = std::max(worstStanding, tilt(p));
                    if (p.randomEnable && p.isActive && p.isReady && tilt(p) < 12) seenUp[i] = true;
                }
            }
            // they rest still on their hinges' 5 degree stop: more is a plate pushed or falling
            EXPECT_LT(worstStanding, 6) << "a knock-down plate moved on its own";
            size_t popUps = 0, risen = 0;
            for (size_t i = 0; i < plates.size(); ++i)
                if (plates[i]->randomEnable) {
                    ++popUps;
                    if (seenUp[i]) ++risen;
                }
            // one at a time, every 3 s or so: in 8 s at least two pop-ups of a group have been up
            if (popUps > 0) {
                EXPECT_GE(risen, std::min<size_t>(popUps, 2));
            }
            if (kind == "O") {
                GameObject* bottle = lane.transform().find("BottleBarrel/Bottle") ?
                    &lane.transform().find("BottleBarrel/Bottle")->gameObject() : nullptr;
                ASSERT_NE(bottle, nullptr);
                EXPECT_GT(bottle->transform().position().y, 1.0f);  // still on the barrel
                EXPECT_TRUE(drill->isShooting);
                // knocked off: it lands on the spot around the barrel and the drill ends
                bottle->getComponent<Rigidbody>()->setVelocity({2.5f, 1.0f, 0});
                for (int f = 0; f < 8 * 60 && drill->isShooting; ++f) run.w.runFrames(1, 1.0f / 60);
                EXPECT_FALSE(drill->isShooting);
            }
        }
    }
}

namespace {

struct Crossing {
    float x = 0, speed = 0;
    bool reached = false;
};

// A template projectile fired level along +z from 100 m up (clear of everything) under the given
// arsenal wind, sampled where it crosses `range`.
Crossing fly(const std::string& calibre, float range, bool wind, float windVel, Vec3 windDir) {
    World w;
    WeaponControl* wc = w.createObject("Arsenal")->addComponent<WeaponControl>();
    wc->useWind = wind;
    wc->windVel = windVel;
    wc->windDir = windDir;
    WeaponControl::current = wc;
    const Vec3 origin{0, 100, 0};
    GameObject* g = w.instantiate(Template::load("projectiles/" + calibre), origin, Quat{});
    Bullet* b = g ? g->getComponent<Bullet>() : nullptr;
    Crossing out;
    if (b) {
        b->variation = 0;  // the lot's spread of muzzle speeds is not what is measured here
        b->lifeSpam = 0;
        Ref<GameObject> alive = g;
        Vec3 last = origin;
        float lastV = b->startVel;
        for (int f = 0; f < 300 && alive; ++f) {
            w.runFrames(1, 0.02f);
            if (!alive) break;
            const Vec3 p = b->transform().position();
            const float v = b->flightVelocity().length();
            if (p.z - origin.z >= range) {
                const float k = (range - (last.z - origin.z)) / (p.z - last.z);
                out = {last.x + k * (p.x - last.x) - origin.x, lastV + k * (v - lastV), true};
                break;
            }
            last = p, lastV = v;
        }
    }
    WeaponControl::current = nullptr;
    return out;
}

}  // namespace

// Each named wind of the desert drills drifts a .308 downwind across the lane by the figure of its
// distance: 0.5 m at 400 m, 0.6 m at 500 m (NW and SW blow towards +x, east; SE towards -x).
TEST(WorldScenes, NamedWindsDriftTheRifleBulletByTheirFigure) {
    const json t = table();
    const json& desert = t["worlds"][4];
    struct Windy {
        int level;
        float range, drift;
    };
    struct WindSet {
        bool use = false;
        float vel = 0;
        Vec3 dir;
    };
    std::vector<std::pair<Windy, WindSet>> drills;
    {
        SceneRun run;
        ASSERT_TRUE(run.w.loadSceneNow(desert["scene"].get<std::string>()));
        run.w.runFrames(5, 1.0f / 60);
        for (const Windy& c : {Windy{2, 400, 0.5f}, Windy{4, 500, 0.6f}, Windy{7, 500, 0.6f}, Windy{11, 500, 0.6f}}) {
            LevelNavigation* nav = LevelControl::current->levels[static_cast<size_t>(c.level)].get();
            DrillScript* d = nav->gameObject().getComponentsInChildren<DrillScript>(true).at(0);
            drills.push_back({c, WindSet{d->useWind, d->windVel, d->windDir}});
        }
    }
    for (auto& [c, d] : drills) {
        SCOPED_TRACE("level 5-" + std::to_string(c.level));
        const std::string name = desert["levels"][static_cast<size_t>(c.level - 1)][4];
        const float side = t["winds"][name][0].get<float>();  // +1 the wind blows east
        const Crossing calm = fly("bullet_308", c.range, false, 0, {});
        const Crossing windy = fly("bullet_308", c.range, d.use, d.vel, d.dir);
        ASSERT_TRUE(calm.reached && windy.reached);
        EXPECT_NEAR((windy.x - calm.x) * side, c.drift, 0.03f) << "wind " << name << " at " << d.vel << " m/s";
    }
}

// The gas bottles explode on the energy of the strike: at 150 m (1,000 J) the rifle calibres do and
// the pistol does not; at 300 m (1,800 J) only the .308.
TEST(WorldScenes, GasBottlesExplodeOnlyForTheCalibresThatCarryTheEnergy) {
    const json t = table();
    float joules6 = 0, joules7 = 0;
    {
        SceneRun run;
        ASSERT_TRUE(run.w.loadSceneNow(t["worlds"][3]["scene"].get<std::string>()));
        run.w.runFrames(5, 1.0f / 60);
        auto threshold = [](int l) {
            LevelNavigation* nav = LevelControl::current->levels[static_cast<size_t>(l)].get();
            std::vector<HitSndOld*> h = nav->gameObject().getComponentsInChildren<HitSndOld>(true);
            return h.size() == 1 ? h[0]->joulesToActivate : -1.0f;
        };
        joules6 = threshold(6);
        joules7 = threshold(7);
    }
    EXPECT_EQ(joules6, 1000);
    EXPECT_EQ(joules7, 1800);
    struct Case {
        const char* calibre;
        float mass;  // kg, the template's
        bool at150, at300;
    };
    for (const Case& c : {Case{"bullet_308", 0.0097f, true, true}, Case{"bullet_556", 0.004f, true, false},
                          Case{"bullet_762x39", 0.0079f, true, false}, Case{"bullet_9mm", 0.008f, false, false}}) {
        SCOPED_TRACE(c.calibre);
        const Crossing near = fly(c.calibre, 150, false, 0, {});
        const Crossing far = fly(c.calibre, 300, false, 0, {});
        const float e150 = near.reached ? HitSndOld::energy(1, c.mass, near.speed) : 0;
        const float e300 = far.reached ? HitSndOld::energy(1, c.mass, far.speed) : 0;
        EXPECT_EQ(e150 >= joules6, c.at150) << e150 << " J at 150 m";
        EXPECT_EQ(e300 >= joules7, c.at300) << e300 << " J at 300 m";
    }
}
