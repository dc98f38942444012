// Renders through OpenAL Soft's loopback device and checks what really came out: the mix is made
// frame by frame as the test asks for it, so every change lands at an exact place in the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "audio_test_util.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voice.h"

using namespace tarvex;
using namespace tarvex::test;

TEST(AudioRender, MixReachesTheOutputAndFollowsMasterVolume) {
    AudioDeviceOptions opt;
    opt.output = AudioOutput::Loopback;
    AudioDevice device(opt);
    ASSERT_EQ(device.backend(), AudioOutput::Loopback);
    EXPECT_EQ(device.clock(), AudioClock::Device);
    constexpr int kRate = AudioDevice::kLoopbackFrequency;
    constexpr int kFrameSamples = kRate / 60;
    std::vector<std::int16_t> mix;  // interleaved stereo
    // frames of 1/60 s: each mixes its share of the output, then the device updates
    auto run = [&](float seconds) {
        for (int f = 0; f < int(seconds * 60.0f + 0.5f); ++f) {
            mix.resize(mix.size() + 2 * kFrameSamples);
            ASSERT_TRUE(device.render(std::span(mix).last(2 * kFrameSamples)));
            device.update(1.0f / 60.0f);
        }
    };
    auto since = [&] { return float(mix.size() / 2) / float(kRate); };

    // a looped tone, then the master volume off, then a voice that ignores it
    auto tone = toneClip(0.25f);
    AudioVoice sound(device), music(device);
    music.setIgnoreListenerVolume(true);
    sound.setClip(tone);
    sound.setLoop(true);
    sound.play();
    run(0.5f);
    device.setMasterVolume(0);
    const float masterOffAt = since();
    run(0.5f);
    music.setClip(tone);
    music.setLoop(true);
    music.play();
    const float musicAt = since();
    run(0.5f);
    EXPECT_TRUE(sound.isPlaying());
    const float endAt = since();
    ASSERT_GT(endAt, 1.4f);

    auto window = [&](float from, float to) {
        std::span<const std::int16_t> s(mix);
        const auto a = std::min(std::size_t(from * float(kRate)) * 2, s.size());
        const auto b = std::min(std::size_t(to * float(kRate)) * 2, s.size());
        return s.subspan(a, b - a);
    };
    // OpenAL fades a change of gain in over a few milliseconds
    EXPECT_GT(rmsOf(window(0.15f, masterOffAt - 0.1f)), 0.05f) << "the tone before the master volume went off";
    EXPECT_LT(peakOf(window(masterOffAt + 0.2f, musicAt - 0.05f)), 0.002f) << "silence while muted";
    EXPECT_GT(rmsOf(window(musicAt + 0.2f, endAt - 0.1f)), 0.05f) << "the voice that ignores the master volume";
}
