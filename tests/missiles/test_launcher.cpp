// The missile launcher: its two queues, the order of its inputs, the laser wait, the homing scan,
// automatic launches, reloads and the display.
#include "missile_world.h"
#include "platform/core/game_object.h"
#include "platform/core/input_script.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace tarvex;
using namespace tarvex::test;
using Mode = Missile::MissileMode;

namespace {

/// A launcher with `n` missiles in slots, a designator at (0, 20, 0) looking down +z.
struct Rack {
    MissileWorld t;
    MissileLauncher* l = nullptr;
    GameObject* eye = nullptr;
    // Raw pointers in creation order, so ms[0] is the missile in Slot0. A test that lets a missile
    // be destroyed must not read its entry afterwards.
    std::vector<Missile*> ms;

    // The launcher stays inactive until setLauncher has run, so its settings are in place when it
    // is first activated. The missiles come after that, each under its own slot, and the
    // constructor ends with one frame run so that a test starts from a settled rack.
    Rack(int n, Mode mode, const std::function<void(MissileLauncher&)>& setLauncher = {},
         const std::function<void(Missile&)>& setMissile = {}) {
        eye = t.w.createObject("Eye");
        eye->transform().setPosition({0, 20, 0});
        GameObject* g = t.w.createObject("Launcher");
        g->transform().setPosition({0, 19, 0});
        g->setActive(false);
        l = g->addComponent<MissileLauncher>();
        l->targetDesignator = &eye->transform();
        if (setLauncher) setLauncher(*l);
        g->setActive(true);
        for (int i = 0; i < n; ++i) {
            GameObject* slot = t.w.createObject("Slot" + std::to_string(i), &g->transform());
            // Slots stand 0.3 m apart sideways, and a missile's capsule has a radius of 0.05 m, so
            // neighbours do not overlap.
            slot->transform().localPosition = {0.3f * static_cast<float>(i), 0, 0};
            ms.push_back(t.missile(slot->transform().position(), Vec3::forward(),
                                   [&](Missile& m) {
                                       // The slot is what a reloaded missile goes back to; the
                                       // automatic reload test checks for it by the name Slot0.
                                       m.laucherSlot = &slot->transform();
                                       m.mode = mode;
                                       m.launchSpeed = 40;
                                       m.proximityFuze = 0;
                                       // Runs after the rack's own values, so a test can override
                                       // any of them.
                                       if (setMissile) setMissile(m);
                                   },
                                   &slot->transform()));
            ms.back()->gameObject().name = "M" + std::to_string(i);
        }
        t.steps(1);
    }
    /// Input lines "fN verb key", N counted from the next frame (1).
    void input(const std::string& lines) {
        // Shifts each line's frame number by the current frame count: at count 4, "f3 tap Mouse0"
        // becomes "f7 tap Mouse0". A test can therefore call this again after some steps and count
        // from 1 once more. Each line needs a number after its first letter and then a space; a
        // blank line between others would make substr throw.
        std::string out;
        const long long base = t.w.time().frameCount();
        size_t pos = 0;
        while (pos < lines.size()) {
            size_t end = lines.find('\n', pos);
            // The last line may lack a newline; pos then ends up past the size and the loop stops.
            if (end == std::string::npos) end = lines.size();
            const std::string line = lines.substr(pos, end - pos);
            pos = end + 1;
            const size_t sp = line.find(' ');
            // The rest of the line is taken from the space onwards, so the separator is kept.
            out += "f" + std::to_string(std::stoll(line.substr(1, sp - 1)) + base) + line.substr(sp) + "\n";
        }
        t.w.setInputScript(InputScript::parse(out).value());
    }
    int ready() const { return static_cast<int>(l->missiles.size()); }
    int pooled() const { return static_cast<int>(l->missilesPool.size()); }
    // Reads through every pointer in ms, so call it only while all the missiles still exist.
    int flying() const {
        int n = 0;
        for (Missile* m : ms) n += m->rocketIsOn ? 1 : 0;
        return n;
    }
    // The box is 1 m thick and centred on z, so its near face lies at z - 0.5: wall(60) is hit at
    // 59.5. At 50 m square around y = 20 it covers both the eye's line and the missiles 1 m lower.
    GameObject* wall(float z) {
        GameObject* w = t.w.createObject("Wall");
        w->transform().setPosition({0, 20, z});
        w->addComponent<BoxCollider>()->size = {50, 50, 1};
        return w;
    }
};

}  // namespace

