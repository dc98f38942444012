/*
 * Drives a message console frame by frame and checks what it shows, reports and plays. Most tests
 * use the ConsoleTest fixture, whose world is stepped at 64 frames a second: a call on ConsoleMsg
 * starts a message, run() steps the world and records the text, and a listener collects each
 * reported message with its frame and narrator. Key presses are scripted by absolute frame number
 * before the frames that need them are stepped. ConsoleMsg keeps its queue, hooks and sound
 * listener in statics, so the fixture resets the hooks and the listener and lets the clearing
 * message end before each test body. The last two tests build their own world, one with no console
 * and one from the console template.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "text/string_data_base.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

// Clips stand for sounds by address only: the console never looks inside one.
struct FakeClips {
    // One slot per clip, so clip(i) takes 0 to 4 and gives a different address for each index.
    int storage[5] = {};
    std::shared_ptr<AudioClip> clip(int i) {
        // The deleter does nothing because the slot belongs to the array: the default one would
        // delete an int as if it were an AudioClip. The pointer is good for comparing, never for
        // reading through.
        return std::shared_ptr<AudioClip>(reinterpret_cast<AudioClip*>(&storage[i]), [](AudioClip*) {});
    }
};

}  // namespace

TEST_F(ConsoleTest, ThreeQueuedTypedMessagesShowInTurnAndKeepTheConsoleBusyToTheEnd) {
    // Taken before anything is queued. The first message starts inside its call, before any step,
    // so it is reported with this very frame number.
    const long long base = w.time().frameCount();
    ConsoleMsg::TypeMsgSeq("ab", 1, 0.5f);
    ConsoleMsg::TypeMsgSeq("cde", 2, 0.5f);
    ConsoleMsg::TypeMsgSeq("f", 0, 0.5f);
    EXPECT_EQ(ConsoleMsg::ticket_fila, 3);
    EXPECT_TRUE(ConsoleMsg::isShowingMsg());
    EXPECT_TRUE(panelShown());

    // "ab": 3 typing steps of 4 frames, then 0.5 s (32 frames) on screen; then "cde" (4 steps),
    // then "f" (2 steps)
    const long long second = base + 3 * 4 + 32, third = second + 4 * 4 + 32, end = third + 2 * 4 + 32;
    // The last frame is base + 132: 44 frames for "ab", 48 for "cde" and 40 for "f". Checking each
    // of the 131 frames before it shows that the console does not report itself idle in the
    // handover between two messages, where a caller waiting for the end could go on too early.
    while (w.time().frameCount() < end - 1) {
        run(1);
        ASSERT_TRUE(ConsoleMsg::isShowingMsg()) << "frame " << w.time().frameCount();
    }
    run(1);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
    EXPECT_EQ(ConsoleMsg::ticket_fila, 0);
    EXPECT_TRUE(ConsoleMsg::console_msg_queue.empty());
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(text->text, "");

    EXPECT_EQ(reported, (std::vector<Reported>{{base, "ab", "narrator 1"},
                                                {second, "cde", "narrator 2"},
                                                {third, "f", "narrator 0"}}));
    // the typing steps, one per four frames, each prefix in turn
    auto at = [&](long long frame) { return shown[static_cast<size_t>(frame - base - 1)]; };
    // shown[0] is frame base + 1, hence the - 1 in at(). A message of n letters takes n + 1 typing
    // steps because the empty prefix has a step of its own: "ab" is "" up to frame 3, "a" from 4,
    // "ab" from 8, and its display time starts at 12.
    EXPECT_EQ(at(base + 3), "");
    EXPECT_EQ(at(base + 4), "a");
    EXPECT_EQ(at(base + 8), "ab");
    EXPECT_EQ(at(second - 1), "ab");
    // The next message starts in the frame that ends the one before, so its empty prefix already
    // replaces "ab" here.
    EXPECT_EQ(at(second), "");
    EXPECT_EQ(at(second + 4), "c");
    EXPECT_EQ(at(second + 12), "cde");
    EXPECT_EQ(at(third + 4), "f");
}

TEST_F(ConsoleTest, EscapeSkipsTheWholeQueue) {
    ConsoleMsg::TypeMsgSeq("first message", 1, 0);
    ConsoleMsg::TypeMsgSeq("second", 1, 0);
    ConsoleMsg::TypeMsgSeq("third", 1, 0);
    // nextFrame() + 10 is the eleventh frame from here, so run(10) stops just before the key and
    // the single step after it is the frame that sees Escape.
    script("f" + std::to_string(nextFrame() + 10) + " tap Escape");
    run(10);
    EXPECT_EQ(text->text, "fi");  // typing step 3 of 14
    run(1);                               // Escape: everything stops; an empty message ends next frame
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(text->text, "");
    EXPECT_TRUE(ConsoleMsg::console_msg_queue.empty());
    EXPECT_TRUE(ConsoleMsg::isShowingMsg());
    run(1);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
    // Long enough to expose a queue that survived. The first message would need 14 * 4 typing
    // frames and the default 5 s, 376 frames in all, so "second" would have been reported within
    // these 600.
    run(600);
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(ConsoleMsg::ticket_fila, 0);
}

TEST_F(ConsoleTest, EscapeIsLeftToTheMainControlWhenItTakesIt) {
    // With this flag set the console leaves Escape alone. The message has a display time of 64
    // frames, so its text can be gone after two only if the key was taken.
    ConsoleMsg::hooks.escapeHandledByMainControl = true;
    ConsoleMsg::ShowMsg("hello", 0, 1);
    script("f" + std::to_string(nextFrame()) + " tap Escape");
    run(2);
    EXPECT_EQ(text->text, "hello");
}

TEST_F(ConsoleTest, PauseFreezesTypingAndDisplayAndIgnoresSkipKeys) {
    // Without a pause this message lasts 52 frames: 5 typing steps of 4 and 32 of display. The
    // frame counts below add up to that sum with the paused frames left out.
    ConsoleMsg::TypeMsg("abcd", 1, 0.5f);
    run(5);
    EXPECT_EQ(text->text, "a");
    w.time().setTimeScale(0);
    script("f" + std::to_string(nextFrame() + 10) + " tap Space");
    // Frames still pass at time scale 0, and the scripted Space falls among them. 200 frames would
    // be enough to finish the message if typing or display ran on unscaled time.
    run(200);
    EXPECT_EQ(text->text, "a");
    EXPECT_FALSE(ConsoleMsg::skip);
    EXPECT_TRUE(ConsoleMsg::isShowingMsg());
    w.time().setTimeScale(1);
    // the step that was due when the pause began comes after the rest of its interval
    run(3);
    EXPECT_EQ(text->text, "ab");
    run(8);
    EXPECT_EQ(text->text, "abcd");
    // 5 + 3 + 8 + 35 is frame 51, the last one on screen; the next step makes 52 and ends the
    // message.
    run(4 + 31);
    EXPECT_TRUE(ConsoleMsg::isShowingMsg());
    run(1);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
}

TEST_F(ConsoleTest, ASkipCompletesTypingThenOnlyALateSkipEndsTheMessage) {
    ConsoleMsg::TypeMsg("abcdefgh", 1, 2);
    const long long f = nextFrame();
    // Space during typing, again 0.25 s into the display (dropped), again at 0.5 s (ends it)
    script("f" + std::to_string(f + 5) + " tap Space\nf" + std::to_string(f + 5 + 16) + " tap Space\nf" +
           std::to_string(f + 5 + 32) + " tap Space");
    // The first Space falls in the sixth frame, between the typing steps at 4 and 8, so the eighth
    // shows the whole text instead of "ab".
    run(8);
    EXPECT_EQ(text->text, "abcdefgh");  // completed at the typing step after the key
    run(20);
    EXPECT_EQ(text->text, "abcdefgh");
    // This reaches the 37th frame, one before the third Space at f + 37. Left alone, the text
    // would stay for 2 s, or 128 frames, so the end one frame later is due to that key.
    run(9);
    EXPECT_TRUE(ConsoleMsg::isShowingMsg());
    run(1);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
    // The request is used up with the message it ended; left set, it would carry over to the next
    // one.
    EXPECT_FALSE(ConsoleMsg::skip);
}

TEST_F(ConsoleTest, ASkipRequestOnlyCountsAfterTheMinimumTime) {
    ConsoleMsg::ShowMsg("shown at once", 1, 3);
    script("f" + std::to_string(nextFrame() + 3) + " tap Q\nf" + std::to_string(nextFrame() + 40) + " tap E");
    run(10);
    EXPECT_TRUE(ConsoleMsg::isShowingMsg());
    // The early Q is dropped, not kept until the minimum time has passed. A remembered request
    // would end the message before E arrives in the 41st frame.
    EXPECT_FALSE(ConsoleMsg::skip);
    run(31);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
}

TEST_F(ConsoleTest, AReplacingMessageDiscardsTheQueueAndAQueuedOneReplacesAShowingReplacingOne) {
    ConsoleMsg::ShowMsgSeq("one", 0, 0);
    ConsoleMsg::ShowMsgSeq("two", 0, 0);
    // ShowMsg does not wait its turn: it takes the screen at once and empties the queue, so "two"
    // is never shown or reported, as the list at the end confirms.
    ConsoleMsg::ShowMsg("only me", 0, 0.25f);
    EXPECT_TRUE(ConsoleMsg::console_msg_queue.empty());
    EXPECT_EQ(ConsoleMsg::ticket_fila, 0);
    EXPECT_EQ(text->text, "only me");
    run(4);
    // "only me" still has 12 of its 16 frames left, but it did not come from the queue, so a
    // queued message does not wait for it.
    ConsoleMsg::ShowMsgSeq("queued", 0, 0.25f);
    EXPECT_EQ(text->text, "queued");
    run(16);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
    std::vector<std::string> texts;
    for (const auto& r : reported) texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "only me", "queued"}));
}

TEST_F(ConsoleTest, DefaultTimeAndTheEmptyMessage) {
    ConsoleMsg::ShowMsg("five seconds", 0, 0);
    // A time of 0 selects the default of 5 s, which is 320 frames: still showing after 319, over
    // after one more.
    run(5 * 64 - 1);
    EXPECT_TRUE(ConsoleMsg::isShowingMsg());
    run(1);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());

    // An empty text hides the panel at once and disregards the 10 s asked for, yet the console
    // stays busy until the next frame.
    ConsoleMsg::ShowMsg("", 0, 10);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(ConsoleMsg::isShowingMsg());
    run(1);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
    EXPECT_EQ(reported.size(), 1u);  // an empty text is not a message
}

TEST_F(ConsoleTest, NarratorsGiveColourPortraitAndSide) {
    const Color entry0{0.1f, 0.2f, 0.3f, 1}, entry1{0.4f, 0.5f, 0.6f, 1}, entry2{0.7f, 0.8f, 0.9f, 1};
    const Color grey{176.0f / 255, 176.0f / 255, 176.0f / 255, 183.0f / 255};
    auto face0 = Sprite::make("face0"), face2 = Sprite::make("face2");
    console->narrators = {{true, true, entry0, face0}, {true, true, entry1, nullptr}, {true, true, entry2, face2}};
    struct Case {
        int narrator;
        Color colour;
        bool left, right;
        std::shared_ptr<Sprite> sprite;
    };
    // The sign picks the side and the absolute value the entry: 2 shows face2 on the left, -2 the
    // same face on the right, and 0 goes right. Entry 1 has no sprite, so neither frame appears.
    // Numbers from 1000 have fixed colours, and 3 lies past the three entries and falls back to
    // grey. The last case is the smallest int, which has no positive counterpart and so cannot
    // simply be negated; it must come out grey too.
    const Case cases[] = {
        {0, entry0, false, true, face0},  {2, entry2, true, false, face2},
        {-2, entry2, false, true, face2}, {1, entry1, false, false, nullptr},
        {1000, grey, false, false, nullptr}, {1004, {1, 235.0f / 255, 4.0f / 255, 1}, false, false, nullptr},
        {1007, {73.0f / 255, 219.0f / 255, 53.0f / 255, 1}, false, false, nullptr},
        {3, grey, false, false, nullptr},  {-2147483647 - 1, grey, false, false, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared so that a sprite left by the case before cannot pass for the one expected now.
        left->sprite = nullptr;
        right->sprite = nullptr;
        ConsoleMsg::ShowMsg("who?", c.narrator, 1);
        EXPECT_EQ(text->color, c.colour) << c.narrator;
        EXPECT_EQ(leftShown(), c.left) << c.narrator;
        EXPECT_EQ(rightShown(), c.right) << c.narrator;
        if (c.sprite) {
            EXPECT_EQ((c.left ? left : right)->sprite, c.sprite) << c.narrator;
        }
        run(1);
    }
    run(64);
    EXPECT_FALSE(leftShown());
    EXPECT_FALSE(rightShown());
}

TEST_F(ConsoleTest, TypingAndAppearSounds) {
    FakeClips clips;
    std::vector<std::pair<const AudioClip*, float>> heard;
    // The listener is a static that refers to a local vector; the fixture's SetUp drops it before
    // the next test of this suite.
    ConsoleMsg::soundListener = [&](const std::shared_ptr<AudioClip>& c, float v) { heard.push_back({c.get(), v}); };
    console->showMsgSnd = clips.clip(0);
    auto click = clips.clip(1);

    ConsoleMsg::ShowMsg("at once", 0, 0.25f);  // appear sound at typeVol
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(static_cast<const AudioClip*>(console->showMsgSnd.get()), 0.5f));
    run(20);

    heard.clear();
    ConsoleMsg::TypeMsg("abc", 0, 0.25f);  // no click clip: the appear sound instead of clicks
    EXPECT_EQ(heard.size(), 1u);
    run(40);

    heard.clear();
    console->TypeSound1 = click;
    ConsoleMsg::TypeMsg("abc", 0, 0.25f);  // one click per typing step, no appear sound
    run(40);
    // Three letters make four typing steps, since the empty prefix counts as one.
    EXPECT_EQ(heard.size(), 4u);
    for (const auto& h : heard) EXPECT_EQ(h.first, click.get());

    heard.clear();
    ConsoleMsg::TypeMsg("abc", 1000, 0.25f);  // the silent narrator
    // Replaces the silent message at once, so the single sound heard must be this one's.
    ConsoleMsg::ShowMsg("abc", 1005, 0.25f);  // a fixed colour keeps the component's sounds
    EXPECT_EQ(heard.size(), 1u);
    run(40);

    heard.clear();
    ConsoleMsg::ToggleTypeSound(false);
    ConsoleMsg::TypeMsg("abc", 0, 0.25f);
    ConsoleMsg::ShowMsg("abc", 0, 0.25f);
    run(40);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ConsoleTest, AMessageListFollowsTheOwnersTextSettings) {
    w.createObject("Strings")->addComponent<StringDataBase>();
    StringDataBase::SetLanguage(1);
    MessageOptions multi;
    multi.multiNarrator = true;
    multi.byStringDataBase = 0;
    // With multiNarrator each entry starts with a sign and two digits that name its narrator:
    // "-0212" is narrator -2 saying "12". Language 1 then picks the part after the slash of the
    // first entry.
    ConsoleMsg::ShowMsgList({"+01Get Ready.../Pista Quente...", "-0212"}, true, false, multi);
    MessageOptions byId;
    byId.byStringDataBase = 1;
    byId.narrator = 2;
    ConsoleMsg::ShowMsgList({"101"}, false, false, byId);  // showMsg off: nothing
    run(64 * 5 * 2 + 2);
    // By id, "101" is looked up and gives the Portuguese text, while "plain" is no number and is
    // shown as it stands. Both take narrator 2 from the options.
    ConsoleMsg::ShowMsgList({"101", "plain"}, true, true, byId);
    run(64 * 12);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& r : reported) got.push_back({r.text, r.who});
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"Pista Quente...", "narrator 1"},
                                                                     {"12", "narrator -2"},
                                                                     {"Pista Quente...", "narrator 2"},
                                                                     {"plain", "narrator 2"}}));
    // The language is set through a static call and would outlive this test's world.
    StringDataBase::SetLanguage(0);
}

TEST_F(ConsoleTest, DeactivatingTheConsoleEndsItsMessagesAndAnInactiveOneIgnoresNewOnes) {
    ConsoleMsg::ShowMsgSeq("one", 0, 0);
    ConsoleMsg::ShowMsgSeq("two", 0, 0);
    // Takes effect inside the call: the checks that follow run without a step.
    root->setActive(false);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
    EXPECT_TRUE(ConsoleMsg::console_msg_queue.empty());
    ConsoleMsg::ShowMsgSeq("three", 0, 0);
    EXPECT_TRUE(ConsoleMsg::console_msg_queue.empty());
    root->setActive(true);
    ConsoleMsg::ShowMsgSeq("four", 0, 0.25f);
    EXPECT_EQ(text->text, "four");
    run(17);
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
}

TEST(ConsoleMsgStatics, DoNothingWithoutAConsole) {
    World w;
    ConsoleMsg::ShowMsg("nobody hears this", 0, 1, true, true);
    ConsoleMsg::Skip();
    ConsoleMsg::SkipAll();
    EXPECT_FALSE(ConsoleMsg::isShowingMsg());
    EXPECT_TRUE(ConsoleMsg::console_msg_queue.empty());
}

TEST(ConsoleTemplate, PutsAWorkingConsoleIntoAScene) {
    World w;
    std::vector<std::string> heard;
    w.addPlayerMessageListener([&](long long, const std::string& t, const std::string& who) { heard.push_back(who + ": " + t); });
    Template t = Template::load("ui/console");
    ASSERT_TRUE(t.valid());
    GameObject* root = w.instantiate(t);
    ASSERT_NE(root, nullptr);
    auto* console = root->getComponent<ConsoleMsg>();
    ASSERT_EQ(ConsoleMsg::current, console);
    ASSERT_TRUE(console->console_msg);
    ASSERT_TRUE(console->console_Panel);
    ASSERT_TRUE(console->leftPortrait && console->rightPortrait);
    console->narrators[1].portrait = Sprite::make("face");
    // Lets the clearing message of creation end first, as the fixture does; it must not show up in
    // heard either.
    w.runFrames(2, kDt);
    ConsoleMsg::ShowMsg("Get Ready...", 1, 1);
    EXPECT_TRUE(console->console_Panel->activeInHierarchy());
    EXPECT_EQ(console->console_msg->text, "Get Ready...");
    EXPECT_TRUE(console->leftPortrait->gameObject().activeInHierarchy());
    EXPECT_EQ(heard, (std::vector<std::string>{"narrator 1: Get Ready..."}));
    // The message lasts 1 s, or 64 frames, so 70 are enough to see the panel close.
    w.runFrames(70, kDt);
    EXPECT_FALSE(console->console_Panel->activeInHierarchy());
}
