// Renders through OpenAL Soft's wave writer and reads back what really came out. OpenAL Soft
// fixes its driver at its first use in a process, so the rendering runs in a fresh copy of this
// test program and the checks run here on the file it leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/child_test.h"

#include "audio_test_util.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_voice.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

constexpr const char* kChildVar = "TARVEX_AUDIO_RENDER_TO";
constexpr const char* kTestName = "AudioRender.MixReachesTheWaveFileAndFollowsMasterVolume";

// Plays a looped tone, turns the master volume off, then starts a voice that ignores it; writes
// the moments of those changes (seconds since the device opened) beside the wave file.
void renderChild(const std::filesystem::path& out) {
    using Clock = std::chrono::steady_clock;
    AudioDeviceOptions opt;
    opt.output = AudioOutput::Wave;
    opt.waveFile = out;
    const auto start = Clock::now();
    AudioDevice device(opt);
    ASSERT_EQ(device.backend(), AudioOutput::Wave);
    EXPECT_EQ(device.clock(), AudioClock::Device);
    auto since = [&] { return std::chrono::duration<float>(Clock::now() - start).count(); };
    auto tone = toneClip(0.25f);
    AudioVoice sound(device), music(device);
    music.setIgnoreListenerVolume(true);
    sound.setClip(tone);
    sound.setLoop(true);
    sound.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    device.setMasterVolume(0);
    const float masterOffAt = since();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    music.setClip(tone);
    music.setLoop(true);
    music.play();
    const float musicAt = since();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(sound.isPlaying());
    std::ofstream(out.string() + ".times") << masterOffAt << ' ' << musicAt << ' ' << since();
}

int runChild(const std::filesystem::path& out) { return runTestInChild(kTestName, kChildVar, out.string()); }

}  // namespace

TEST(AudioRender, MixReachesTheWaveFileAndFollowsMasterVolume) {
    if (const char* out = std::getenv(kChildVar)) {
        renderChild(out);
        return;
    }
    // The mixer runs on its own thread against the wall clock: on a machine busy with other work it
    // can fall behind by more than the margins below, so a render that missed them is tried again.
    std::string failure;
    for (int attempt = 0; attempt < 3; ++attempt) {
        TempDir dir;
        const auto out = dir.path / "mix.wav";
        ASSERT_EQ(runChild(out), 0);
        float masterOffAt = 0, musicAt = 0, endAt = 0;
        std::ifstream(out.string() + ".times") >> masterOffAt >> musicAt >> endAt;
        ASSERT_GT(endAt, 1.4f);

        AudioClip::Result r = AudioClip::loadFile(out);
        ASSERT_TRUE(r) << r.error;
        ASSERT_EQ(r.clip->channels(), 2);
        const int rate = r.clip->frequency();
        ASSERT_GT(r.clip->length(), endAt - 0.2f);
        auto window = [&](float from, float to) {
            auto s = r.clip->samples();
            const auto a = std::min(std::size_t(from * float(rate)) * 2, s.size());
            const auto b = std::min(std::size_t(to * float(rate)) * 2, s.size());
            return s.subspan(a, b - a);
        };
        // a mixer period or two of latency separates what was asked from what was heard
        const float before = rmsOf(window(0.15f, masterOffAt - 0.1f));
        const float silent = peakOf(window(masterOffAt + 0.2f, musicAt - 0.05f));
        const float music = rmsOf(window(musicAt + 0.2f, endAt - 0.1f));
        if (before > 0.05f && silent < 0.002f && music > 0.05f) return;
        failure = "rms before " + std::to_string(before) + ", peak while muted " + std::to_string(silent) +
                  ", rms of the music " + std::to_string(music);
    }
    FAIL() << failure;
}
