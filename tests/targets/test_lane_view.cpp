// Lane triggers, target cameras, carriers and mark clearing.
#include <sstream>

#include "ballistics/bullet_hole_pool.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/key_code.h"
#include "platform/graphics/camera.h"
#include "player/inputs.h"

#include "plate_range.h"
#include "platform/physics/scene/character_controller.h"
#include "shell/snd_control.h"
#include "targets/target_cam.h"
#include "targets/target_carrier.h"
#include "targets/target_clear_trig.h"
#include "targets/target_view_trigger.h"
#include "weapons/wep_gui.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

/// Two lanes side by side, each with a shooting-position volume, a counter, a plate and a camera,
/// and a player that walks or is put from one to the other.
struct TwoLanes : PlateRange {
    struct LaneParts {
        TargetCount* counter;
        TargetPlate* plate;
        GameObject* camera;
        TargetViewTrigger* trigger;
    };
    LaneParts lanes[2];
    GameObject* player = nullptr;
    CharacterController* body = nullptr;
    WepGUI* hud = nullptr;

    // Builds both lanes and then the player. The boxes span x -4 to -2 and 2 to 4, and z -1 to 1,
    // so 4 m lie between them and the player at z = -6 starts 5 m short of either.
    TwoLanes() {
        hud = w.createObject("HUD")->addComponent<WepGUI>();
        for (int i = 0; i < 2; ++i) {
            const float x = i == 0 ? -3.0f : 3.0f;
            GameObject* lane = w.createObject(i == 0 ? "Lane1" : "Lane2");
            lane->transform().localPosition = {x, 0, 0};
            LaneParts& l = lanes[i];
            l.counter = lane->addComponent<TargetCount>();
            l.counter->useMagazine = false;
            l.plate = plateOf(w.instantiate(Template::load("targets/knockdown_plate"), {x, 0, 10}, {}, &lane->transform()));
            l.camera = w.createObject("TargetCam", &lane->transform());
            l.camera->addComponent<TargetCAM>();
            l.camera->setActive(false);
            GameObject* zone = w.createObject("ShootingPosition", &lane->transform());
            zone->transform().localPosition = {0, 1, 0};
            auto* box = zone->addComponent<BoxCollider>();
            box->size = {2, 2, 2};
            box->isTrigger = true;
            l.trigger = zone->addComponent<TargetViewTrigger>();
            l.trigger->targetCount = l.counter;
            l.trigger->targetPlates = {l.plate};
            l.trigger->enableTargetCAM = l.trigger->disableTargetCAM = {l.camera};
        }
        player = w.createObject("Player");
        player->tag = "Player";
        player->transform().localPosition = {0, 1.05f, -6};
        body = player->addComponent<CharacterController>();
        body->height = 1.8f;
        body->radius = 0.3f;
        frames(3);
    }
    // currentTarget is static and outlives this world, so it is cleared here; a lane still entered
    // at the end of one test would otherwise be current in the next.
    ~TwoLanes() { TargetViewTrigger::currentTarget.reset(); }

    // Moves the body in equal steps, one a frame. The start is read once and the way divided by
    // the whole number n, so the steps add up to the full distance even where seconds / kStep was
    // cut down. A time shorter than one kStep gives n = 0 and no movement.
    void walkTo(float x, float z, float seconds) {
        const Vec3 from = player->transform().position();
        const int n = static_cast<int>(seconds / kStep);
        for (int i = 0; i < n; ++i) {
            // move() gets this frame's displacement, not a speed; the small downward part presses
            // the body towards the floor.
            body->move(Vec3{(x - from.x) / static_cast<float>(n), -0.05f, (z - from.z) / static_cast<float>(n)});
            frames(1);
        }
    }
};

}  // namespace

// The straight line along z = 0 leaves the first box before it reaches the second, so the exit
// must drop the shared current trigger, counter and camera before the entry sets them. A late exit
// would clear what the second lane had just set, and the checks on b would fail.
TEST(TargetViewTrigger, WalkingFromLaneToLaneExitsTheFirstBeforeEnteringTheNext) {
    TwoLanes t;
    auto& [a, b] = t.lanes;
    t.walkTo(-3, 0, 1);
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), a.trigger);
    EXPECT_EQ(TargetCount::currentTargetCount, a.counter);
    EXPECT_TRUE(a.camera->activeSelf());
    EXPECT_EQ(TargetCAM::current, a.camera->getComponent<TargetCAM>());
    EXPECT_TRUE(t.hud->showTarget);
    EXPECT_TRUE(a.plate->isActive);
    // straight on into the next lane: the first lane lets go (camera off, plate down)
    t.walkTo(3, 0, 1.5f);
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), b.trigger);
    EXPECT_EQ(TargetCount::currentTargetCount, b.counter);
    EXPECT_FALSE(a.camera->activeSelf());
    EXPECT_TRUE(b.camera->activeSelf());
    EXPECT_EQ(TargetCAM::current, b.camera->getComponent<TargetCAM>());
    EXPECT_FALSE(a.plate->isActive);
    EXPECT_TRUE(b.plate->isActive);
    EXPECT_TRUE(t.hud->showTarget);
    t.walkTo(3, -6, 1);
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), nullptr);
    EXPECT_EQ(TargetCount::currentTargetCount, nullptr);
    EXPECT_FALSE(b.camera->activeSelf());
    EXPECT_FALSE(b.plate->isActive);
    EXPECT_FALSE(t.hud->showTarget);
}

