// The sound controller in a headless world: slots, background and music, volumes and mutes, the
// per-frame re-application of the wanted state, and the pause.
#include "snd_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/rect_layout.h"
#include "scripting/audio_obj.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

// Drives the sound controller through its static calls and reads the outcome from the sources,
// their voices and the listener volume. Loops live in a source's clip field while one-shots are
// counted by its voice, so the two are checked apart. The fixture's loops last 1 s and its
// one-shots 0.2 s, which turns frame counts into positions: 30 frames of 1/60 s are 0.5 s, and 13
// frames outlast a one-shot. The template test and the tests without a usable controller build
// their own world instead. A null clip gets a printable name here, so comparing names never
// dereferences it.
std::string nameOf(const std::shared_ptr<AudioClip>& c) { return c ? c->name() : "(none)"; }

}  // namespace

// Uses a plain world because the fixture replaces the clip lists, and here the lists from the
// template itself are under test.
TEST(SndTemplate, WiresTheSlotsTheLoopsAndBothSources) {
    World w;
    w.instantiate(Template::load("shell/snd_control"));
    SndControl* snd = SndControl::current;
    ASSERT_NE(snd, nullptr);
    const char* slots[] = {"ui_hover", "ui_click", "ui_effect", "ui_weapon_bought",
                           "ui_ammo_bought", "ui_refusal", "ui_screen_open", "ui_weapon_selected"};
    ASSERT_EQ(snd->sounds.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        ASSERT_NE(snd->sounds[i], nullptr) << i;
        // The name only has to contain the file name, so a folder in front of it does no harm. The
        // position in the list matters, since callers choose a sound by its index.
        EXPECT_NE(snd->sounds[i]->name().find(std::string(slots[i]) + ".wav"), std::string::npos) << i;
    }
    ASSERT_EQ(snd->backgrounds.size(), 3u);
    // Slot 0 is left empty in both loop lists, in line with the rule that index 0 stops the loop
    // instead of playing one.
    EXPECT_EQ(snd->backgrounds[0], nullptr);
    EXPECT_NE(nameOf(snd->backgrounds[1]).find("ambience_outdoor_loop.wav"), std::string::npos);
    EXPECT_NE(nameOf(snd->backgrounds[2]).find("ambience_indoor_loop.wav"), std::string::npos);
    ASSERT_EQ(snd->musics.size(), 2u);
    EXPECT_EQ(snd->musics[0], nullptr);
    EXPECT_NE(nameOf(snd->musics[1]).find("music_menu_loop.wav"), std::string::npos);
    ASSERT_TRUE(snd->mainSource && snd->musicSource);
    EXPECT_TRUE(snd->mainSource->loop);
    EXPECT_TRUE(snd->musicSource->loop);
    EXPECT_FALSE(snd->mainSource->ignoreListenerVolume);
    // This flag is what lets the master volume act on sounds while the music keeps its own level.
    EXPECT_TRUE(snd->musicSource->ignoreListenerVolume);
    EXPECT_FALSE(snd->mainSource->isPlaying());  // nothing plays until asked
    EXPECT_EQ(snd->gameObject().scene(), GameObject::kPersistentScene);
}

TEST_F(SndWorld, ASecondControllerRemovesItselfAndTheFirstGoesOn) {
    // The music starts before the duplicates appear, so the last check shows that their removal
    // does not stop what the first controller plays.
    SndControl::PlayMusic(1);
    w.instantiate(Template::load("shell/snd_control"));
    w.instantiate(Template::load("shell/gui_control"));
    frames(1);
    EXPECT_EQ(w.findObjectsOfType<SndControl>(true).size(), 1u);
    EXPECT_EQ(w.findObjectsOfType<GuiControl>(true).size(), 1u);
    EXPECT_EQ(SndControl::current, snd);
    EXPECT_EQ(GuiControl::current, gui);
    EXPECT_TRUE(music->isClipPlaying(snd->musics[1]));
}

TEST_F(SndWorld, BackgroundAndMusicByIndexPlayFromOneAndStopOtherwise) {
    // slot 0 holds a clip but is never played; slot 2 is empty; 3 and -1 are outside
    struct Case {
        int index;
        const char* plays;  // null: stopped and cleared
    } cases[] = {{1, "1"}, {0, nullptr}, {2, nullptr}, {3, nullptr}, {-1, nullptr}};
    // Both sources are set playing this clip before each case. A stop is then a real change, and
    // index 1 has to replace a running clip.
    auto other = tone("other", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SndControl::PlayBackground(other);
        SndControl::PlayMusic(other);
        SndControl::PlayBackground(c.index);
        SndControl::PlayMusic(c.index);
        if (c.plays) {
            EXPECT_EQ(nameOf(main->clip), std::string("bg") + c.plays);
            EXPECT_EQ(nameOf(music->clip), std::string("m") + c.plays);
            EXPECT_TRUE(main->isPlaying());
            EXPECT_TRUE(music->isPlaying());
        } else {
            EXPECT_EQ(main->clip, nullptr);
            EXPECT_EQ(music->clip, nullptr);
            EXPECT_FALSE(main->isPlaying());
            EXPECT_FALSE(music->isPlaying());
        }
    }
}

