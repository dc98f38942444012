// Audio sources and listeners as components of a headless world: what the fields do, what the
// operations do over frames, and how positions follow the transforms.
#include <gtest/gtest.h>

#include <fstream>

#include "audio_test_util.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

// All frame counts below are in this unit: 30 frames are 0.5 s, and the 0.1 s blip lasts 6 frames.
constexpr float kFrame = 1.0f / 60;

// Gives each test its own world plus a clip long enough to pause and seek in and one short enough
// to end within a few frames.
struct SourceWorld : testing::Test {
    World w;
    std::shared_ptr<AudioClip> second = toneClip(1.0f, "second");
    std::shared_ptr<AudioClip> blip = toneClip(0.1f, "blip");

    // The new source has no clip yet, so nothing starts by itself; a test sets the clip and then
    // calls play().
    AudioSource* source(const char* name = "speaker") {
        GameObject* g = w.createObject(name);
        return g->addComponent<AudioSource>();
    }
};

// World and device axes differ, so the expected point goes through the same conversion as the
// engine's own positions. Tests can then state it in world coordinates.
bool near(AudioVec3 a, Vec3 world) {
    const AudioVec3 b = AudioSystem::toDevice(world);
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
}

}  // namespace

TEST_F(SourceWorld, HeadlessWorldPlaysNothingOnTheManualClock) {
    source();
    AudioDevice& d = w.system<AudioSystem>().device();
    // Either silent output is accepted; what matters to the other tests is the manual clock, which
    // makes time depend only on the frames run.
    EXPECT_TRUE(d.backend() == AudioOutput::Null || d.backend() == AudioOutput::StateOnly);
    EXPECT_EQ(d.clock(), AudioClock::Manual);
}

TEST_F(SourceWorld, PlayPauseResumeStopOverFrames) {
    AudioSource* s = source();
    s->clip = second;
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->isClipPlaying(second));
    EXPECT_FLOAT_EQ(s->clipLength(), 1.0f);
    w.runFrames(30, kFrame);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3);

    s->pause();
    w.runFrames(30, kFrame);
    EXPECT_TRUE(s->isPaused());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3);  // held where it was

    s->unPause();
    // Resumes at 0.5 s: 27 frames reach 0.95 s, still inside the clip, and 4 more reach 1.017 s.
    // Neither check sits on exactly 1 s, where rounding would decide the result.
    w.runFrames(27, kFrame);
    EXPECT_TRUE(s->isPlaying());
    w.runFrames(4, kFrame);
    EXPECT_FALSE(s->isPlaying());  // a clip that is not looped ends after its length
    EXPECT_FALSE(s->isClipPlaying(second));

    s->loop = true;
    s->play();
    // 90 frames are 1.5 s, so the looped clip has wrapped once and stands at 0.5 s again.
    w.runFrames(90, kFrame);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(SourceWorld, OneShotsOverlapTheClipAndEachOther) {
    AudioSource* s = source();
    s->clip = second;
    s->play();
    s->playOneShot(blip, 0.5f);
    w.runFrames(3, kFrame);
    s->playOneShot(blip, 1.0f);
    // The main clip is not part of this count, though it is playing too.
    EXPECT_EQ(s->voice()->oneShotCount(), 2);
    EXPECT_TRUE(s->isClipPlaying(blip));
    EXPECT_TRUE(s->isPlaying());
    // The first blip is now 7 frames old (0.117 s) and over, the second only 4 frames (0.067 s).
    w.runFrames(4, kFrame);  // the first ends, the second goes on
    EXPECT_EQ(s->voice()->oneShotCount(), 1);
    s->stop();  // stopping the clip leaves one-shots in flight
    // The source's own clip is a different one, so this can only be true because of the remaining
    // one-shot.
    EXPECT_TRUE(s->isClipPlaying(blip));
    w.runFrames(3, kFrame);
    EXPECT_FALSE(s->isClipPlaying(blip));
    s->playOneShot(nullptr, 1);  // nothing
    EXPECT_EQ(s->voice()->oneShotCount(), 0);
}

TEST_F(SourceWorld, SoundsGoOnWhileGameTimeIsFrozen) {
    AudioSource* s = source();
    s->clip = second;
    s->play();
    // Sources advance by the real frame time, not by the scaled game time, so 30 frames still move
    // the clip by 0.5 s.
    w.time().setTimeScale(0);
    w.runFrames(30, kFrame);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3);
}