// The position is written to the transform without a move() call, so the entry has to come from
// the overlap found in the next step and not from the controller's own movement.
TEST(TargetViewTrigger, TeleportedPlayerEntersAtTheNextPhysicsStep) {
    TwoLanes t;
    t.player->transform().setPosition({3, 1.05f, 0});
    t.frames(1);
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), t.lanes[1].trigger);
}

// A teleport switches the player's controller off and on: the volume meets the player again
// without a leave, and the lane's armed counter must stay as it is.
TEST(TargetViewTrigger, ThePlayerMetAgainWithoutLeavingKeepsTheLanesCounter) {
    TwoLanes t;
    auto& a = t.lanes[0];
    t.player->transform().setPosition({-3, 1.05f, 0});
    t.frames(1);
    ASSERT_EQ(TargetViewTrigger::currentTarget.get(), a.trigger);
    // Arming the counter and booking one shot leaves a trace: an exit and entry run again by the
    // renewed contact could show in active or shotsFired.
    a.counter->resetPoints(false);
    TargetCount::AddShot();
    t.body->setEnabled(false);
    // The new place is 0.3 m further on, still inside the box that ends at z = 1, so the player
    // has not left the lane.
    t.player->transform().setPosition({-3, 1.05f, 0.3f});
    t.body->setEnabled(true);
    t.frames(2);
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), a.trigger);
    EXPECT_EQ(TargetCount::currentTargetCount, a.counter);
    EXPECT_TRUE(a.counter->active);
    EXPECT_EQ(a.counter->shotsFired, 1);
    EXPECT_TRUE(a.camera->activeSelf());
}

// enterTrig() is called directly and the checks follow with no frame between, so exit and entry
// must both finish inside the call. Before the second call the plate is down and one shot is
// booked; the entry raises the plate again and clearOnEnter brings shotsFired from 1 back to 0.
TEST(TargetViewTrigger, ReEnteringTheCurrentLaneRunsItsExitThenItsEntry) {
    TwoLanes t;
    auto& a = t.lanes[0];
    a.trigger->clearOnEnter = true;
    a.trigger->enterTrig();
    t.seconds(1);
    a.plate->hit();
    TargetCount::AddShot();
    EXPECT_FALSE(a.plate->isActive);
    a.trigger->enterTrig();
    EXPECT_TRUE(a.plate->isActive);
    EXPECT_EQ(a.counter->shotsFired, 0);
    EXPECT_EQ(TargetCount::currentTargetCount, a.counter);
    EXPECT_TRUE(a.camera->activeSelf());
}

TEST(TargetViewTrigger, DisablingTheCurrentTriggerExitsTheLane) {
    TwoLanes t;
    auto& a = t.lanes[0];
    a.trigger->enterTrig();
    a.trigger->setEnabled(false);
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), nullptr);
    EXPECT_FALSE(a.camera->activeSelf());
    EXPECT_EQ(TargetCount::currentTargetCount, nullptr);
    a.trigger->setEnabled(true);
    // The component is enabled again here, so it is the trigger's own active flag that makes
    // enterTrig() do nothing.
    a.trigger->active = false;
    a.trigger->enterTrig();
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), nullptr);
}

TEST(TargetViewTrigger, LookingAtTheObjectEntersAndLookingAwayExits) {
    TwoLanes t;
    auto& a = t.lanes[0];
    a.trigger->OnEnter = a.trigger->OnExit = false;
    a.trigger->OnLook = a.trigger->OnLookExit = true;
    auto* box = a.trigger->getComponent<BoxCollider>();
    box->isTrigger = false;  // a sign to look at
    GameObject* eye = t.w.createObject("Eye");
    auto* cam = eye->addComponent<Camera>();
    eye->tag = "MainCamera";
    (void)cam;
    t.w.input().setScreenSize({1280, 720});
    t.w.input().setCursorLocked(true);
    eye->transform().localPosition = {-3, 1, -8};
    t.frames(2);
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), a.trigger);
    // Turned by 60 degrees, the line of sight passes about 12 m to the side at the box's near face
    // (7 m x tan 60), far outside its half width of 1 m.
    eye->transform().localRotation = Quat::euler(0, 60, 0);
    t.frames(2);
    EXPECT_EQ(TargetViewTrigger::currentTarget.get(), nullptr);
}