TEST(MissileLauncher, OneMissileReadyTheRestPooledAndAReloadBringsTheNext) {
    Rack r(3, Mode::Unguided);
    EXPECT_EQ(r.l->currentMissile.get(), r.ms[0]);
    EXPECT_TRUE(r.ms[0]->isReady);
    EXPECT_EQ(r.ready(), 1);
    EXPECT_EQ(r.pooled(), 2);
    EXPECT_FALSE(r.ms[1]->gameObject().activeSelf());
    r.l->launch();
    EXPECT_TRUE(r.ms[0]->rocketIsOn);
    EXPECT_EQ(r.l->currentMissile.get(), nullptr);
    EXPECT_EQ(r.ready(), 0);
    r.l->launch();  // empty queue: nothing
    EXPECT_EQ(r.flying(), 1);
    r.l->reload();
    EXPECT_EQ(r.l->currentMissile.get(), r.ms[1]);
    EXPECT_TRUE(r.ms[1]->gameObject().activeSelf());
    EXPECT_EQ(r.ready(), 1);
    EXPECT_EQ(r.pooled(), 1);
}

// With disablePooledMissiles off, all three missiles start in the ready queue. The launch must
// remove the current missile by identity, not take the front one: with ms[2] current, ms[0] and
// ms[1] stay in order and the front one becomes current.
TEST(MissileLauncher, LaunchTakesTheCurrentMissileOutWhereverItStands) {
    Rack r(3, Mode::Unguided, [](MissileLauncher& l) { l.disablePooledMissiles = false; });
    ASSERT_EQ(r.ready(), 3);
    r.l->currentMissile = r.ms[2];  // as the rocket weapon writes it
    r.l->launch();
    EXPECT_TRUE(r.ms[2]->rocketIsOn);
    ASSERT_EQ(r.ready(), 2);
    EXPECT_EQ(r.l->missiles[0].get(), r.ms[0]);
    EXPECT_EQ(r.l->missiles[1].get(), r.ms[1]);
    EXPECT_EQ(r.l->currentMissile.get(), r.ms[0]);
    // launched directly (the weapon's way), it leaves the queue too
    r.ms[0]->launch();
    EXPECT_EQ(r.ready(), 1);
    EXPECT_EQ(r.l->missiles[0].get(), r.ms[1]);
}

TEST(MissileLauncher, ADestroyedMissileLeavesBothQueuesAndIsNeverCurrent) {
    Rack r(2, Mode::Unguided, [](MissileLauncher& l) { l.disablePooledMissiles = false; },
           [](Missile& m) { m.reloadMode = Missile::ReloadMode::Destroy; });
    r.wall(30);
    r.l->launch();
    EXPECT_EQ(r.l->currentMissile.get(), r.ms[1]);
    // At 40 m/s the 29.5 m to the wall take about 0.74 s, or 37 steps, so 60 leave a margin.
    r.t.steps(60);  // hits the wall and is destroyed
    EXPECT_EQ(r.ready(), 1);
    EXPECT_EQ(r.l->missiles[0].get(), r.ms[1]);
    r.t.w.destroy(&r.ms[1]->gameObject());
    r.t.steps(1);
    EXPECT_EQ(r.ready(), 0);
    EXPECT_EQ(r.pooled(), 0);
    EXPECT_FALSE(r.l->currentMissile);
    // Both queues are empty now. The three calls have no expectations after them; the test passes
    // if they return.
    r.l->launch();  // nothing to launch, nothing dead touched
    r.l->cycle();
    r.l->reload();
}

