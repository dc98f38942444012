// The sound controller heard through OpenAL Soft's loopback device: game sounds stop in the pause,
// interface sounds are heard in it, and the background comes back on resume. The mix is made frame
// by frame as the world steps, so every change lands at an exact place in the samples.
#include "snd_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/audio_system.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

float rms(std::span<const std::int16_t> s) {
    double sum = 0;
    for (std::int16_t v : s) sum += double(v) * double(v);
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())) / 32768.0);
}

float peak(std::span<const std::int16_t> s) {
    int m = 0;
    for (std::int16_t v : s) m = std::max(m, std::abs(int(v)));
    return float(m) / 32768.0f;
}

}  // namespace

TEST(SndRender, PauseSilencesGameSoundsButNotInterfaceSounds) {
    AudioDeviceOptions opt;
    opt.output = AudioOutput::Loopback;
    AudioSystem::useDeviceOptions(opt);
    World w;
    AudioDevice& device = w.system<AudioSystem>().device();
    AudioSystem::useDeviceOptions(std::nullopt);
    ASSERT_EQ(device.backend(), AudioOutput::Loopback);
    w.instantiate(Template::load("shell/snd_control"));
    w.instantiate(Template::load("shell/gui_control"));
    ASSERT_NE(SndControl::current, nullptr);

    constexpr int kRate = AudioDevice::kLoopbackFrequency;
    constexpr int kFrameSamples = kRate / 60;
    std::vector<std::int16_t> mix;  // interleaved stereo
    // frames as the window loop runs them, each followed by its share of the mix
    auto run = [&](float seconds) {
        for (int f = 0; f < int(seconds * 60.0f + 0.5f); ++f) {
            w.step(kFrame);
            mix.resize(mix.size() + 2 * kFrameSamples);
            ASSERT_TRUE(device.render(std::span(mix).last(2 * kFrameSamples)));
        }
    };
    auto since = [&] { return float(mix.size() / 2) / float(kRate); };

    SndControl::PlayBackground(tone("hum", 1.0f, 440));
    const float backgroundAt = since();
    run(0.5f);
    SndControl::PauseSound(true);
    SndControl::PauseMusic(true);
    w.time().setTimeScale(0);
    const float pauseAt = since();
    run(0.8f);
    const float guiAt = since();
    SndControl::PlaySndGui(tone("chime", 0.6f, 660), 1);
    run(0.6f);
    SndControl::PauseSound(false);
    SndControl::PauseMusic(false);
    w.time().setTimeScale(1);
    const float resumeAt = since();
    run(0.6f);
    const float endAt = since();
    ASSERT_GT(endAt, 2.4f);

    auto window = [&](float from, float to) {
        std::span<const std::int16_t> s(mix);
        const auto a = std::min(std::size_t(from * float(kRate)) * 2, s.size());
        const auto b = std::min(std::size_t(to * float(kRate)) * 2, s.size());
        return s.subspan(a, b - a);
    };
    EXPECT_GT(rms(window(backgroundAt + 0.2f, pauseAt - 0.2f)), 0.05f) << "background";
    EXPECT_LT(peak(window(pauseAt + 0.2f, guiAt - 0.2f)), 0.002f) << "paused";
    EXPECT_GT(rms(window(guiAt + 0.2f, guiAt + 0.4f)), 0.05f) << "interface sound in the pause";
    EXPECT_GT(rms(window(resumeAt + 0.2f, endAt - 0.2f)), 0.05f) << "background after the pause";
}