// The cameras are switched on directly, without a trigger, so the handover is TargetCAM's own
// doing. The first going off must not close the target view, because another camera takes over;
// the view closes when the last live one goes.
TEST(TargetCAM, SecondCameraBecomingLiveSwitchesTheFirstOff) {
    TwoLanes t;
    GameObject* first = t.lanes[0].camera;
    GameObject* second = t.lanes[1].camera;
    first->setActive(true);
    EXPECT_EQ(TargetCAM::current, first->getComponent<TargetCAM>());
    ASSERT_TRUE(WepGUI::targetCameraLive);
    EXPECT_TRUE(WepGUI::targetCameraLive());
    t.hud->showTargetView(true);
    second->setActive(true);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(TargetCAM::current, second->getComponent<TargetCAM>());
    EXPECT_TRUE(t.hud->showTarget);
    second->setActive(false);
    EXPECT_EQ(TargetCAM::current, nullptr);
    EXPECT_FALSE(WepGUI::targetCameraLive());
    EXPECT_FALSE(t.hud->showTarget) << "clearGUI switches the target view off";
}

TEST(TargetCAM, ItsViewIsDrawnOnlyWhileTheHudShowsThePicture) {
    TwoLanes t;
    GameObject* view = t.w.createObject("TargetView");
    t.hud->targetViewUI = Ref<GameObject>(view);
    GameObject* lane = t.w.createObject("LaneView");
    // The object stays off while its parts are added, so TargetCAM first goes live with a camera
    // that already renders to a texture.
    lane->setActive(false);
    auto* cam = lane->addComponent<Camera>();
    cam->renderToTexture = true;
    lane->addComponent<TargetCAM>();
    lane->setActive(true);
    struct Case {
        bool viewShown;
        bool drawn;
    };
    // Off, on, off again: the third case shows that hiding the picture stops drawing that has
    // already begun, which the first cannot show.
    for (const Case c : {Case{false, false}, Case{true, true}, Case{false, false}}) {
        view->setActive(c.viewShown);
        t.frames(1);
        EXPECT_EQ(cam->pictureShown, c.drawn) << "target view shown: " << c.viewShown;
    }
    // without a HUD view to follow, the camera draws as any other
    t.hud->targetViewUI = {};
    t.frames(1);
    EXPECT_TRUE(cam->pictureShown);
}

namespace {

struct CarrierLane : PlateRange {
    TargetCarrier* carrier = nullptr;
    GameObject* target = nullptr;
    int ticks = 0;
    CarrierLane(std::vector<float> distances, int index = 1) {
        w.instantiate(Template::load("shell/snd_control"));
        GameObject* lane = w.createObject("Carrier");
        target = w.createObject("Paper", &lane->transform());
        // The sideways offset lets a test see that the carrier changes z and leaves x alone.
        target->transform().localPosition = {0.5f, 0, 0};
        lane->setActive(false);
        carrier = lane->addComponent<TargetCarrier>();
        carrier->carrier = &target->transform();
        carrier->distances = std::move(distances);
        carrier->index = index;
        lane->setActive(true);
        frames(1);
        messages.clear();
    }
    /// Interface sounds playing now (they fall back to the main source without a GUI source).
    static int guiSounds() {
        // A missing control, source or voice counts as 0 sounds, so the difference between two
        // calls also holds when nothing has been played yet.
        SndControl* s = SndControl::current;
        AudioSource* src = s ? s->mainSource.get() : nullptr;
        return src && src->voice() ? src->voice()->oneShotCount() : 0;
    }
};

}  // namespace

