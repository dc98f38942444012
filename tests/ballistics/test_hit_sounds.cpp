// Hit sounds: which strikes a surface answers, the pitch rules, the reaction interval, messages
// and object switches, the material surfaces, and the richer reaction's energy threshold,
// explosion and swallowing.
#include "ballistics/hit_snd.h"
#include "ballistics/hit_snd_old.h"
#include "ballistics/particle_burst.h"
#include "impact_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/random.h"
#include "range.h"
#include "scripting/audio_obj.h"
#include "shell/snd_control.h"
#include "text/console_msg.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

/// A hit zone stand-in that records "hitExplosion".
class ZoneProbe : public Component {
public:
    // One entry per call, holding the argument, so a single comparison checks both how often the
    // zone was called and with what flag.
    std::vector<bool> calls;
    void hitExplosion(bool noTriggers) { calls.push_back(noTriggers); }
    // The class is local to these tests, so the code under test can't name its type. Registering
    // the method makes it reachable by the string "hitExplosion"; without it the calls list would
    // stay empty.
    static void describe(ClassInfo<ZoneProbe>& c) { c.method("hitExplosion", &ZoneProbe::hitExplosion); }
};

// Plain pointers to objects the world created. Nothing here frees them, so use them only while
// that world is alive.
struct Surface {
    GameObject* g;
    AudioSource* src;
    HitSnd* snd;
};

// Wires a plate by hand and runs no frame. Callers set further fields first, then run the world
// for 0.2 s before the first strike.
Surface surface(World& w, const std::string& tagString) {
    GameObject* g = w.createObject("Plate");
    auto* src = g->addComponent<AudioSource>();
    src->playOnAwake = false;
    auto* emitter = g->addComponent<AudioObj>();
    auto* snd = g->addComponent<HitSnd>();
    snd->tagString = tagString;
    snd->sndObj = emitter;
    snd->hitSND = tone("hit");
    return {g, src, snd};
}

// A source that has not been given a voice counts as zero, so the cases expecting silence need no
// null check of their own.
int oneShots(const AudioSource* s) { return s->voice() ? s->voice()->oneShotCount() : 0; }

// Looks at direct children only. A destroyed object can still be in the list, so those are left
// out.
int childrenNamed(const GameObject* g, const std::string& name) {
    int n = 0;
    for (Transform* c : g->transform().children())
        if (c->gameObject().name == name && !c->gameObject().destroyed()) ++n;
    return n;
}

}  // namespace

TARVEX_COMPONENT(ZoneProbe);

TEST(HitSnd, AnswersTheStrikesItsTagAndSwitchAllow) {
    struct Case {
        const char* tagString;
        const char* strikerTag;
        bool isActive;
        // The last row has a matching tag, so only the isActive switch can silence it.
        bool plays;
    } cases[] = {
        {"", "Untagged", true, true},          // empty: anything
        {"", "WepProjectile", true, true},
        {"WepProjectile", "WepProjectile", true, true},
        {"WepProjectile", "Player", true, false},
        {"WepProjectile", "WepProjectile", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tagString) + " / " + c.strikerTag);
        World w;
        Surface s = surface(w, c.tagString);
        s.snd->isActive = c.isActive;
        w.runFrames(10, 0.02f);
        // The handler is called directly with a made-up contact. No flight or collision detection
        // is involved, so a failure points to the reaction itself.
        s.snd->onCollisionEnter(strike(striker(w, 0.004f, c.strikerTag), {}, {0, 0, 1}, {0, 0, 300}));
        EXPECT_EQ(oneShots(s.src), c.plays ? 1 : 0);
    }
}

