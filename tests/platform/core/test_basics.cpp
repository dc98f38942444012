/*
 * Checks the core pieces one by one through their public calls: game time and physics steps,
 * random ranges, the settings file, transform math, input scripts and key codes. The time and
 * input tests step a World by fixed amounts and compare exact frames. The settings tests write a
 * file into a temporary folder, open a store on it and read back both its values and the warnings
 * it logs. The log sink is shared by the whole program, so a test that replaces it puts the empty
 * one back before its list of lines goes away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/core/input_script.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/settings_store.h"
#include "platform/core/world.h"
#include "support/temp_dir.h"

using namespace tarvex;

namespace {
struct TempDir : tarvex::test::TempFolder {
    TempDir() : TempFolder("core") {}
};
}  // namespace

// The gate is 60 / 600 = 0.1 s, which is six frames of 1/60 s, so 600 frames give 100 shots. The
// game time must not drift: if six frames summed to a hair under 0.1, the gate would open on the
// seventh.
TEST(Time, FrameCadenceIsExact) {
    // a 600 rounds-per-minute gate at 60 frames per second opens on every sixth frame
    World w;
    double last = 0;
    std::vector<long long> shots;
    for (int f = 0; f < 600; ++f) {
        w.step(1.0f / 60.0f);
        if (w.time().since(last) >= 60.0 / 600.0) {
            last = w.time().time();
            shots.push_back(w.time().frameCount());
        }
    }
    ASSERT_EQ(shots.size(), 100u);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 6);
    // Compared almost to the last bit, since 600 float steps added up naively would miss 10.
    EXPECT_DOUBLE_EQ(w.time().time(), 10.0);
}

TEST(Time, PhysicsStepsFollowScaledTimeWithACap) {
    struct Counter : Component {
        int steps = 0;
        void fixedUpdate() override { ++steps; }
    };
    World w;
    auto* c = w.createObject("c")->addComponent<Counter>();
    w.runFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(c->steps, 50);  // one second of 0.02 s steps
    // At scale 0 the frames still run but carry no game time, so the count of physics steps stands
    // still.
    w.time().setTimeScale(0);
    w.runFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(c->steps, 50);
    EXPECT_FLOAT_EQ(w.time().deltaTime(), 0);
    w.time().setTimeScale(1);
    w.step(5.0f);  // a stall: capped to 1/3 s of game time, and at most 8 steps
    // A third of a second would hold 16 steps of 0.02 s, but the limit per frame is 8, hence 50 +
    // 8.
    EXPECT_EQ(c->steps, 58);
    // Unscaled time ignores both the pause and the cap: 1 s running, 1 s paused and the 5 s stall.
    EXPECT_NEAR(w.time().unscaledTime(), 7.0, 1e-9);
}

TEST(RandomSource, RangesAndSeeding) {
    // The same seed must give the same first draw, so the generator is seeded again before the
    // second one.
    Random::seed(42);
    float a = Random::range(0.0f, 1.0f);
    Random::seed(42);
    EXPECT_EQ(Random::range(0.0f, 1.0f), a);
    bool sawLo = false;
    for (int i = 0; i < 20000; ++i) {
        float f = Random::range(5.0f, -5.0f);  // reversed bounds are fine
        EXPECT_GE(f, -5.0f);
        EXPECT_LE(f, 5.0f);
        int n = Random::range(0, 3);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);  // upper bound excluded
        sawLo |= n == 0;
    }
    // With three equally likely values, 20000 draws without a single 0 would mean that the lower
    // bound is left out.
    EXPECT_TRUE(sawLo);
    // Equal bounds return that bound, even for integers, where the excluded upper end leaves no
    // value to draw.
    EXPECT_EQ(Random::range(4, 4), 4);
    EXPECT_EQ(Random::range(1.5f, 1.5f), 1.5f);
}

TEST(Settings, StoresReloadsAndSurvivesDamage) {
    TempDir d;
    std::string file = (d.path / "settings.json").string();
    {
        // The inner scopes end each store before the next one opens, so the second can know the
        // values only from the file.
        SettingsStore s(file);
        EXPECT_FALSE(s.hasKey("WCautoReload"));
        s.setInt("WCautoReload", 1);
        s.setFloat("mouseSensibility", 1.25f);
        s.setString("CurrentLanguage", "Русский");
        EXPECT_TRUE(s.save());
    }
    {
        SettingsStore s(file);
        EXPECT_EQ(s.getInt("WCautoReload"), 1);
        EXPECT_FLOAT_EQ(s.getFloat("mouseSensibility"), 1.25f);
        EXPECT_EQ(s.getString("CurrentLanguage"), "Русский");
        EXPECT_EQ(s.getInt("mouseSensibility", 7), 7);  // stored as a float, asked as an int
        s.deleteKey("WCautoReload");
        EXPECT_FALSE(s.hasKey("WCautoReload"));
    }
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store reads it.
    std::ofstream(file) << "{ \"WCautoReload\": {\"i\": 1 ";  // cut short
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it has to be removed before the test
    // returns.
    Log::setSink([&](Log::Level, std::string_view l) { lines.emplace_back(l); });
    SettingsStore damaged(file);
    Log::setSink({});
    EXPECT_FALSE(damaged.hasKey("WCautoReload"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("damaged"), std::string::npos);
    // A store that began from a damaged file is still usable: it starts empty, takes new values
    // and saves them to the same path.
    damaged.setInt("x", 3);
    EXPECT_TRUE(damaged.save());
    EXPECT_EQ(SettingsStore(file).getInt("x"), 3);
}

namespace {
// Binary mode keeps the bytes as they are, so two files can be compared exactly. A file that
// cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// The warnings logged while `fn` runs.
template <class Fn>
std::vector<std::string> warningsOf(Fn fn) {
    std::vector<std::string> lines;
    // Other levels are dropped, so callers can count warnings without regard to other messages.
    Log::setSink([&](Log::Level level, std::string_view l) {
        if (level == Log::Level::Warning) lines.emplace_back(l);
    });
    fn();
    // The sink refers to the local list and must go before that list is returned.
    Log::setSink({});
    return lines;
}
}  // namespace

// One file mixes twelve bad entries with four good ones. Each bad entry must be missing from the
// store and named by exactly one warning, and the good ones must load as if the others were not
// there.
TEST(Settings, EachEntryNotOfTheStoredFormIsSkippedWithOneWarning) {
    TempDir d;
    std::string file = (d.path / "settings.json").string();
    struct Bad {
        const char* key;
        const char* value;
        const char* expect;
    } bad[] = {
        {"over32", R"({"i": 4294967296})", "beyond 32 bits"},
        {"under32", R"({"i": -2147483649})", "beyond 32 bits"},
        {"over64", R"({"i": 18446744073709551615})", "beyond 32 bits"},
        {"fraction", R"({"i": 1.5})", "not a whole number"},
        {"pastFloat", R"({"f": -1e300})", "not a finite float"},
        {"justPastFloat", R"({"f": 3.5e38})", "not a finite float"},
        {"textFloat", R"({"f": "fast"})", "not a number"},
        {"bare", "5", "is not {"},
        {"two", R"({"i": 1, "f": 2})", "is not {"},
        {"unknown", R"({"q": 1})", "is not {"},
        {"numberText", R"({"s": 3})", "is not {"},
        {"empty", "{}", "is not {"},
    };
    // The good entries sit right at the limits: both ends of the 32-bit range, and 3.4e38, just
    // under the largest float of about 3.403e38, while 3.5e38 among the bad ones is just over it.
    // The outer brace stays open here so that the bad entries can be appended.
    std::string text = R"({"max": {"i": 2147483647}, "min": {"i": -2147483648}, "big": {"f": 3.4e38}, "name": {"s": "ok"})";
    for (const Bad& b : bad) text += std::string(", \"") + b.key + "\": " + b.value;
    text += "}";
    std::ofstream(file) << text;

    // The optional lets the store be built inside the lambda, where warnings are caught, and be
    // examined afterwards.
    std::optional<SettingsStore> s;
    auto lines = warningsOf([&] { s.emplace(file); });
    EXPECT_EQ(lines.size(), std::size(bad));
    for (const Bad& b : bad) {
        EXPECT_FALSE(s->hasKey(b.key)) << b.key;
        int named = 0;
        for (const std::string& l : lines)
            if (l.find(std::string("'") + b.key + "'") != std::string::npos) {
                // The quotes around the key make sure that a short one such as 'two' is counted
                // only where the message names it.
                ++named;
                EXPECT_NE(l.find(b.expect), std::string::npos) << l;
            }
        EXPECT_EQ(named, 1) << b.key;
    }
    EXPECT_EQ(s->getInt("max"), 2147483647);
    // Written as a subtraction because 2147483648 alone does not fit an int.
    EXPECT_EQ(s->getInt("min"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(s->getFloat("big"), 3.4e38f);
    EXPECT_EQ(s->getString("name"), "ok");
    EXPECT_TRUE(s->keptAside().empty()) << "a readable file stays where it is";
}

TEST(Settings, AnUnreadableFileIsKeptAsideNeverOverwritten) {
    namespace fs = std::filesystem;
    // Each case makes something at the settings path that cannot be loaded, with the part of the
    // warning that tells the reason. The oversized one holds kMaxFileBytes letters, so the few
    // characters of JSON around them put it past the limit.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* expect;
    } cases[] = {
        {"cut short", [](const fs::path& p) { std::ofstream(p) << R"({"WCautoReload": {"i": 1 )"; }, "is damaged"},
        {"not an object", [](const fs::path& p) { std::ofstream(p) << "[1, 2]"; }, "is damaged"},
        // the parser refuses a number past a double's range outright
        {"past a double", [](const fs::path& p) { std::ofstream(p) << R"({"f": {"f": 1e999}})"; }, "is damaged"},
        {"nested deep", [](const fs::path& p) { std::ofstream(p) << std::string(20000, '[') << std::string(20000, ']'); },
         "is damaged"},
        {"over the size limit",
         [](const fs::path& p) { std::ofstream(p) << "{\"a\": {\"s\": \"" << std::string(SettingsStore::kMaxFileBytes, 'x') << "\"}}"; },
         "over the limit"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "cannot be read"},
    };
    for (const Case& c : cases) {
        TempDir d;
        fs::path file = d.path / "settings.json";
        c.make(file);
        // what an earlier run kept aside stays as it is
        std::ofstream(d.path / "settings.json.unreadable1") << "kept before";
        const bool folder = fs::is_directory(file);
        // A folder has no text to compare, so for that case only its survival as a folder is
        // checked.
        const std::string before = folder ? "" : fileText(file);

        std::optional<SettingsStore> s;
        auto lines = warningsOf([&] { s.emplace(file.string()); });
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.expect), std::string::npos) << c.what << ": " << lines[0];
        // Number 1 is already taken by the file written above, so the next free number must be
        // chosen.
        EXPECT_NE(lines[0].find("settings.json.unreadable2"), std::string::npos) << lines[0];
        EXPECT_EQ(s->keptAside(), (d.path / "settings.json.unreadable2").string()) << c.what;
        EXPECT_EQ(fileText(d.path / "settings.json.unreadable1"), "kept before") << c.what;
        if (folder) {
            EXPECT_TRUE(fs::is_directory(s->keptAside())) << c.what;
        } else {
            EXPECT_EQ(fileText(s->keptAside()), before) << c.what;
        }

        // the defaults are used and saved anew beside the kept files
        EXPECT_FALSE(s->hasKey("WCautoReload"));
        s->setInt("x", 3);
        // For the folder case this works only because the folder was moved away, which frees the
        // path for a file.
        EXPECT_TRUE(s->save()) << c.what;
        EXPECT_EQ(SettingsStore(file.string()).getInt("x"), 3) << c.what;
        if (!folder) {
            // Checked again after saving, since the new file must not reach the one kept aside.
            EXPECT_EQ(fileText(s->keptAside()), before) << c.what;
        }
    }
}

TEST(Settings, StartingClearsWhatAKilledSaveLeft) {
    TempDir d;
    std::string file = (d.path / "settings.json").string();
    std::ofstream(file) << R"({"x": {"i": 4}})";
    // This stands for a save that stopped halfway: the braces are not closed and the value
    // differs. Reading 4 below shows that the leftover was not taken for the settings, and opening
    // the store is enough to delete it.
    std::ofstream(d.path / ".settings.json.tmpAb12Cd") << R"({"x": {"i": 5)";
    SettingsStore s(file);
    EXPECT_EQ(s.getInt("x"), 4);
    EXPECT_FALSE(std::filesystem::exists(d.path / ".settings.json.tmpAb12Cd"));
}

TEST(TransformMath, EulerReparentAndRotations) {
    World w;
    GameObject* a = w.createObject("a");
    GameObject* b = w.createObject("b");
    a->transform().localPosition = {1, 2, 3};
    a->transform().setEulerAngles({0, 90, 0});
    Vec3 e = a->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
    // Angles are read back modulo 360: -30 becomes 330 and -45 becomes 315.
    a->transform().setEulerAngles({-30, -45, 0});  // negative angles read back in 0..360
    e = a->transform().eulerAngles();
    EXPECT_NEAR(e.x, 330, 1e-2);
    EXPECT_NEAR(e.y, 315, 1e-2);
    b->transform().localPosition = {5, 0, 0};
    b->transform().setParent(&a->transform(), true);  // world placement kept
    EXPECT_NEAR(distance(b->transform().position(), {5, 0, 0}), 0, 1e-4);
    // Letting go with the world placement kept brings the local position back to (5, 0, 0), the
    // starting point of the next check.
    b->transform().setParent(nullptr, true);
    b->transform().setParent(&a->transform(), false);  // local placement kept
    EXPECT_NEAR(distance(b->transform().localPosition, {5, 0, 0}), 0, 1e-4);
    EXPECT_NEAR(distance(b->transform().position(), a->transform().transformPoint({5, 0, 0})), 0, 1e-4);
    // b is already a child of a, so putting a under b would close a loop; a stays without a
    // parent.
    a->transform().setParent(&b->transform());  // a cycle is refused
    EXPECT_EQ(a->transform().parent(), nullptr);
    GameObject* c = w.createObject("c");
    c->transform().localPosition = {1, 0, 0};
    c->transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A quarter turn about +y carries +x to -z.
    EXPECT_NEAR(distance(c->transform().position(), {0, 0, -1}), 0, 1e-5);
}

TEST(InputScripts, TimedEventsDriveTheInput) {
    // Lines need not be in order of time: the move at 0.05 s stands after the release at 0.1 s and
    // still takes effect first. A tap presses in one frame and releases in the next.
    auto s = InputScript::parse("# test\n0 lock\nf2 tap R\n0.05 down Mouse0\n0.1 up Mouse0\n0.05 move 10 -4\n");
    ASSERT_TRUE(s) << s.error();
    World w;
    w.setInputScript(s.value());
    w.step(1 / 60.0f);  // frame 1
    EXPECT_TRUE(w.input().cursorLocked());
    w.step(1 / 60.0f);  // frame 2: R down
    EXPECT_TRUE(w.input().getKeyDown(KeyCode::R));
    w.step(1 / 60.0f);  // frame 3 (0.05 s): R up, mouse down, motion
    EXPECT_TRUE(w.input().getKeyUp(KeyCode::R));
    EXPECT_TRUE(w.input().getKeyDown(KeyCode::Mouse0));
    EXPECT_TRUE(w.input().getMouseButton(0));
    // The axis is a tenth of the mouse motion, so 10 gives 1.0, and it falls back to 0 in the next
    // frame.
    EXPECT_FLOAT_EQ(w.input().getAxis("Mouse X"), 1.0f);
    w.step(1 / 60.0f);
    EXPECT_TRUE(w.input().getKey(KeyCode::Mouse0));
    EXPECT_FALSE(w.input().getKeyDown(KeyCode::Mouse0));
    EXPECT_FLOAT_EQ(w.input().getAxis("Mouse X"), 0.0f);
    // These are frames 5 to 7; the release at 0.1 s falls in frame 6.
    w.runFrames(3, 1 / 60.0f);
    EXPECT_FALSE(w.input().getKey(KeyCode::Mouse0));
    struct Bad {
        const char* text;
        const char* expect;
    } bad[] = {{"1 down NoSuchKey", "unknown or missing key"}, {"x down R", "bad time"}, {"1 jump", "unknown verb"},
               {"1 hold R", "hold needs a duration"}, {"1", "missing verb"}};
    for (auto& b : bad) {
        auto r = InputScript::parse(b.text, "script.txt");
        EXPECT_FALSE(r) << b.text;
        EXPECT_NE(r.error().find(b.expect), std::string::npos) << r.error();
        // The name passed to parse and the line number must both be in the message, so a user can
        // find the line.
        EXPECT_NE(r.error().find("script.txt:1"), std::string::npos) << r.error();
    }
}

TEST(InputScripts, TimesFramesAndNumbersArePlainAndFinite) {
    // each bad line comes third, after two good ones, so the message must name line 3
    struct Bad {
        const char* line;
        const char* expect;
    } bad[] = {
        {"-2 tap R", "bad time '-2'"},       {"nan tap R", "bad time 'nan'"},    {"inf tap R", "bad time"},
        {"1e400 tap R", "bad time"},          {"0x10 tap R", "bad time"},         {"1.5s tap R", "bad time"},
        {"f1.5 tap R", "bad frame 'f1.5'"},   {"f-5 tap R", "bad frame 'f-5'"},   {"f tap R", "bad frame"},
        {"f99999999999999999999 tap R", "bad frame"},
        {"1 tap R now", "unexpected 'now'"},  {"1 lock please", "unexpected 'please'"},
        {"1 move 3 4 5", "unexpected '5'"},   {"1 hold R 0.5 0.5", "unexpected '0.5'"},
        {"1 move nan 0", "move needs two numbers"}, {"1 move 1e39 0", "move needs two numbers"},
        {"1 scroll 2x", "scroll needs a number"},   {"1 hold R inf", "hold needs a duration"},
        {"1 hold R -1", "hold needs a duration"},   {"1 touch 1.5 began 0 0", "touch needs ID PHASE X Y"},
        {"1 touch 0 began 0 nan", "touch needs ID PHASE X Y"},
    };
    // Numbers must be plain decimals that fit their type: 1e400 is past a double, 1e39 fits a
    // double but not a float, and hexadecimal, units and trailing words are refused, though 1e1 is
    // accepted below.
    for (const Bad& b : bad) {
        // The comment line counts too, so the bad line is number 3.
        auto r = InputScript::parse(std::string("0 lock\n# a comment\n") + b.line + "\n1 unlock\n", "s.txt");
        ASSERT_FALSE(r) << b.line;
        EXPECT_NE(r.error().find("s.txt:3: "), std::string::npos) << b.line << " -> " << r.error();
        EXPECT_NE(r.error().find(b.expect), std::string::npos) << b.line << " -> " << r.error();
    }
    const char* good[] = {"0 tap R", "f0 tap R", "0.25 hold R 1.5 # held", "1e1 lock", "2 move -3 2.5",
                          "3 touch 2 moved 10 20", "4 scroll -1"};
    for (const char* g : good) EXPECT_TRUE(InputScript::parse(g)) << g << " -> " << InputScript::parse(g).error();
    auto hold = InputScript::parse("0.25 hold R 1.5");
    ASSERT_TRUE(hold);
    // A hold becomes two events, the press at 0.25 s and the release at 0.25 + 1.5 = 1.75 s.
    ASSERT_EQ(hold.value().events().size(), 2u);
    EXPECT_DOUBLE_EQ(hold.value().events()[1].time, 1.75);
}

TEST(KeyCodes, NamesAndNumbers) {
    EXPECT_EQ(keyCodeName(323), "Mouse0");
    EXPECT_EQ(keyCodeName(KeyCode::LeftShift), "LeftShift");
    EXPECT_EQ(static_cast<int>(*keyCodeFromName("F7")), 288);
    EXPECT_TRUE(isValidKeyCode(0));
    EXPECT_FALSE(isValidKeyCode(330));
    EXPECT_FALSE(isValidKeyCode(-1));
    // A number without a key gives an empty name, not an error.
    EXPECT_EQ(keyCodeName(99999), "");
}
