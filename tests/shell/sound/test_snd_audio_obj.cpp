// The scene sound emitter: its source, its mute, and its one-shot and background rules.
#include "snd_fixture.h"

#include "scripting/audio_obj.h"

using namespace tarvex;
using namespace tarvex::test;

// Puts emitters on objects of the shared sound world and follows what reaches their audio source.
// An emitter picks up a source when it is added, and every later mute, one-shot or background call
// goes through that reference. It also takes over the controller's mute state on being enabled, so
// the order of muting, adding and reactivating matters.
TEST_F(SndWorld, EmitterEnabledWhileSoundIsMutedStartsMuted) {
    SndControl::MuteSnd(true);
    GameObject* step = w.createObject("footsteps");
    auto* src = step->addComponent<AudioSource>();
    auto* obj = step->addComponent<AudioObj>();
    EXPECT_EQ(obj->audioSource.get(), src);
    EXPECT_TRUE(obj->isMute);
    EXPECT_TRUE(src->mute && src->isPaused());
    obj->playSnd(tone("step", 0.2f), 1);  // a muted emitter makes no sound at all
    EXPECT_EQ(src->voice()->oneShotCount(), 0);

    SndControl::MuteSnd(false);
    // Switching the object off and on runs the enabling again, which must clear the flag, the
    // source's mute and its pause together.
    step->setActive(false);
    step->setActive(true);
    EXPECT_FALSE(obj->isMute || src->mute || src->isPaused());
}

TEST_F(SndWorld, EmitterWithoutASourceDisablesItself) {
    GameObject* g = w.createObject("silent");
    auto* obj = g->addComponent<AudioObj>();
    EXPECT_FALSE(obj->enabled());
    obj->playSnd(tone("x", 0.2f), 1);
    obj->playBackground(tone("y", 1));
    obj->setMute(true);  // tolerated
    EXPECT_TRUE(obj->isMute);
}

TEST_F(SndWorld, EmitterBackgroundKeepsTheClipPlayingReplacesAnotherAndStopsOnNone) {
    GameObject* g = w.createObject("engine");
    auto* src = g->addComponent<AudioSource>();
    src->loop = true;
    auto* obj = g->addComponent<AudioObj>();
    auto idle = tone("idle", 1), rev = tone("rev", 1), impact = tone("impact", 0.2f);
    obj->playBackground(idle);
    frames(30);
    obj->playBackground(idle);
    // 30 frames of 1/60 s put the loop at 0.5 s; a restart by the second call would read 0.
    EXPECT_NEAR(src->time(), 0.5f, 1e-3);
    obj->playSnd(impact, 0.5f);  // a one-shot over the loop
    EXPECT_TRUE(src->isClipPlaying(impact));
    obj->playBackground(rev);
    EXPECT_EQ(src->clip, rev);
    EXPECT_NEAR(src->time(), 0.0f, 1e-6);
    EXPECT_TRUE(src->isPlaying());
    obj->playBackground(nullptr);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SndWorld, EmitterTakesTheSourceItWasGivenOverItsOwn) {
    GameObject* speaker = w.createObject("speaker");
    auto* far = speaker->addComponent<AudioSource>();
    GameObject* g = w.createObject("switch");
    auto* own = g->addComponent<AudioSource>();
    auto* obj = g->addComponent<AudioObj>();
    // The emitter already had its own source to use, so muting must follow the field as it stands
    // at the call.
    obj->audioSource = far;
    obj->setMute(true);
    EXPECT_TRUE(far->mute);
    EXPECT_FALSE(own->mute);
}