TEST_F(SndWorld, TheClipAlreadyPlayingIsNotRestarted) {
    SndControl::PlayBackground(1);
    SndControl::PlayMusic(snd->musics[1]);
    frames(30);
    SndControl::PlayBackground(snd->backgrounds[1]);
    SndControl::PlayBackground(1);
    SndControl::PlayMusic(1);
    SndControl::PlayMusic(snd->musics[1]);
    // The position is 0.5 s only if none of the four repeated calls, by index or by clip, started
    // the loop again.
    EXPECT_NEAR(main->time(), 0.5f, 1e-3);
    EXPECT_NEAR(music->time(), 0.5f, 1e-3);
    frames(60);  // both loop
    EXPECT_TRUE(main->isPlaying());
    // 90 frames make 1.5 s, which in a 1 s loop is 0.5 s into the second round.
    EXPECT_NEAR(music->time(), 0.5f, 1e-3);
    // A null clip passed directly is ignored, unlike the index of an empty slot, which stops the
    // background.
    SndControl::PlayBackground(nullptr);  // no clip: left alone
    EXPECT_TRUE(main->isPlaying());
}

TEST_F(SndWorld, SoundSlotsPlayOnTheMainOrTheInterfaceSource) {
    SndControl::PlaySnd(0, 1);
    EXPECT_TRUE(main->isClipPlaying(snd->sounds[0]));
    EXPECT_FALSE(guiSrc->isClipPlaying(snd->sounds[0]));
    SndControl::PlaySndGui(1, 1);
    EXPECT_TRUE(guiSrc->isClipPlaying(snd->sounds[1]));
    EXPECT_FALSE(main->isClipPlaying(snd->sounds[1]));
    // one-shots overlap freely
    SndControl::PlaySnd(0, 0.5f);
    SndControl::PlaySnd(snd->sounds[2], 1);
    // The same clip counts once for each call: two of slot 0 and one of slot 2 make three.
    EXPECT_EQ(main->voice()->oneShotCount(), 3);
    // outside the list, an empty slot, a missing clip: nothing
    snd->sounds[3] = nullptr;
    // The list has eight entries, so -1 and 8 fall just outside it, and 3 is the slot emptied
    // above.
    for (int i : {-1, 3, 8}) {
        SndControl::PlaySnd(i, 1);
        SndControl::PlaySndGui(i, 1);
    }
    SndControl::PlaySndGui(nullptr, 1);
    EXPECT_EQ(main->voice()->oneShotCount(), 3);
    EXPECT_EQ(guiSrc->voice()->oneShotCount(), 1);
    frames(13);  // 0.2 s clips end
    EXPECT_EQ(main->voice()->oneShotCount(), 0);
}

TEST_F(SndWorld, WithoutAGuiSourceInterfaceSoundsFallBackToTheMainSource) {
    // The first pass removes only the source while the control lives on, and the second removes
    // the control itself. The order matters, as the first pass needs the control still in place.
    for (bool removeControl : {false, true}) {
        SCOPED_TRACE(removeControl);
        if (removeControl)
            w.destroy(&gui->gameObject());
        else
            w.destroy(guiSrc);
        // Besides letting the removal finish, 13 frames outlast the 0.2 s tones of the pass
        // before, so they cannot satisfy this pass's checks.
        frames(13);
        SndControl::PlaySndGui(2, 1);
        EXPECT_TRUE(main->isClipPlaying(snd->sounds[2]));
        SndControl::PlaySndGui(snd->sounds[4], 1);
        EXPECT_TRUE(main->isClipPlaying(snd->sounds[4]));
    }
    EXPECT_EQ(GuiControl::current, nullptr);
}