TEST(MissileLauncher, AutoReloadedMissileComesBackIntoThePoolWhileAnotherIsReady) {
    Rack r(2, Mode::Unguided, {}, [](Missile& m) { m.reloadMode = Missile::ReloadMode::Auto; });
    r.wall(30);
    r.l->launch();
    // Must come before the first missile lands: with ms[1] ready by then, the returning missile
    // has to go to the pool.
    r.l->reload();  // the pooled one comes up
    EXPECT_EQ(r.l->currentMissile.get(), r.ms[1]);
    r.t.steps(60);
    // Both flags are clear although the missile has hit the wall, which shows that the reload has
    // reset it for another flight.
    EXPECT_TRUE(r.ms[0]->isExploded == false && r.ms[0]->rocketIsOn == false);
    EXPECT_FALSE(r.ms[0]->gameObject().activeSelf());  // one is ready, so it waits in the pool
    EXPECT_EQ(r.pooled(), 1);
    EXPECT_EQ(r.ms[0]->transform().parent()->gameObject().name, "Slot0");
}

// The launch empties the ready queue and leaves four pooled, so each case shows what the reload
// alone moves: 0 moves none, 3 moves three and leaves one, and -1 moves all four.
TEST(MissileLauncher, ReloadUnitsDecideHowManyComeUp) {
    struct Case {
        int units;
        int ready, pooled;
    };
    // five missiles, one ready and four pooled; after launching it, one reload
    for (const Case& c : {Case{0, 0, 4}, Case{1, 1, 3}, Case{3, 3, 1}, Case{-1, 4, 0}}) {
        SCOPED_TRACE(c.units);
        Rack r(5, Mode::Unguided);
        r.l->launch();
        r.l->reloadUnits = c.units;
        r.l->reload();
        EXPECT_EQ(r.ready(), c.ready);
        EXPECT_EQ(r.pooled(), c.pooled);
    }
}

TEST(MissileLauncher, AHomingMissileWithoutLockIsNotLaunched) {
    Rack r(1, Mode::Homing);
    // Tries both launch inputs, the key and the left button, two frames apart so that each is a
    // press of its own. The missile is tracking but has no target, so neither may fire it.
    r.input("f1 tap Space\nf3 tap Mouse0");
    r.t.steps(5);
    EXPECT_EQ(r.flying(), 0);
    EXPECT_TRUE(r.ms[0]->isTracking);
    r.l->launchAfterLock = false;
    r.input("f1 tap Space");
    r.t.steps(2);
    EXPECT_EQ(r.flying(), 1);
}

TEST(MissileLauncher, TheScanLocksTheLastQualifyingObjectInClearSight) {
    Rack r(1, Mode::Homing, [](MissileLauncher& l) { l.displayConsoleMsg = true; });
    // The boxes are 2 m wide, so their inner edges lie at x = 0.1 and x = -0.1: both are inside
    // the 0.25 m sweep, yet Near does not cover the eye's line to Far, which passes z = 50 at
    // about x = -0.46.
    GameObject* near = r.t.aircraft("Near", {1.1f, 20, 50});
    GameObject* far = r.t.aircraft("Far", {-1.1f, 20, 120});
    r.t.aircraft("Tank", {0, 20, 200}, Missile::TargetType::Land);  // not for an air missile
    r.ms[0]->targetType = Missile::TargetType::Air;
    // the engine's order of the sweep decides
    auto hits = PhysicsSystem::of(&r.t.w)->sphereCastAll({0, 20, 0}, 0.25f, Vec3::forward(), 1000);
    GameObject* last = nullptr;
    for (const RaycastHit& h : hits)
        if (h.gameObject() == near || h.gameObject() == far) last = h.gameObject();
    ASSERT_NE(last, nullptr);
    // 15 steps of 0.02 s make 0.3 s, just past the scan interval.
    r.t.steps(15);  // the first scan after 0.25 s
    ASSERT_TRUE(r.ms[0]->target);
    EXPECT_EQ(&r.ms[0]->target->gameObject(), last);
    EXPECT_TRUE(r.t.logged("Target Locked: " + last->name));
    // a wall between: the lock is lost, and the clear-target input drops a new one
    GameObject* w = r.t.w.createObject("Wall");
    w->transform().setPosition({0, 20, 30});
    w->addComponent<BoxCollider>()->size = {10, 10, 1};
    r.t.steps(2);
    EXPECT_FALSE(r.ms[0]->target);
    EXPECT_TRUE(r.t.logged("Launcher: Lost Line-of-Sight with Target."));
    r.t.w.destroy(w);
    r.t.steps(15);
    ASSERT_TRUE(r.ms[0]->target);
    r.input("f1 tap Mouse1");
    // A single frame, so that the next scan cannot lock a target again before the check.
    r.t.steps(1);
    EXPECT_FALSE(r.ms[0]->target);
}