TEST_F(SourceWorld, FieldsReachTheVoiceByTheNextFrame) {
    AudioSource* s = source();
    s->clip = second;
    s->play();
    // Plain fields are set after play() and copied to the voice during the step. The copy has to
    // come before the device advances, or the time below would be one frame instead of two.
    s->volume = 0.4f;
    s->pitch = 2;
    s->loop = true;
    w.step(kFrame);
    const AudioVoice* v = s->voice();
    EXPECT_FLOAT_EQ(v->volume(), 0.4f);
    EXPECT_FLOAT_EQ(v->gain(), 0.4f);
    EXPECT_FLOAT_EQ(v->pitch(), 2);
    EXPECT_TRUE(v->loop());
    EXPECT_NEAR(s->time(), 2 * kFrame, 1e-4);  // the frame already ran at the new pitch

    s->mute = true;
    w.step(kFrame);
    EXPECT_EQ(v->gain(), 0.0f);
    EXPECT_TRUE(s->isPlaying());  // muted, not stopped

    s->clip = blip;  // another clip stops the one playing
    // Holds before any step has run: changing the field is enough for the source to report that it
    // no longer plays. The voice itself is seen to have the new clip after the next step.
    EXPECT_FALSE(s->isPlaying());
    w.step(kFrame);
    EXPECT_EQ(v->clip(), blip);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceWorld, MasterVolumeScalesEverySourceButTheOnesIgnoringIt) {
    AudioSource* sound = source("sound");
    AudioSource* music = source("music");
    sound->volume = music->volume = 0.5f;
    music->ignoreListenerVolume = true;
    AudioListener::setVolume(w, 0.2f);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(AudioListener::volume(w), 0.2f);
    // Gain is the source's volume times the master volume, 0.5 × 0.2 = 0.1. The source that
    // ignores the listener keeps its 0.5.
    EXPECT_FLOAT_EQ(sound->voice()->gain(), 0.1f);
    EXPECT_FLOAT_EQ(music->voice()->gain(), 0.5f);
}

TEST_F(SourceWorld, PositionalSourceAndListenerFollowTheirTransforms) {
    GameObject* cart = w.createObject("cart");
    GameObject* horn = w.createObject("horn", &cart->transform());
    horn->transform().localPosition = {0, 1, 2};
    auto* s = horn->addComponent<AudioSource>();
    s->spatialBlend = 1;
    s->minDistance = 2;
    s->maxDistance = 50;
    GameObject* head = w.createObject("head");
    head->addComponent<AudioListener>();
    head->transform().setPosition({3, 1.7f, -4});
    head->transform().setEulerAngles({0, 90, 0});  // facing +x

    cart->transform().setPosition({10, 0, 5});
    w.step(kFrame);
    // The cart is neither turned nor scaled, so the horn's local offset (0, 1, 2) simply adds to
    // (10, 0, 5).
    EXPECT_TRUE(near(s->voice()->position(), {10, 1, 7}));
    AudioDevice& d = w.system<AudioSystem>().device();
    EXPECT_TRUE(near(d.listenerPosition(), {3, 1.7f, -4}));
    EXPECT_TRUE(near(d.listenerForward(), {1, 0, 0}));
    EXPECT_TRUE(near(d.listenerUp(), {0, 1, 0}));

    // Only the parent moves. The horn's own transform is untouched, so its voice must follow the
    // world position rather than the local one.
    cart->transform().translate({-5, 0, 0}, Space::World);
    head->transform().setPosition({0, 0, 0});
    w.step(kFrame);
    EXPECT_TRUE(near(s->voice()->position(), {5, 1, 7}));
    EXPECT_TRUE(near(d.listenerPosition(), {0, 0, 0}));

    // a disabled listener no longer moves the ears
    head->getComponent<AudioListener>()->setEnabled(false);
    head->transform().setPosition({9, 9, 9});
    w.step(kFrame);
    EXPECT_TRUE(near(d.listenerPosition(), {0, 0, 0}));
}

TEST(AudioSourceHandedness, SoundToTheListenersRightIsOnTheDevicesRight) {
    // OpenAL puts "right" at forward × up; a world point to the listener's right must land there
    World w;
    GameObject* head = w.createObject("head");
    head->addComponent<AudioListener>();
    GameObject* bell = w.createObject("bell");
    // The listener stays at the origin, so the bell's position is also its offset from the
    // listener and needs no subtraction below.
    bell->transform().setPosition(head->transform().right() * 5);
    auto* s = bell->addComponent<AudioSource>();
    s->spatialBlend = 1;
    w.step(kFrame);
    AudioDevice& d = w.system<AudioSystem>().device();
    const AudioVec3 f = d.listenerForward(), u = d.listenerUp();
    // The cross product f × u, written out by component.
    const AudioVec3 right{f.y * u.z - f.z * u.y, f.z * u.x - f.x * u.z, f.x * u.y - f.y * u.x};
    const AudioVec3 p = s->voice()->position();
    // The dot product measures how far the bell lies along the device's right: 5 if the axes
    // agree, -5 if the conversion mirrored them.
    EXPECT_GT(p.x * right.x + p.y * right.y + p.z * right.z, 4.9f);
}

