// The sound controller heard through OpenAL Soft's wave writer: game sounds stop in the pause,
// interface sounds are heard in it, and the background comes back on resume. OpenAL Soft fixes
// its driver at its first use in a process, so the world runs in a fresh copy of this program
// and the checks run here on the file it leaves.
#include "snd_fixture.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/child_test.h"

#include "platform/audio/audio_system.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

constexpr const char* kChildVar = "TARVEX_SND_RENDER_TO";
constexpr const char* kTestName = "SndRender.PauseSilencesGameSoundsButNotInterfaceSounds";

void renderChild(const std::filesystem::path& out) {
    using Clock = std::chrono::steady_clock;
    AudioDeviceOptions opt;
    opt.output = AudioOutput::Wave;
    opt.waveFile = out;
    AudioSystem::useDeviceOptions(opt);
    World w;
    // the wave file starts when the device opens: open it now, and time everything from here
    // (loading the controller's clips takes a while)
    ASSERT_EQ(w.system<AudioSystem>().device().backend(), AudioOutput::Wave);
    const auto start = Clock::now();
    AudioSystem::useDeviceOptions(std::nullopt);
    w.instantiate(Template::load("shell/snd_control"));
    w.instantiate(Template::load("shell/gui_control"));
    ASSERT_NE(SndControl::current, nullptr);
    auto since = [&] { return std::chrono::duration<float>(Clock::now() - start).count(); };
    // frames paced at real time, as the window loop runs them
    auto run = [&](float seconds) {
        const auto until = Clock::now() + std::chrono::duration<float>(seconds);
        while (Clock::now() < until) {
            w.step(kFrame);
            std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
        }
    };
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
    std::ofstream(out.string() + ".times") << backgroundAt << ' ' << pauseAt << ' ' << guiAt << ' ' << resumeAt
                                           << ' ' << since();
}

int runChild(const std::filesystem::path& out) { return runTestInChild(kTestName, kChildVar, out.string()); }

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
    if (const char* out = std::getenv(kChildVar)) {
        renderChild(out);
        return;
    }
    // The mixer runs on its own thread, a little behind or ahead of the wall clock (more on a busy
    // machine): the windows keep 0.2 s clear of every change, and a render that still missed them
    // is tried again.
    std::string failure;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("tarvex-snd-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const auto out = dir / "mix.wav";
        ASSERT_EQ(runChild(out), 0);
        float backgroundAt = 0, pauseAt = 0, guiAt = 0, resumeAt = 0, endAt = 0;
        std::ifstream(out.string() + ".times") >> backgroundAt >> pauseAt >> guiAt >> resumeAt >> endAt;
        ASSERT_GT(endAt, 2.4f);

        AudioClip::Result r = AudioClip::loadFile(out);
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(r) << r.error;
        ASSERT_EQ(r.clip->channels(), 2);
        const int rate = r.clip->frequency();
        auto window = [&](float from, float to) {
            auto s = r.clip->samples();
            const auto a = std::min(std::size_t(from * float(rate)) * 2, s.size());
            const auto b = std::min(std::size_t(to * float(rate)) * 2, s.size());
            return s.subspan(a, b - a);
        };
        const float background = rms(window(backgroundAt + 0.2f, pauseAt - 0.2f));
        const float paused = peak(window(pauseAt + 0.2f, guiAt - 0.2f));
        const float gui = rms(window(guiAt + 0.2f, guiAt + 0.4f));
        const float after = rms(window(resumeAt + 0.2f, endAt - 0.2f));
        if (background > 0.05f && paused < 0.002f && gui > 0.05f && after > 0.05f) return;
        failure = "background " + std::to_string(background) + ", paused " + std::to_string(paused) +
                  ", interface sound in the pause " + std::to_string(gui) + ", background after the pause " +
                  std::to_string(after);
    }
    FAIL() << failure;
}
