// Renders through OpenAL Soft's wave writer and reads back what really came out.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio_test_util.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voice.h"

using namespace tarvex;
using namespace tarvex::test;

TEST(AudioRender, MixReachesTheWaveFileAndFollowsMasterVolume) {
    TempDir dir;
    const auto out = dir.path / "mix.wav";
    using Clock = std::chrono::steady_clock;
    float masterOffAt = 0, musicAt = 0, endAt = 0;
    {
        AudioDeviceOptions opt;
        opt.output = AudioOutput::Wave;
        opt.waveFile = out;
        const auto start = Clock::now();
        AudioDevice device(opt);
        if (device.backend() != AudioOutput::Wave)
            GTEST_SKIP() << "OpenAL was set up earlier in this process; the wave writer needs a fresh one "
                            "(ctest runs each test in its own)";
        EXPECT_EQ(device.clock(), AudioClock::Device);
        auto since = [&] { return std::chrono::duration<float>(Clock::now() - start).count(); };
        auto tone = toneClip(0.25f);
        AudioVoice sound(device), music(device);
        music.setIgnoreListenerVolume(true);
        sound.setClip(tone);
        sound.setLoop(true);
        sound.play();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        device.setMasterVolume(0);  // silences the sound...
        masterOffAt = since();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        music.setClip(tone);  // ...but not a voice that ignores it
        music.setLoop(true);
        music.play();
        musicAt = since();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_TRUE(sound.isPlaying());
        endAt = since();
    }  // closing the device finishes the file
    AudioClip::Result r = AudioClip::loadFile(out);
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.clip->channels(), 2);
    const int rate = r.clip->frequency();
    ASSERT_GT(r.clip->length(), endAt - 0.2f);
    auto window = [&](float from, float to) {
        auto s = r.clip->samples();
        const auto a = std::size_t(from * float(rate)) * 2, b = std::size_t(to * float(rate)) * 2;
        return s.subspan(std::min(a, s.size()), std::min(b, s.size()) - std::min(a, s.size()));
    };
    // a mixer period or two of latency separates what was asked from what was heard
    EXPECT_GT(rmsOf(window(0.15f, masterOffAt - 0.1f)), 0.05f);
    EXPECT_LT(peakOf(window(masterOffAt + 0.2f, musicAt - 0.05f)), 0.002f);
    EXPECT_GT(rmsOf(window(musicAt + 0.2f, endAt - 0.1f)), 0.05f);
}