TEST_F(SndWorld, MasterVolumeSilencesSoundsButNeverTheMusic) {
    SndControl::PlayBackground(1);
    SndControl::PlayMusic(1);
    SndControl::SetMusicVolume(0.3f);
    SndControl::SetSoundVolume(0);
    frames(1);
    EXPECT_EQ(snd->soundVolume, 0.0f);
    EXPECT_EQ(masterVolume(), 0.0f);
    EXPECT_EQ(main->voice()->gain(), 0.0f);
    EXPECT_EQ(guiSrc->voice()->gain(), 0.0f);
    EXPECT_FLOAT_EQ(music->voice()->gain(), 0.3f);
    SndControl::SetSoundVolume(0.6f);
    // No frame runs between the call and this check, so a new volume must show at once.
    EXPECT_FLOAT_EQ(main->voice()->gain(), 0.6f);
    EXPECT_FLOAT_EQ(music->voice()->gain(), 0.3f);
    // the music sample of the settings plays on the music source
    SndControl::PlayMusicOneShot(0);
    EXPECT_TRUE(music->isClipPlaying(snd->sounds[0]));
    // Index 8 is one past the end, so the count stays at the single one-shot started before.
    SndControl::PlayMusicOneShot(8);
    EXPECT_EQ(music->voice()->oneShotCount(), 1);
}

TEST_F(SndWorld, MutingSoundsTakesTheInterfaceAlongButNotTheMusic) {
    // The four pairs cover every combination, and the last one checks that both mutes can be
    // lifted again.
    struct Case {
        bool muteSnd, muteMusic;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.muteSnd << c.muteMusic);
        SndControl::MuteSnd(c.muteSnd);
        SndControl::MuteMusic(c.muteMusic);
        frames(1);
        EXPECT_EQ(snd->soundMute, c.muteSnd);
        EXPECT_EQ(snd->musicMute, c.muteMusic);
        EXPECT_EQ(main->mute, c.muteSnd);
        EXPECT_EQ(guiSrc->mute, c.muteSnd);
        EXPECT_EQ(music->mute, c.muteMusic);
        // Comparing the two truth values tests both directions: a muted source must have zero
        // gain, and an unmuted one must not.
        EXPECT_EQ(guiSrc->voice()->gain() == 0, c.muteSnd);
        EXPECT_EQ(music->voice()->gain() == 0, c.muteMusic);
    }
}

TEST_F(SndWorld, TheWantedStateIsImposedAgainEveryFrame) {
    SndControl::MuteSnd(true);
    SndControl::SetSoundVolume(0.5f);
    SndControl::SetMusicVolume(0.7f);
    // someone else meddles with the sources and the listener
    main->mute = false;
    guiSrc->mute = false;
    music->mute = true;
    music->volume = 1;
    AudioListener::setVolume(w, 1);
    // A single frame has to be enough for the controller to write its stored mutes and volumes
    // over the changes made from outside.
    frames(1);
    EXPECT_TRUE(main->mute);
    EXPECT_TRUE(guiSrc->mute);
    EXPECT_FALSE(music->mute);
    EXPECT_FLOAT_EQ(music->volume, 0.7f);
    EXPECT_FLOAT_EQ(masterVolume(), 0.5f);
    // the wanted fields themselves, set directly, reach the sources on the next frame
    snd->soundMute = false;
    // These assignments bypass the static setters, so only the controller's work in the next frame
    // can carry them to the sources and the listener.
    snd->musicVolume = 0.2f;
    snd->soundVolume = 0.9f;
    frames(1);
    EXPECT_FALSE(main->mute);
    EXPECT_FALSE(guiSrc->mute);
    EXPECT_FLOAT_EQ(music->voice()->gain(), 0.2f);
    EXPECT_FLOAT_EQ(masterVolume(), 0.9f);
}