TEST(HitSnd, PitchRules) {
    struct Case {
        float pitch;
        bool useDeltaPitch;
        float deltaPitch;
        bool set;
        float atLow, atHigh;  // with the draw at its lower and at its upper bound
    } cases[] = {
        {-1, false, -0.015f, true, 0.985f, 1.0f},   // slightly below 1
        {-1, true, -0.015f, true, 1.015f, 0.985f},  // around 1 (the spread's sign flips the ends)
        {-0.5f, true, 0.1f, true, 0.4f, 0.6f},       // around -pitch
        {1.2f, false, -0.015f, true, 1.2f, 1.2f},   // fixed
        {1.2f, true, -0.015f, true, 1.2f, 1.2f},
        {0, false, -0.015f, false, 0, 0},           // left as the source has it
        {-0.5f, false, -0.015f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " " << c.useDeltaPitch << " " << c.deltaPitch);
        // The last argument replaces the random draw. This one returns the lower bound it is
        // offered and the next returns the upper, so the results are exact.
        auto low = HitSnd::pitchFor(c.pitch, c.useDeltaPitch, c.deltaPitch, [](float a, float) { return a; });
        auto high = HitSnd::pitchFor(c.pitch, c.useDeltaPitch, c.deltaPitch, [](float, float b) { return b; });
        // Must stop the test on a mismatch, because the checks below dereference the result and an
        // empty optional has no value to read.
        ASSERT_EQ(low.has_value(), c.set);
        if (!c.set) continue;
        EXPECT_NEAR(*low, c.atLow, 1e-6f);
        EXPECT_NEAR(*high, c.atHigh, 1e-6f);
    }
    // on a real hit the source gets such a pitch
    World w;
    Surface s = surface(w, "");
    w.runFrames(10, 0.02f);
    s.snd->onCollisionEnter(strike(striker(w), {}, {0, 0, 1}, {0, 0, 300}));
    // surface() sets no pitch field, so the defaults have to give the range of the table's first
    // row.
    EXPECT_GE(s.src->pitch, 0.985f);
    EXPECT_LE(s.src->pitch, 1.0f);
}

// Brackets the default interval from both sides: a strike 0.05 s after the first is ignored, one
// 0.15 s after it is answered. Changing the default beyond those limits breaks this test.
TEST(HitSnd, TwoStrikesCloserThanTheIntervalReactOnce) {
    World w;
    Surface s = surface(w, "");
    w.runFrames(10, 0.02f);
    GameObject* shot = striker(w);
    s.snd->onCollisionEnter(strike(shot, {}, {0, 0, 1}, {0, 0, 300}));
    w.step(0.05f);
    s.snd->onCollisionEnter(strike(shot, {}, {0, 0, 1}, {0, 0, 300}));
    EXPECT_EQ(oneShots(s.src), 1);
    w.step(0.1f);
    s.snd->onCollisionEnter(strike(shot, {}, {0, 0, 1}, {0, 0, 300}));
    EXPECT_EQ(oneShots(s.src), 2);
}

TEST(HitSnd, AHitShowsItsMessageAndSwitchesObjectsABreakPlaysItsOwnSound) {
    World w;
    w.createObject("Console")->addComponent<ConsoleMsg>();
    std::vector<std::string> heard;
    // Empty texts are dropped, so the comparison below sees only real messages and also fails if
    // one is shown twice.
    w.addPlayerMessageListener([&](long long, const std::string& t, const std::string&) {
        if (!t.empty()) heard.push_back(t);
    });
    Surface s = surface(w, "");
    GameObject* on = w.createObject("Lit");
    // The two objects start in opposite states, so each of the checks below needs an actual switch
    // to pass.
    on->setActive(false);
    GameObject* off = w.createObject("Unlit");
    s.snd->showMsg = true;
    s.snd->msgString = "Gong!";
    s.snd->EnableOnHit = true;
    s.snd->enableObjs = {on};
    s.snd->disableObjs = {off};
    s.snd->hitSND = nullptr;  // a message and switches alone
    w.runFrames(10, 0.02f);
    s.snd->onCollisionEnter(strike(striker(w), {}, {0, 0, 1}, {0, 0, 300}));
    w.runFrames(2, 0.02f);
    EXPECT_EQ(heard, std::vector<std::string>{"Gong!"});
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(oneShots(s.src), 0);

    s.snd->breakSND = tone("snap");
    // The break comes 0.04 s after the hit, sooner than a second strike would be answered, and
    // hitSND is still null. Its sound must play all the same.
    s.snd->onJointBreak(100);
    EXPECT_TRUE(s.src->isClipPlaying(s.snd->breakSND));
}

