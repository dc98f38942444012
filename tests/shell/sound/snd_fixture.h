#pragma once
// A headless world holding the sound controller and the GUI control built from their shipped
// templates, with the clip lists swapped for tones of known length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_voice.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "shell/gui_control.h"
#include "shell/snd_control.h"
#include "support/test_world.h"

namespace tarvex::test {

inline constexpr float kFrame = 1.0f / 60;

/// `seconds` of a 440 Hz sine at 8 kHz, amplitude 0.5.
inline std::shared_ptr<AudioClip> tone(const std::string& name, float seconds, float hz = 440) {
    std::vector<float> s(static_cast<size_t>(seconds * 8000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * float(i) / 8000.0f);
    return AudioClip::fromSamples(name, s, 1, 8000);
}

/// The controller's eight one-shot sounds swapped for 0.2 s tones.
inline void toneSounds(SndControl& snd) {
    snd.sounds.clear();
    for (int i = 0; i < 8; ++i) snd.sounds.push_back(tone("s" + std::to_string(i), 0.2f));
}

struct SndWorld : testing::Test, TestWorld {
    World w;
    SndControl* snd = nullptr;
    GuiControl* gui = nullptr;
    AudioSource* main = nullptr;
    AudioSource* music = nullptr;
    AudioSource* guiSrc = nullptr;

    SndWorld() {
        drive(w);
        w.instantiate(Template::load("shell/snd_control"));
        w.instantiate(Template::load("shell/gui_control"));
        snd = SndControl::current;
        gui = GuiControl::current;
        if (!snd || !gui) return;
        main = snd->mainSource.get();
        music = snd->musicSource.get();
        guiSrc = gui->guiSource.get();
        toneSounds(*snd);
        snd->backgrounds = {tone("bg0", 1), tone("bg1", 1), nullptr};
        snd->musics = {tone("m0", 1), tone("m1", 1), nullptr};
    }
    void SetUp() override {
        ASSERT_NE(snd, nullptr);
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(main, nullptr);
        ASSERT_NE(music, nullptr);
        ASSERT_NE(guiSrc, nullptr);
    }
    float masterVolume() { return AudioListener::volume(w); }
};

}  // namespace tarvex::test