TEST_F(SndWorld, PauseHoldsGameSoundsAndMusicWhileInterfaceSoundsGoOn) {
    GameObject* radio = w.createObject("radio");
    auto* radioSrc = radio->addComponent<AudioSource>();
    auto* radioObj = radio->addComponent<AudioObj>();
    radioSrc->loop = true;
    radioObj->playBackground(tone("radio", 1));
    GameObject* shelf = w.createObject("shelf");
    shelf->addComponent<AudioSource>();
    auto* shelfObj = shelf->addComponent<AudioObj>();
    shelf->setActive(false);  // inactive emitters are held too

    SndControl::PlayBackground(1);
    SndControl::PlayMusic(1);
    // Six frames bring the three loops to 0.1 s, the position they must keep throughout the pause.
    frames(6);
    SndControl::PlaySnd(0, 1);  // a game sound in flight when the pause begins
    SndControl::PlaySndGui(2, 1);
    SndControl::PauseSound(true);
    SndControl::PauseMusic(true);
    w.time().setTimeScale(0);
    // The time scale is zero, yet these 30 frames still give the interface sound 0.5 s to run,
    // more than its 0.2 s.
    frames(30);
    EXPECT_NEAR(main->time(), 0.1f, 1e-3);
    EXPECT_NEAR(music->time(), 0.1f, 1e-3);
    EXPECT_NEAR(radioSrc->time(), 0.1f, 1e-3);
    EXPECT_TRUE(radioObj->isMute && radioSrc->mute && radioSrc->isPaused());
    EXPECT_TRUE(shelfObj->isMute);
    // A held one-shot does not count as playing, though the voice still keeps it, as the next
    // check shows.
    EXPECT_FALSE(main->isClipPlaying(snd->sounds[0]));
    EXPECT_EQ(main->voice()->oneShotCount(), 1);          // held, not lost
    EXPECT_FALSE(guiSrc->isClipPlaying(snd->sounds[2]));  // the interface sound ran to its end
    SndControl::PlaySndGui(1, 1);                          // and new ones play in the pause
    // Six frames are 0.1 s, halfway through the new tone; the seven after the check take it to
    // about 0.217 s, past its end.
    frames(6);
    EXPECT_TRUE(guiSrc->isClipPlaying(snd->sounds[1]));
    frames(7);
    EXPECT_FALSE(guiSrc->isClipPlaying(snd->sounds[1]));

    SndControl::PauseSound(false);
    SndControl::PauseMusic(false);
    w.time().setTimeScale(1);
    frames(30);
    // The loops carry on from where they were held: 0.1 s plus 30 frames makes 0.6 s.
    EXPECT_NEAR(main->time(), 0.6f, 1e-3);
    EXPECT_NEAR(music->time(), 0.6f, 1e-3);
    EXPECT_NEAR(radioSrc->time(), 0.6f, 1e-3);
    EXPECT_FALSE(radioObj->isMute || radioSrc->mute || radioSrc->isPaused());
    EXPECT_FALSE(shelfObj->isMute);
    EXPECT_EQ(main->voice()->oneShotCount(), 0);  // the held sound finished after the pause

    // with sound muted in the settings, emitters stay muted and held after the pause
    SndControl::MuteSnd(true);
    // Ending a pause must return emitters to the muted state chosen in the settings, not simply
    // unmute them. The radio therefore stays at 0.6 s, while the controller's own source is
    // released from the pause.
    SndControl::PauseSound(true);
    SndControl::PauseSound(false);
    frames(30);
    EXPECT_TRUE(radioObj->isMute && radioSrc->isPaused());
    EXPECT_NEAR(radioSrc->time(), 0.6f, 1e-3);
    EXPECT_FALSE(main->isPaused());
}

TEST_F(SndWorld, RestartStopsBackgroundAndMusic) {
    SndControl::PlayBackground(1);
    SndControl::PlayMusic(1);
    SndControl::PlaySnd(0, 1);
    SndControl::Restart();
    EXPECT_FALSE(main->isPlaying());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(main->clip, nullptr);
    EXPECT_EQ(music->clip, nullptr);
    EXPECT_TRUE(main->isClipPlaying(snd->sounds[0]));  // a one-shot in flight ends by itself
}

TEST_F(SndWorld, StopSoundTestCommandCutsEveryOneShot) {
    SndControl::PlaySnd(0, 1);
    SndControl::PlaySnd(1, 1);
    // The command is called by name and must remove both one-shots while leaving the source
    // enabled, so the commands after it can still play.
    snd->call("stopSndDebug");
    EXPECT_EQ(main->voice()->oneShotCount(), 0);
    EXPECT_TRUE(main->isActiveAndEnabled());
    snd->call("playBackgroundDebug");
    snd->call("playMusicDebug");
    EXPECT_EQ(nameOf(main->clip), "bg1");
    EXPECT_EQ(nameOf(music->clip), "m1");
}

TEST_F(SndWorld, BackgroundAndMusicGoOnAcrossSceneLoads) {
    SndControl::PlayBackground(1);
    SndControl::PlayMusic(1);
    frames(6);
    ASSERT_TRUE(w.loadSceneNow("scenes/example.json"));
    frames(6);
    EXPECT_EQ(SndControl::current, snd);
    EXPECT_EQ(GuiControl::current, gui);
    // Six frames on each side of the load make 0.2 s; a restart caused by the load would read 0.1
    // s.
    EXPECT_NEAR(main->time(), 0.2f, 1e-3);
    EXPECT_NEAR(music->time(), 0.2f, 1e-3);
}