TEST(HitSnd, EachMaterialSurfaceAnswersAShotWithItsSoundAndEffect) {
    struct Case {
        const char* material;
        int effectKind;
    } cases[] = {{"steel", 3}, {"wood", 2}, {"ground", 2}, {"paper", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        Range r;
        GameObject* plate = r.w.instantiate(Template::load(std::string("ballistics/surface_") + c.material),
                                            Vec3{0, 1, 10}, Quat{});
        ASSERT_NE(plate, nullptr);
        auto* snd = plate->getComponent<HitSnd>();
        ASSERT_TRUE(snd && snd->hitSND && snd->sndObj);
        EXPECT_NE(snd->hitSND->name().find(std::string("impact_") + c.material), std::string::npos);
        r.frames(10);
        // A real shot this time: the plate is 10 m away, so at 300 m/s it is hit after about 0.033
        // s, within the five frames that follow. Gravity is off to keep the path level at the
        // plate's height.
        r.shoot({.speed = 300, .gravity = false}, {0, 1, 0});
        r.frames(5);
        auto* src = plate->getComponent<AudioSource>();
        EXPECT_TRUE(src->isClipPlaying(snd->hitSND));
        ParticleBurst* fx = r.w.findObjectOfType<ParticleBurst>();
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->kind, c.effectKind);
        EXPECT_LT(fx->transform().position().z, 10);          // on the struck face
        EXPECT_GT(dot(fx->transform().forward(), Vec3{0, 0, -1}), 0.999f);  // facing back out
    }
}

// ---- the richer reaction ---------------------------------------------------------------------

TEST(HitSndOld, TheFlashNeedsTheProjectilesEnergy) {
    // Energy is half the mass times the speed squared. With the 0.004 kg striker used below, 1500
    // J is reached at about 866 m/s, so the two speeds lie on either side.
    struct Case {
        float speed;
        bool flash;
    } cases[] = {{900, true}, {800, false}};  // 1620 J and 1280 J against 1500 J
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        World w;
        GameObject* bottle = w.createObject("Bottle");
        auto* zone = w.createObject("Zone")->addComponent<ZoneProbe>();
        auto* h = bottle->addComponent<HitSndOld>();
        h->createFlash = true;
        h->flashPreFab = Template::load(TARVEX_TESTDATA_DIR "/ballistics/flash");
        h->joulesToActivate = 1500;
        h->callTargetHit = zone;
        w.runFrames(10, 0.02f);
        h->onCollisionEnter(strike(striker(w, 0.004f), {0, 0.5f, -0.1f}, {0, 0, 1}, {0, 0, c.speed}));
        EXPECT_EQ(childrenNamed(bottle, "Flash"), c.flash ? 1 : 0);
        // The zone must be told exactly once, with true, and not at all when the energy is too
        // low.
        EXPECT_EQ(zone->calls, c.flash ? std::vector<bool>{true} : std::vector<bool>{});
        if (c.flash) {  // at the contact point
            // Index 0 works because the bottle was created without children, so the flash is its
            // first.
            const Transform* f = bottle->transform().child(0);
            EXPECT_NEAR(distance(f->position(), Vec3{0, 0.5f, -0.1f}), 0, 1e-4f);
        }
    }
}

TEST(HitSndOld, ASwallowingSurfaceTakesAboutThreeShotsInFourAndBooksUnbookedOnesAsMisses) {
    World w;
    GameObject* sand = w.createObject("Sand");
    auto* h = sand->addComponent<HitSndOld>();
    h->noRicochet = true;
    h->ricochetProb = 0.25f;
    // All 400 strikes fall at the same moment, with no frame between them. Any interval above zero
    // would let the surface ignore most of them.
    h->deltaTime = 0;
    Random::seed(7);
    std::vector<GameObject*> shots;
    for (int i = 0; i < 400; ++i) {
        shots.push_back(striker(w));
        h->onCollisionEnter(strike(shots.back(), {}, {0, 0, 1}, {0, 0, 300}));
    }
    int swallowed = 0;
    for (GameObject* s : shots) swallowed += s->destroyed() ? 1 : 0;
    // At three in four, 300 of 400 are expected with a standard deviation of about 8.7, so the
    // limits of 260 and 340 leave more than four deviations each way. The fixed seed keeps the run
    // repeatable.
    EXPECT_GT(swallowed, 260);
    EXPECT_LT(swallowed, 340);

    Range r;
    GameObject* sand2 = r.w.createObject("Sand");
    auto* h2 = sand2->addComponent<HitSndOld>();
    h2->noRicochet = true;  // ricochetProb 1: every projectile is swallowed
    h2->deltaTime = 0;
    Bullet* fresh = r.shoot({}, {0, 0, -5});
    Bullet* bounced = r.shoot({}, {1, 0, -5});
    bounced->ricochet = true;  // already booked
    // The counter is static and carries over from other tests, so only the difference means
    // anything.
    const long long before = Bullet::missesBooked;
    h2->onCollisionEnter(strike(&fresh->gameObject(), {}, {0, 0, 1}, {0, 0, 100}));
    h2->onCollisionEnter(strike(&bounced->gameObject(), {}, {0, 0, 1}, {0, 0, 100}));
    EXPECT_EQ(Bullet::missesBooked - before, 1);
    // Booking the miss also sets the flag, which is what keeps the same projectile from being
    // booked again.
    EXPECT_TRUE(fresh->ricochet);
    EXPECT_TRUE(fresh->gameObject().destroyed() && bounced->gameObject().destroyed());
}