TEST(MissileLauncher, ALaserMissileInFlightHoldsTheLauncherUntilItEnds) {
    Rack r(3, Mode::Laser, [](MissileLauncher& l) { l.disablePooledMissiles = false; });
    r.wall(60);
    // the view starts inside the player's body, which never takes the spot
    GameObject* body = r.t.w.createObject("Player");
    // The box spans y from 19.9 to 20.7 and z from -0.3 to 0.3, so the eye is inside it. If it
    // took the spot, targetPos.z would be near 0 and not 59.5.
    body->tag = "Player";
    body->transform().setPosition({0, 20.3f, 0});
    body->addComponent<BoxCollider>()->size = {0.6f, 0.8f, 0.6f};
    r.l->launch();
    EXPECT_TRUE(r.l->isWaiting);
    EXPECT_EQ(r.l->currentMissile.get(), r.ms[0]);  // still steered
    r.t.steps(3);
    EXPECT_NEAR(r.ms[0]->targetPos.z, 59.5f, 0.01f);  // the laser spot on the wall
    // Both calls must do nothing while the launcher waits; otherwise a second missile would fly or
    // the steered one would stop being current.
    r.l->launch();
    r.l->cycle();
    EXPECT_EQ(r.flying(), 1);
    // The flight of about 60 m at 40 m/s takes some 75 steps. The two steps after the loop give
    // the launcher time to see the end and select the next missile.
    for (int i = 0; i < 100 && !r.ms[0]->isExploded; ++i) r.t.steps(1);
    r.t.steps(2);
    EXPECT_FALSE(r.l->isWaiting);
    EXPECT_EQ(r.l->currentMissile.get(), r.ms[1]);
    // reloading during a flight ends the wait and forgets the flying missile
    r.l->launch();
    ASSERT_TRUE(r.l->isWaiting);
    r.l->reload();
    EXPECT_FALSE(r.l->isWaiting);
    EXPECT_NE(r.l->currentMissile.get(), r.ms[1]);
    EXPECT_TRUE(r.ms[1]->rocketIsOn);
}

// At 750 per minute the launches fall on frames 1, 6, 11, 16 and 21, which makes five. A rate of
// zero or below gives only the launch of the first press. Eight missiles are loaded so that the
// queue cannot run out and hide an extra launch.
TEST(MissileLauncher, HoldingTheLaunchInputLaunchesAtTheAutomaticRate) {
    struct Case {
        int rpm;
        int launches;  // in 21 frames of 0.02 s
    };
    // 750 per minute: 0.08 s plus one frame between launches, 5 frames at 50 frames per second
    for (const Case& c : {Case{750, 5}, Case{0, 1}, Case{-5, 1}}) {
        SCOPED_TRACE(c.rpm);
        Rack r(8, Mode::Unguided, [&](MissileLauncher& l) {
            l.disablePooledMissiles = false;
            l.launchModeAuto = true;
            l.autoRPM = c.rpm;
        });
        // The key goes up on frame 22, the first frame after the counted 21, so the second batch
        // of steps runs with it released.
        r.input("f1 down Space\nf22 up Space");
        r.t.steps(21);
        EXPECT_EQ(r.flying(), c.launches);
        r.t.steps(20);
        EXPECT_EQ(r.flying(), c.launches);  // released: no more
    }
}