TEST_F(SourceWorld, DisabledSourceFallsSilentAndRefusesToPlay) {
    AudioSource* s = source();
    s->clip = second;
    s->play();
    s->playOneShot(blip, 1);
    // Unlike stop(), disabling the source also cuts its one-shots.
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isClipPlaying(blip));
    s->play();
    s->playOneShot(blip, 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isClipPlaying(blip));
    // enabled again with playOnAwake (the default) it starts its clip
    s->setEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    // Clearing the flag does not stop the clip already started. It is the deactivation that
    // silences it, and activating again then starts nothing.
    s->playOnAwake = false;
    s->gameObject().setActive(false);
    s->gameObject().setActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSourceData, ClipFieldsLoadFromSceneData) {
    TempFolder dir("audio");
    // 4000 frames at 8 kHz make the 0.5 s checked below.
    writeFile(dir.path / "beep.wav", sineWav(16, 1, 8000, 4000));
    const auto scene = dir.path / "speaker.json";
    // The stream is a temporary, closed at the end of this statement, so the scene is fully
    // written before it is loaded. The first clip has an absolute path, while the second is
    // relative and is looked up in the assets folder.
    std::ofstream(scene) << R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": ")" << (dir.path / "beep.wav").string() << R"(", "loop": true,
         "volume": 0.25, "spatialBlend": 1, "minDistance": 3, "maxDistance": 40},
        {"type": "AudioSource", "clip": "sounds/no_such_sound.wav", "playOnAwake": false}]})";
    std::vector<std::string> lines;
    // The sink holds a reference to a local vector, so it is removed right after instantiation,
    // before an ASSERT can return from the test early.
    Log::setSink([&](Log::Level, std::string_view l) { lines.emplace_back(l); });
    World w;
    GameObject* g = w.instantiate(Template::load(scene.string()), {1, 2, 3}, Quat{});
    Log::setSink({});
    ASSERT_NE(g, nullptr);
    auto sources = g->getComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    AudioSource* s = sources[0];
    ASSERT_NE(s->clip, nullptr);
    EXPECT_FLOAT_EQ(s->clip->length(), 0.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    EXPECT_TRUE(s->isPlaying());  // played on awake, as the default says
    w.step(kFrame);
    // The position passed to instantiate() reaches the voice with the first step.
    EXPECT_TRUE(near(s->voice()->position(), {1, 2, 3}));
    // a missing clip leaves the field empty with a line naming the file
    EXPECT_EQ(sources[1]->clip, nullptr);
    bool named = false;
    for (const auto& l : lines) named = named || l.find("no_such_sound.wav") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(SourceWorld, SourcesLeaveInAnyOrderAndTheRestGoOnFollowing) {
    // a volley of rounds, each with a silent source, ends in any order; the sources left still
    // follow their objects, the one that plays as well as those never played
    std::vector<AudioSource*> all;
    for (int i = 0; i < 6; ++i) {
        AudioSource* s = source("round");
        s->spatialBlend = 1;
        all.push_back(s);
    }
    // Only the last source plays, so removing earlier ones must not disturb a sounding voice.
    all[5]->clip = second;
    all[5]->play();
    w.step(kFrame);
    // Takes out the first source and two neighbours in the middle, leaving 1, 2 and 5. Any
    // bookkeeping by position in a list has to survive these gaps.
    for (int i : {0, 3, 4}) w.destroy(&all[static_cast<std::size_t>(i)]->gameObject());
    w.step(kFrame);
    // The objects move only after the removal, so a position left over from earlier cannot pass.
    // Each x is the source's own index, so a voice following the wrong object would show.
    for (int i : {1, 2, 5}) all[static_cast<std::size_t>(i)]->transform().setPosition({float(i), 2, 3});
    w.step(kFrame);
    for (int i : {1, 2, 5}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(all[static_cast<std::size_t>(i)]->voice()->position(), {float(i), 2, 3}));
    }
    EXPECT_TRUE(all[5]->isPlaying());
    // Following an object does not count as having sounded; only the source that was played
    // reports it.
    EXPECT_FALSE(all[1]->hasSounded());
    EXPECT_TRUE(all[5]->hasSounded());
}
