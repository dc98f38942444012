// Recorded play-throughs: the seed and frame-step lines of the input-script format, and a world
// recorded under uneven frame times replayed by another, frame for frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/input_recorder.h"
#include "platform/core/input_script.h"
#include "platform/core/world.h"

using namespace tarvex;

TEST(Recordings, SeedAndFrameStepLines) {
    auto s = InputScript::parse("# recorded\nseed 42\nf1 dt 604800\nf1 down R\nf3 dt 302400\nf4 up R\n");
    ASSERT_TRUE(s) << s.error();
    ASSERT_TRUE(s->seed());
    EXPECT_EQ(*s->seed(), 42u);
    // The dt lines give the length of single frames. They are kept apart from the events, so only
    // the press and the release are counted below, and a frame without such a line reports -1.
    EXPECT_TRUE(s->hasFrameSteps());
    EXPECT_EQ(s->frameTicks(1), 604800);
    EXPECT_EQ(s->frameTicks(2), -1);
    EXPECT_EQ(s->frameTicks(3), 302400);
    EXPECT_EQ(s->frameTicks(9), -1);
    EXPECT_EQ(s->events().size(), 2u);
    auto plain = InputScript::parse("0.5 down R\n");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->seed());
    EXPECT_FALSE(plain->hasFrameSteps());

    struct Bad {
        const char* text;
        const char* expect;
    } bad[] = {
        {"seed", "seed needs one whole number"},
        {"seed x", "seed needs one whole number"},
        {"seed 1 2", "seed needs one whole number"},
        {"seed 1\nseed 1", "rec.input:2: a second seed line"},
        {"0.5 dt 100", "dt needs a frame number"},
        {"f3 dt -1", "dt needs a whole number of ticks"},
        {"f3 dt", "dt needs a whole number of ticks"},
        {"f3 dt 5\nf2 dt 5", "rec.input:2: dt frames must rise"},
    };
    for (const Bad& b : bad) {
        auto r = InputScript::parse(b.text, "rec.input");
        EXPECT_FALSE(r) << b.text;
        // A failed EXPECT does not stop the test, so the error is read only if there is one.
        if (!r) {
            EXPECT_NE(r.error().find(b.expect), std::string::npos) << r.error();
        }
    }
}

namespace {

/// What a frame looked like to the game: its time and its input.
std::string frameState(World& w) {
    const Input& in = w.input();
    std::string s = std::to_string(w.time().frameCount()) + " t" + std::to_string(w.time().ticks());
    for (KeyCode k : {KeyCode::R, KeyCode::Mouse0, KeyCode::W, KeyCode::Space}) {
        s += in.getKey(k) ? " held" : " -";
        s += in.getKeyDown(k) ? "D" : "";
        s += in.getKeyUp(k) ? "U" : "";
    }
    s += " d" + std::to_string(in.mouseDelta().x) + "," + std::to_string(in.mouseDelta().y);
    s += " p" + std::to_string(in.mousePosition().x) + "," + std::to_string(in.mousePosition().y);
    s += " w" + std::to_string(in.mouseScrollDelta().y);
    s += in.cursorLocked() ? " locked" : " free";
    return s;
}

}  // namespace

TEST(Recordings, AReplayRepeatsEveryFrameOfTheRecordedRun) {
    // the player: a script plus input fed live (as a window would), under uneven frame times
    auto player = InputScript::parse("0 lock\nf2 tap R\n0.05 down Mouse0\n0.1 up Mouse0\n0.07 move 10.25 -4\n"
                                     "f9 scroll 2\nf11 unlock\nf12 pointer 100.5 33\n");
    ASSERT_TRUE(player) << player.error();
    // The first three steps add up to 0.0703 s, so the press at 0.05 s and the motion at 0.07 s
    // share frame 3, and the release at 0.1 s comes in frame 5.
    const float steps[] = {0.016f, 0.021f, 0.0333f, 0.0071f, 0.05f, 0.016f, 0.016f, 0.1f,
                           0.02f,  0.013f, 0.016f,  0.04f,   0.016f, 0.016f};
    std::vector<std::string> recorded;
    // Declared outside the scope of the world, which is given only a pointer to it, and read after
    // that world is gone.
    InputRecorder rec(77);
    {
        World w;
        w.setInputScript(player.value());
        int frame = 0;
        w.setInputFeeder([&](Input& in) {
            ++frame;
            // W goes down in frame 5 and up in frame 7, and frame 6 adds motion that is in no
            // script.
            if (frame == 5) in.pressKey(KeyCode::W);
            if (frame == 7) in.releaseKey(KeyCode::W);
            if (frame == 6) in.addMouseDelta({-0.5f, 1.75f});
        });
        w.setInputRecorder(&rec);
        for (float dt : steps) {
            w.step(dt);
            recorded.push_back(frameState(w));
        }
    }
    EXPECT_NE(rec.text().find("seed 77\n"), std::string::npos);
    auto replay = InputScript::parse(rec.text(), "recording");
    ASSERT_TRUE(replay) << replay.error() << "\n" << rec.text();
    // A missing seed turns into 0 here and fails the comparison, where a plain dereference would
    // be undefined.
    EXPECT_EQ(replay->seed().value_or(0), 77u);
    World again;
    // This world gets no feeder, so the live key and motion can come only from the recorded text.
    again.setInputScript(replay.value());
    std::vector<std::string> replayed;
    for (size_t i = 0; i < std::size(steps); ++i) {
        // If the 1 s passed here were used, the ticks would differ from the first frame on.
        again.step(1.0f);  // the recording's steps, not this one
        replayed.push_back(frameState(again));
    }
    EXPECT_EQ(replayed, recorded) << rec.text();
}