TEST(HitSndOld, AnExplosionPushesNearbyBodiesAndReachesThePlayer) {
    Range r;
    World& w = r.w;
    w.instantiate(Template::load("shell/snd_control"));
    ASSERT_NE(SndControl::current, nullptr);
    // Gravity is off, so a body that moves can only have been pushed by the blast. That is what
    // makes the checks for zero velocity and for lift meaningful.
    auto body = [&](const char* name, Vec3 pos) {
        GameObject* g = w.createObject(name);
        g->transform().localPosition = pos;
        g->addComponent<SphereCollider>()->radius = 0.2f;
        auto* rb = g->addComponent<Rigidbody>();
        rb->useGravity = false;
        return rb;
    };
    Rigidbody* own = body("GasBottle", {0, 0, 0});
    Rigidbody* near = body("Crate", {2, 0, 0});
    // At 8 m this one has to lie outside the blast, while the crate at 2 m and the player at 3 m
    // lie inside.
    Rigidbody* far = body("Barrel", {8, 0, 0});
    GameObject* player = w.createObject("Player");
    player->tag = "Player";
    player->transform().localPosition = {0, 0, 3};
    player->addComponent<BoxCollider>();
    auto* h = own->gameObject().addComponent<HitSndOld>();
    h->doExploForce = true;  // takes its own body
    h->hitPlayerSND = tone("ouch");
    r.frames(1);

    // First the counter-check: with the switch off, the same message must leave the crate at rest.
    h->triggerExplode = false;
    own->gameObject().sendMessage("Trigger");
    r.frames(1);
    EXPECT_EQ(near->velocity().length(), 0);

    h->triggerExplode = true;
    own->gameObject().sendMessage("Trigger");
    r.frames(1);
    EXPECT_GT(near->velocity().x, 0);  // away from the blast
    EXPECT_GT(near->velocity().y, 0);  // and lifted
    EXPECT_EQ(far->velocity().length(), 0);
    EXPECT_GT(own->velocity().y, 0);
    EXPECT_GT(own->velocity().length(), near->velocity().length() * 5);  // the full power, not a tenth
    // The player has a collider but no rigid body, so the sound, not a push, shows that the blast
    // reached it.
    EXPECT_TRUE(SndControl::current->mainSource->isClipPlaying(h->hitPlayerSND));
}

TEST(HitSndOld, PlaysOnItsOwnSourceOrThroughTheSoundControl) {
    World w;
    w.instantiate(Template::load("shell/snd_control"));
    GameObject* g = w.createObject("Can");
    auto* src = g->addComponent<AudioSource>();
    src->playOnAwake = false;
    auto* h = g->addComponent<HitSndOld>();
    h->hitSND = tone("clank");
    w.runFrames(10, 0.02f);
    // The test never assigns audioSource; the component has to find the one on its own object
    // during the frames above.
    EXPECT_EQ(h->audioSource.get(), src);
    // No tag was set on the component, yet an untagged striker is refused, so its default is not
    // the "anything" that an empty tagString means for HitSnd.
    h->onCollisionEnter(strike(striker(w, 0.004f, "Untagged"), {}, {0, 0, 1}, {0, 0, 300}));
    EXPECT_EQ(oneShots(src), 0);  // not its tag
    h->onCollisionEnter(strike(striker(w), {}, {0, 0, 1}, {0, 0, 300}));
    EXPECT_TRUE(src->isClipPlaying(h->hitSND));
    EXPECT_GE(src->pitch, 0.985f);
    EXPECT_LE(src->pitch, 1.0f);

    h->playOnObj = false;
    // Called directly, so neither the tag nor the interval since the last strike matters, only
    // where the sound is sent.
    h->playSnd(h->hitSND);
    EXPECT_TRUE(SndControl::current->mainSource->isClipPlaying(h->hitSND));
}
