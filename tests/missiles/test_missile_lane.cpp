// The missile lane of the range, played headless at 60 frames per second: take the rocket launcher
// from its rack, start the drill, turn the view on each aircraft until the launcher locks it, fire
// and reload. Three rockets bring the three aircraft down and the drill rates 5. The lead is
// measured per physics step while the aircraft move per frame, so the lead jitters; the rockets
// must hit anyway.
#include <gtest/gtest.h>

#include <string>

#include "career/drill_script.h"
#include "career/game_progress.h"
#include "missiles/missile.h"
#include "missiles/missile_launcher.h"
#include "platform/core/game_object.h"
#include "platform/core/input_script.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "player/input_android.h"
#include "player/player_fps.h"
#include "shell/main_control.h"
#include "targets/target_count.h"
#include "targets/target_hit.h"
#include "text/settings_control.h"
#include "weapons/weapon_control.h"
#include "weapons/weapon_fps.h"

using namespace tarvex;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Range {
    World w;
    std::vector<std::string> log;

    Range() {
        MainControl::ResetStatics();
        InputAndroid::resetAll();
        SettingsControl::android = false;
        Random::seed(5);
        Log::setSink([this](Log::Level, std::string_view line) { log.emplace_back(line); });
    }
    ~Range() { Log::setSink({}); }
    void frames(int n) { w.runFrames(n, kFrame); }
    /// Runs frames until `done` holds, at most `seconds`; true when it held.
    template <class Done>
    bool until(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void tap(const std::string& key) {
        const long long f = w.time().frameCount() + 1;
        w.setInputScript(InputScript::parse("f" + std::to_string(f) + " tap " + key + "\n").value());
    }
    GameObject* lane(const std::string& path) const {
        GameObject* l = w.find("Range/World0/MissileLane");
        Transform* t = l ? l->transform().find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    WeaponFPS* held() const {
        return WeaponControl::current ? WeaponControl::current->currentWeapon.get() : nullptr;
    }
    MissileLauncher* launcher() const { return held() ? held()->missileLauncher.get() : nullptr; }
};

}  // namespace

TEST(MissileLane, LockingAndFiringAtEachAircraftAtSixtyFramesPerSecondRatesFive) {
    Range r;
    ASSERT_TRUE(r.w.loadSceneNow("scenes/range.json"));
    r.frames(30);
    ASSERT_NE(PlayerFPS::selectedPlayer, nullptr);

    // the rack hands over the rocket launcher
    GameObject* pad = r.lane("LauncherRack/Pad");
    ASSERT_NE(pad, nullptr);
    PlayerFPS::SetPosition(pad, false);
    ASSERT_TRUE(r.until([&] { return r.held() && r.held()->invIndex == 107; }, 3));
    ASSERT_NE(r.launcher(), nullptr);

    // the booth's start pad starts the drill
    auto* drill = r.lane("Drill")->getComponent<DrillScript>();
    ASSERT_NE(drill, nullptr);
    PlayerFPS::SetPosition(r.lane("StartPad"), false);
    ASSERT_TRUE(r.until([&] { return drill->isShooting; }, 30));
    auto* counter = r.lane("MissileLaneCounter")->getComponent<TargetCount>();
    ASSERT_EQ(TargetCount::currentTargetCount, counter);

    std::vector<std::pair<GameObject*, float>> downed;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* mig = r.lane("MissileLaneCounter/Mig" + std::to_string(i));
        ASSERT_NE(mig, nullptr);
        ASSERT_TRUE(r.until([&] { return r.launcher() && r.launcher()->currentMissile; }, 5));
        Missile* rocket = r.launcher()->currentMissile.get();
        // turn the view on the aircraft until the scan locks it
        bool locked = r.until([&] {
            if (rocket->target.get() == &mig->transform()) return true;
            if (!PlayerFPS::IsLooking()) PlayerFPS::LookTo(mig, 1);
            return false;
        }, 10);
        ASSERT_TRUE(locked);
        Ref<Missile> flying = rocket;
        r.tap("Mouse0");
        r.frames(2);
        ASSERT_TRUE(flying && flying->rocketIsOn);
        ASSERT_TRUE(r.until([&] { return !flying; }, 12));  // destroyed after its blast
        EXPECT_FALSE(mig->activeSelf());
        downed.emplace_back(mig, mig->transform().position().y);
        EXPECT_TRUE(mig->getComponent<TargetHit>()->isExploded);
        if (i < 3) {
            r.frames(30);
            if (!r.launcher()->currentMissile) r.tap("R");
        }
    }
    EXPECT_EQ(counter->shotsFired, 3);
    EXPECT_EQ(counter->hitsBooked(), 3);
    EXPECT_EQ(counter->missesBooked(), 0);
    ASSERT_TRUE(r.until([&] { return !drill->isRunning; }, 20));
    EXPECT_FLOAT_EQ(drill->score, 5);
    ASSERT_NE(GameProgress::current, nullptr);
    EXPECT_FLOAT_EQ(GameProgress::current->gameProgressData.worldLevelScore.at(5, 1, 0), 5);  // in the career
    // each shot-down aircraft now hangs below its wreck, which has fallen from the sky
    for (auto& [mig, height] : downed) {
        SCOPED_TRACE(mig->name);
        Transform* wreck = mig->transform().parent();
        ASSERT_NE(wreck, nullptr);
        EXPECT_EQ(wreck->gameObject().name, "Wreck");
        EXPECT_TRUE(wreck->gameObject().activeInHierarchy());
        EXPECT_LT(wreck->position().y, height - 20);
    }
}
