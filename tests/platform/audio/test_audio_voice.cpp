/*
 * Runs voices through play, pause, seek, loop and one-shots and checks state, time and counts
 * after chosen amounts of simulated time. The parameterized tests share a fixture that opens one
 * device per test and advances it by hand in small frames, so results do not depend on real time.
 * Voices are locals of a test and end before the fixture's device, except where the reverse order
 * is the point. The last two tests open their own devices: one checks what a second device
 * becomes, the other lets mixed output drive the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_test_util.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voice.h"

using namespace tarvex;
using namespace tarvex::test;
using State = AudioVoice::State;

namespace tarvex {
// GoogleTest finds this through the enum's namespace and uses it when it prints a test parameter.
// It tells apart just the two outputs the suite below is run with.
void PrintTo(AudioOutput o, std::ostream* os) { *os << (o == AudioOutput::Null ? "Null" : "StateOnly"); }
}  // namespace tarvex

namespace {

// The voice state machine must read the same on the state-only device and on OpenAL's null
// driver under the manual clock: both are run by every test below.
class VoiceStates : public testing::TestWithParam<AudioOutput> {
protected:
    VoiceStates() : device(options(GetParam())) {}
    // Static because the constructor calls it to build the device, before any member exists.
    static AudioDeviceOptions options(AudioOutput o) {
        AudioDeviceOptions opt;
        opt.output = o;
        // Small enough for a test to use up every one-shot source with a few calls.
        opt.oneShotSources = 4;
        return opt;
    }
    // Rounds the frame count instead of truncating it: 0.48 / 0.02 may come out just under 24 in
    // floating point, and a lost frame would shift the times checked.
    void step(float seconds, float frame = 0.02f) {
        for (long i = std::lround(seconds / frame); i > 0; --i) device.update(frame);
    }
    AudioDevice device;
    std::shared_ptr<AudioClip> second = toneClip(1.0f, "second");
    std::shared_ptr<AudioClip> shortClip = toneClip(0.1f, "short");
};

}  // namespace

TEST_P(VoiceStates, OpensWhatWasAskedWithTheManualClock) {
    EXPECT_EQ(device.backend(), GetParam());
    EXPECT_EQ(device.clock(), AudioClock::Manual);
}

TEST_P(VoiceStates, PlayedClipEndsAfterItsLength) {
    AudioVoice v(device);
    EXPECT_FALSE(v.isPlaying());
    v.play();  // no clip: nothing
    EXPECT_FALSE(v.isPlaying());
    v.setClip(second);
    v.play();
    EXPECT_TRUE(v.isPlaying());
    EXPECT_TRUE(v.isClipPlaying(second.get()));
    step(0.5f);
    EXPECT_NEAR(v.time(), 0.5f, 1e-3f);
    // Now at 0.98 s, one frame short of the end; the next 0.04 s passes it. An ended voice is
    // Stopped and its time goes back to 0.
    step(0.48f);
    EXPECT_TRUE(v.isPlaying());
    step(0.04f);
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(v.state(), State::Stopped);
    EXPECT_EQ(v.time(), 0.0f);
}

TEST_P(VoiceStates, PauseHoldsOnlyItsOwnVoice) {
    AudioVoice game(device), gui(device);
    game.setClip(second);
    gui.setClip(second);
    game.play();
    gui.play();
    step(0.3f);
    game.pause();
    EXPECT_EQ(game.state(), State::Paused);
    EXPECT_FALSE(game.isPlaying());
    // The paused voice stays at 0.3 s while the other goes on to 0.8 s, although both share one
    // device and one clip.
    step(0.5f);
    EXPECT_NEAR(game.time(), 0.3f, 1e-3f);
    EXPECT_NEAR(gui.time(), 0.8f, 1e-3f);
    game.unpause();
    EXPECT_TRUE(game.isPlaying());
    // After the resume the first voice reaches 0.6 s, while the other would be at 1.1 s and has
    // therefore ended.
    step(0.3f);
    EXPECT_FALSE(gui.isPlaying());  // ended at 1 s
    EXPECT_NEAR(game.time(), 0.6f, 1e-3f);
}

TEST_P(VoiceStates, StopPlayAgainAndClipChange) {
    AudioVoice v(device);
    v.setClip(second);
    v.play();
    step(0.4f);
    // Calling play() on a voice that already plays restarts it rather than being ignored.
    v.play();  // from the start again
    EXPECT_EQ(v.time(), 0.0f);
    v.pause();
    v.play();  // also releases the pause
    EXPECT_TRUE(v.isPlaying());
    v.stop();
    EXPECT_EQ(v.state(), State::Stopped);
    v.play();
    v.setClip(second);  // the same clip changes nothing
    EXPECT_TRUE(v.isPlaying());
    v.setClip(shortClip);  // another one stops the voice
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(v.clip(), shortClip);
}

TEST_P(VoiceStates, LoopWrapsAndSeekMovesTheClip) {
    AudioVoice v(device);
    v.setClip(second);
    v.setLoop(true);
    v.play();
    // Two full passes and a half: the time reported is the place within the clip, not the total
    // played.
    step(2.5f);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_NEAR(v.time(), 0.5f, 1e-3f);
    v.setTime(0.9f);
    EXPECT_NEAR(v.time(), 0.9f, 1e-3f);
    // Turning the loop off in mid-play lets the current pass finish: from 0.9 s, another 0.12 s
    // crosses the end and the voice stops.
    v.setLoop(false);
    step(0.12f);
    EXPECT_FALSE(v.isPlaying());
    v.setTime(0.5f);  // stopped: ignored
    EXPECT_EQ(v.time(), 0.0f);
}

TEST_P(VoiceStates, PitchScalesTheClipsRunTime) {
    AudioVoice v(device);
    v.setClip(second);
    v.setPitch(2.0f);
    v.play();
    // At double pitch 0.48 s covers 0.96 s of the clip, and the next 0.04 s takes it past the end.
    step(0.48f);
    EXPECT_TRUE(v.isPlaying());
    step(0.04f);
    EXPECT_FALSE(v.isPlaying());

    testing::internal::CaptureStderr();
    v.setPitch(-0.3f);  // no reverse playback: forwards, slowly
    testing::internal::GetCapturedStderr();
    // The voice keeps the value it was given for reading back and clamps only the one it plays
    // with. One second of playing therefore advances the clip by kMinPitch seconds.
    EXPECT_EQ(v.pitch(), -0.3f);
    EXPECT_EQ(v.effectivePitch(), AudioVoice::kMinPitch);
    v.play();
    step(1.0f);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_NEAR(v.time(), AudioVoice::kMinPitch, 1e-3f);
}

TEST_P(VoiceStates, OneShotsOverlapTheMainClipAndEachOther) {
    AudioVoice v(device);
    v.setClip(second);
    v.setLoop(true);
    v.play();
    v.playOneShot(shortClip, 0.5f);
    // The second one-shot starts 0.06 s after the first. At 0.12 s the first is past its 0.1 s
    // while the second has run 0.06 s, so the count falls one at a time.
    step(0.06f);
    v.playOneShot(shortClip);
    EXPECT_EQ(v.oneShotCount(), 2);
    EXPECT_TRUE(v.isClipPlaying(shortClip.get()));
    step(0.06f);  // the first has ended
    EXPECT_EQ(v.oneShotCount(), 1);
    step(0.06f);
    EXPECT_EQ(v.oneShotCount(), 0);
    EXPECT_FALSE(v.isClipPlaying(shortClip.get()));
    EXPECT_TRUE(v.isPlaying());  // the looped main clip went on throughout

    v.stop();  // stopping the main clip leaves one-shots alone; stopOneShots cuts them
    // A stopped voice still takes one-shots, since they do not depend on the main clip.
    v.playOneShot(shortClip);
    EXPECT_EQ(v.oneShotCount(), 1);
    v.stopOneShots();
    EXPECT_EQ(v.oneShotCount(), 0);
}

TEST_P(VoiceStates, PausedVoiceHoldsItsOneShots) {
    AudioVoice v(device), other(device);
    v.playOneShot(shortClip);
    // No main clip is set, so this also shows that pausing works on a voice that has only
    // one-shots.
    v.pause();
    v.playOneShot(shortClip);  // waits for the resume
    other.playOneShot(shortClip);
    step(0.5f);
    // Held one-shots still count, but they are not reported as playing until the voice resumes.
    EXPECT_EQ(v.oneShotCount(), 2);
    EXPECT_FALSE(v.isClipPlaying(shortClip.get()));
    EXPECT_EQ(other.oneShotCount(), 0);
    v.unpause();
    EXPECT_TRUE(v.isClipPlaying(shortClip.get()));
    // No time passed before the pause, so both one-shots have their full 0.1 s left and end
    // together.
    step(0.12f);
    EXPECT_EQ(v.oneShotCount(), 0);
}

TEST_P(VoiceStates, BusyOneShotSourcesCutTheOldest) {
    AudioVoice a(device), b(device);
    auto longer = toneClip(0.5f, "longer");
    a.playOneShot(second);  // the oldest
    step(0.04f);
    a.playOneShot(longer);
    b.playOneShot(longer);
    b.playOneShot(longer);
    // The source is taken by age across all voices, not from the caller's own: a's first one-shot
    // goes, although it had the most time left (0.96 s against 0.5 s).
    b.playOneShot(shortClip);  // fifth on four sources
    EXPECT_EQ(device.activeOneShots(), 4);
    EXPECT_FALSE(a.isClipPlaying(second.get()));
    EXPECT_TRUE(b.isClipPlaying(shortClip.get()));
}

TEST_P(VoiceStates, VolumesAndMasterAreKeptInRange) {
    AudioVoice v(device);
    // Volumes are clamped to the range 0 to 1, not rejected.
    v.setVolume(1.5f);
    EXPECT_EQ(v.volume(), 1.0f);
    v.setVolume(-1.0f);
    EXPECT_EQ(v.volume(), 0.0f);
    device.setMasterVolume(2.0f);
    EXPECT_EQ(device.masterVolume(), 1.0f);
    device.setMasterVolume(0.25f);
    EXPECT_EQ(device.masterVolume(), 0.25f);
    v.setMute(true);  // mute silences but does not stop
    v.setClip(second);
    v.play();
    EXPECT_TRUE(v.isPlaying());
}

TEST_P(VoiceStates, VoiceOutlivingItsDeviceIsInert) {
    // State-only for both parameters, because the fixture's device is already open.
    auto d = std::make_unique<AudioDevice>(options(AudioOutput::StateOnly));
    AudioVoice v(*d);
    v.setClip(second);
    v.play();
    // The voice is still alive here. Every call after this must cope with a device that is gone:
    // playing does nothing, and the queries report silence.
    d.reset();
    EXPECT_FALSE(v.isPlaying());
    v.play();
    v.playOneShot(shortClip);
    v.setVolume(0.5f);
    EXPECT_EQ(v.oneShotCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, VoiceStates, testing::Values(AudioOutput::StateOnly, AudioOutput::Null),
                         [](const testing::TestParamInfo<AudioOutput>& i) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return i.param == AudioOutput::Null ? "NullDriver" : "StateOnly";
                         });

TEST(AudioDevice, SecondDeviceIsStateOnly) {
    AudioDevice first;
    testing::internal::CaptureStderr();
    AudioDevice second;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("second audio device"), std::string::npos);
    EXPECT_EQ(second.backend(), AudioOutput::StateOnly);
    // Opening another device does not take over the role of the current one.
    EXPECT_EQ(AudioDevice::current(), &first);
}

TEST(AudioDevice, DeviceClockFollowsRealPlayback) {
    AudioDeviceOptions opt;
    opt.output = AudioOutput::Loopback;
    opt.clock = AudioClock::Device;
    AudioDevice device(opt);
    ASSERT_EQ(device.backend(), AudioOutput::Loopback);
    auto clip = toneClip(0.1f);
    AudioVoice v(device);
    v.setClip(clip);
    v.play();
    v.playOneShot(clip);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_EQ(v.oneShotCount(), 1);
    // the loopback device mixes only what is asked for: frames of 1/60 s, 0.2 s in all
    std::vector<std::int16_t> frame(2 * AudioDevice::kLoopbackFrequency / 60);
    // At f == 3 three frames, or 0.05 s, have been mixed. All 12 make 0.2 s, twice the clip's
    // length, which leaves room for the end to be noticed.
    for (int f = 0; f < 12; ++f) {
        if (f == 3) { EXPECT_TRUE(v.isPlaying()) << "0.05 s into a clip of 0.1 s"; }
        // Mixing comes first in each frame, because it is what moves playback on; update() can
        // then see voices that have ended.
        ASSERT_TRUE(device.render(frame));
        device.update(1.0f / 60.0f);
    }
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(v.oneShotCount(), 0);
    EXPECT_EQ(v.state(), State::Stopped);
}