TEST(TargetCarrier, StepsThroughItsDistancesAndStopsAtBothEnds) {
    CarrierLane c({0, 10, 25, 50});
    EXPECT_FLOAT_EQ(c.target->transform().localPosition.z, 10);
    EXPECT_FLOAT_EQ(c.target->transform().localPosition.x, 0.5f);
    EXPECT_TRUE(c.target->activeSelf());
    struct Step {
        int to;
        int index;
        bool tick;
        const char* said;  // nullptr: the console was cleared; "" nothing shown
    };
    // The rows run in order, each from the index the row before left. From 3, asking for 4 or 9
    // stays at 3 with no tick; 0 moves to the distance 0, which ticks but clears the console
    // instead of announcing; -1 stays at 0 with no tick and clears it again.
    const Step steps[] = {
        {2, 2, true, "Target at 25m."}, {3, 3, true, "Target at 50m."}, {4, 3, false, ""},
        {9, 3, false, ""},              {0, 0, true, nullptr},           {-1, 0, false, nullptr},
        {1, 1, true, "Target at 10m."},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.to);
        const int before = c.guiSounds();
        c.messages.clear();
        // A message is put up first, since an empty console would pass the check for a cleared
        // one. The list is emptied after a frame, so "previous" is not taken for an announcement.
        ConsoleMsg::ShowMsg("previous", 0, 5, false, false);
        c.frames(1);
        c.messages.clear();
        c.carrier->setIndex(s.to, true, true);
        // The ticks are counted before the next frame, in which a short sound could end and lower
        // the count.
        const int ticks = c.guiSounds() - before;
        c.frames(1);
        EXPECT_EQ(c.carrier->index, s.index);
        EXPECT_FLOAT_EQ(c.target->transform().localPosition.z, c.carrier->distances[static_cast<size_t>(s.index)]);
        EXPECT_TRUE(c.target->activeSelf());
        EXPECT_EQ(ticks, s.tick ? 1 : 0);
        if (!s.said) EXPECT_FALSE(ConsoleMsg::isShowingMsg());
        else if (*s.said) EXPECT_TRUE(c.said(s.said));
        else EXPECT_TRUE(c.messages.empty());
    }
}

TEST(TargetCarrier, AnnouncesTheDistanceInEachLanguage) {
    const char* expected[] = {"Target at 50m.", "Alvo a 50m.", "Цель на 50m."};
    for (int lang = 0; lang < 3; ++lang) {
        SCOPED_TRACE(lang);
        CarrierLane c({0, 25, 50});
        StringDataBase::SetLanguage(lang);
        c.carrier->nextIndex();
        c.frames(1);
        EXPECT_TRUE(c.said(expected[lang]));
        // The language is static and outlives the lane, so it is put back for the tests that
        // follow. A failed EXPECT does not return, so this line is reached after a mismatch too.
        StringDataBase::SetLanguage(0);
    }
}

TEST(TargetCarrier, WithoutDistancesItStaysHiddenKeepsItsIndexAndIsSilent) {
    CarrierLane c({}, 2);
    EXPECT_FALSE(c.target->activeSelf());
    const int before = c.guiSounds();
    // With an empty list there is no range to limit an index to, so neither a small, a large nor a
    // negative one may change the 2 it was given.
    for (int to : {0, 5, -3}) c.carrier->setIndex(to, true, true);
    EXPECT_EQ(c.guiSounds(), before);
    c.frames(1);
    EXPECT_EQ(c.carrier->index, 2);
    EXPECT_FALSE(c.target->activeSelf());
    EXPECT_TRUE(c.messages.empty());
}

TEST(TargetCarrier, BoundKeysStepTheDistance) {
    CarrierLane c({0, 10, 25});
    // Script frames are absolute and the constructor has already used some, so they are counted
    // from f. The first tap falls in the first three frames and steps 1 to 2. The second falls in
    // the three after allowKey is off; if it were read, the index would be back at 1.
    const long long f = c.w.time().frameCount();
    c.w.setInputScript(InputScript::parse("f" + std::to_string(f + 1) + " tap " + std::string(keyCodeName(Inputs::Equal)) +
                                          "\nf" + std::to_string(f + 4) + " tap " + std::string(keyCodeName(Inputs::Minus)))
                           .value());
    c.frames(3);
    EXPECT_EQ(c.carrier->index, 2);
    c.carrier->allowKey = false;
    c.frames(3);
    EXPECT_EQ(c.carrier->index, 2);
}

TEST(TargetClearTrig, ClearsTheMarksOfItsLanesOnEnterOrExit) {
    TwoLanes t;
    GameObject* marks[2];
    for (int i = 0; i < 2; ++i) {
        marks[i] = t.w.createObject("Mark", &t.lanes[i].counter->transform());
        marks[i]->addComponent<BulletHolePool>();
    }
    GameObject* zone = t.w.createObject("Gate");
    zone->transform().localPosition = {0, 1, -3};
    auto* box = zone->addComponent<BoxCollider>();
    box->size = {2, 2, 1};
    box->isTrigger = true;
    auto* clear = zone->addComponent<TargetClearTrig>();
    clear->targetCount = {t.lanes[0].counter, t.lanes[1].counter};
    clear->clearOnExit = true;
    // This walk ends inside the gate, which covers z -3.5 to -2.5: clearOnExit must leave the
    // marks until the next walk has passed the far side.
    t.walkTo(0, -3, 0.6f);
    EXPECT_TRUE(marks[0]->activeSelf());
    t.walkTo(0, 0, 0.6f);
    EXPECT_FALSE(marks[0]->activeSelf());
    EXPECT_FALSE(marks[1]->activeSelf());
}