TEST(SndNoController, EveryOperationDoesNothing) {
    World w;
    w.instantiate(Template::load("shell/gui_control"));  // an interface source, but no controller
    AudioSource* gui = GuiControl::current->guiSource.get();
    ASSERT_NE(gui, nullptr);
    ASSERT_EQ(SndControl::current, nullptr);
    auto clip = tone("t", 1);
    SndControl::PlaySnd(0, 1);
    SndControl::PlaySnd(clip, 1);
    // An interface source exists here, so silence shows that interface sounds also need the
    // controller, not just a source to play on.
    SndControl::PlaySndGui(0, 1);
    SndControl::PlaySndGui(clip, 1);
    SndControl::PlayBackground(1);
    SndControl::PlayBackground(clip);
    SndControl::StopBackground();
    SndControl::PlayMusic(1);
    SndControl::PlayMusic(clip);
    SndControl::StopMusic();
    SndControl::PlayMusicOneShot(0);
    SndControl::MuteSnd(true);
    SndControl::MuteMusic(true);
    SndControl::PauseSound(true);
    SndControl::PauseMusic(true);
    SndControl::SetSoundVolume(0);
    SndControl::SetMusicVolume(0);
    SndControl::Restart();
    w.runFrames(2, kFrame);
    EXPECT_FALSE(gui->isClipPlaying(clip));
    EXPECT_FALSE(gui->mute);
    // The volume is still full although zero was requested above, so without a controller the
    // request does not reach the listener.
    EXPECT_EQ(AudioListener::volume(w), 1.0f);
}

TEST(SndNoController, ControllerWithoutSourcesToleratesEverything) {
    World w;
    auto* snd = w.createObject("bare")->addComponent<SndControl>();
    // Filled slots let the calls get past the index checks to the point where a source is needed.
    snd->sounds = {tone("t", 1)};
    snd->musics = {nullptr, tone("m", 1)};
    SndControl::PlaySnd(0, 1);
    SndControl::PlaySndGui(0, 1);
    SndControl::PlayBackground(1);
    SndControl::PlayMusic(1);
    SndControl::PlayMusicOneShot(0);
    SndControl::MuteSnd(true);
    SndControl::MuteMusic(true);
    SndControl::PauseSound(true);
    SndControl::PauseMusic(true);
    SndControl::SetMusicVolume(0.5f);
    SndControl::SetSoundVolume(0.5f);
    SndControl::Restart();
    w.runFrames(2, kFrame);
    // The wanted state is stored even with no source to apply it to, and the master volume still
    // reaches the listener.
    EXPECT_TRUE(snd->soundMute && snd->musicMute);
    EXPECT_FLOAT_EQ(AudioListener::volume(w), 0.5f);
}

// The pause menu's buttons name the hover sound: the pointer entering one plays interface sound 0
// once; moving over it, or entering a button that cannot be used, plays nothing more.
TEST_F(SndWorld, ThePointerEnteringAMenuButtonPlaysTheHoverSound) {
    GuiControl::OpenPauseMenu();
    frames(1);
    auto centre = [&](const char* name) {
        Transform* t = gui->transform().find(std::string("PauseCanvas/Panel/") + name);
        // A button that is not found gives -1, and Resume is checked for that before the pointer
        // moves.
        return t ? screenRectOf(t->gameObject()).center() : Vec2{-1, -1};
    };
    const Vec2 resume = centre("Resume"), quit = centre("Quit"), save = centre("Save");
    ASSERT_GE(resume.x, 0);
    Button* saveButton = gui->transform().find("PauseCanvas/Panel/Save")->gameObject().getComponent<Button>();
    saveButton->interactable = false;
    int played = 0;
    const struct {
        Vec2 at;
        int plays;
    } path[] = {{{5, 5}, 0}, {resume, 1}, {resume + Vec2{3, 2}, 0}, {{5, 5}, 0}, {quit, 1}, {save, 0}, {resume, 1}};
    for (const auto& p : path) {
        w.setInputFeeder([&](Input& in) { in.setPointer(p.at); });
        const bool was = guiSrc->isClipPlaying(snd->sounds[0]);
        const int before = guiSrc->voice()->oneShotCount();
        frames(1);
        const int now = guiSrc->voice()->oneShotCount();
        // The difference in the voice's count over one frame is the number of sounds started in
        // it. This holds only because the 13 frames closing each step let the earlier tone end, so
        // none drops out during the measured frame.
        played = now - before;
        EXPECT_EQ(played, p.plays) << p.at.x << ", " << p.at.y << (was ? " (one still playing)" : "");
        frames(13);  // let the 0.2 s tone end
    }
    // The feeder refers to the local path data while the world belongs to the fixture and outlives
    // the test body, so it is removed here.
    w.setInputFeeder({});
    GuiControl::ClosePauseMenu();
}