TEST(MissileLauncher, InputsByDefaultMiddleButtonCyclesAndNoButtonReloads) {
    Rack r(3, Mode::Unguided, [](MissileLauncher& l) { l.disablePooledMissiles = false; });
    r.input("f1 tap Mouse2");
    r.t.steps(3);
    EXPECT_EQ(r.l->currentMissile.get(), r.ms[1]);
    EXPECT_FALSE(r.ms[0]->isReady);
    // spent and pooled, none current: only the reload key brings one up
    Rack p(2, Mode::Unguided, [](MissileLauncher& l) { l.launchMouse = MissileLauncher::mouseButton::None; });
    p.l->launch();
    // The left, right and middle buttons in turn, with launchMouse set to None. One missile is
    // still pooled, so a button that reloaded would make it current.
    p.input("f1 tap Mouse0\nf3 tap Mouse1\nf5 tap Mouse2");
    p.t.steps(7);
    EXPECT_FALSE(p.l->currentMissile);
    p.input("f1 tap R");
    p.t.steps(2);
    EXPECT_EQ(p.l->currentMissile.get(), p.ms[1]);
}

TEST(MissileLauncher, TheDisplayFollowsTheSelectedMissilesMode) {
    struct Case {
        Mode mode;
        bool laser, circle, scan, cross;
    };
    // No single mode turns everything on, so each element is seen both shown and hidden across the
    // three cases.
    for (const Case& c : {Case{Mode::Homing, false, true, true, false}, Case{Mode::Laser, true, false, true, true},
                          Case{Mode::Unguided, false, false, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Text *laser = nullptr, *name = nullptr;
        Image *circle = nullptr, *scan = nullptr, *cross = nullptr;
        // The interface objects need the rack's world, which exists only once Rack is being built,
        // so they are made in this callback and handed out through the captured pointers.
        Rack r(1, c.mode, [&](MissileLauncher& l) {
            World& w = l.world();
            laser = w.createObject("Spot")->addComponent<Text>();
            name = w.createObject("Name")->addComponent<Text>();
            circle = w.createObject("Circle")->addComponent<Image>();
            scan = w.createObject("Scan")->addComponent<Image>();
            cross = w.createObject("Cross")->addComponent<Image>();
            l.laserPointUI = laser;
            l.displayMsg = name;
            l.targetCircle = circle;
            l.scanCircle = scan;
            l.crossHair = cross;
            // With this set the test also expects the circle's game object to be switched, not
            // just its component, hence the activeSelf checks.
            l.disableGO = true;
        }, [](Missile& m) { m.missileName = "AIM"; });
        r.l->updateGUI();
        EXPECT_EQ(laser->enabled(), c.laser);
        EXPECT_EQ(circle->enabled(), c.circle);
        EXPECT_EQ(circle->gameObject().activeSelf(), c.circle);
        EXPECT_EQ(scan->enabled(), c.scan);
        EXPECT_EQ(cross->enabled(), c.cross);
        EXPECT_EQ(name->text, "AIM");
        // Clearing must hide whatever the mode had shown: the circle and scan for homing, the scan
        // and cross for laser, the cross alone for unguided, and the name for all three.
        r.l->resetLauncher();
        r.l->clearGUI();
        EXPECT_FALSE(circle->gameObject().activeSelf());
        EXPECT_FALSE(scan->enabled());
        EXPECT_FALSE(cross->enabled());
        EXPECT_EQ(name->text, "");
    }
}
