// The shot card: group sizes and angles, times and splits, which booking is which hole, the card
// of a drill shot on a lane, and the history file with its torn lines.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "lane.h"
#include "platform/core/headless_report.h"
#include "platform/files/files.h"
#include "targets/shot_card.h"
#include "targets/shot_history.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

ShotCard::Impact hole(float x, float y, float range = 100) { return {1, true, x, y, "Ring", 1, range}; }

/// A fresh folder under the system's temporary folder, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("tarvex-card-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace

TEST(ShotCard, GroupCentreRadiusAndSpreadInCmMoaAndMil) {
    struct Case {
        const char* name;
        std::vector<ShotCard::Impact> impacts;
        int holes;
        float cx, cy, meanRadius, spread, distance, spreadMoa, spreadMil;
    };
    ShotCard::Impact miss;  // off the target: not part of the group
    const Case cases[] = {
        {"none", {}, 0, 0, 0, 0, 0, 0, 0, 0},
        {"only misses", {miss, miss}, 0, 0, 0, 0, 0, 0, 0, 0},
        {"one hole", {hole(3, -2)}, 1, 3, -2, 0, 0, 100, 0, 0},
        {"square of 2 cm about (1, 1) at 100 m", {hole(0, 0), hole(2, 0), hole(0, 2), hole(2, 2), miss}, 4, 1, 1,
         std::sqrt(2.0f), 2 * std::sqrt(2.0f), 100, 0.9723f, 0.2828f},
        {"10 cm line at 500 m", {hole(-5, 4, 490), hole(5, 4, 510)}, 2, 0, 4, 5, 10, 500, 0.6875f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShotCard::Group g = ShotCard::groupOf(c.impacts);
        EXPECT_EQ(g.holes, c.holes);
        EXPECT_NEAR(g.centreX, c.cx, 1e-4f);
        EXPECT_NEAR(g.centreY, c.cy, 1e-4f);
        EXPECT_NEAR(g.meanRadius, c.meanRadius, 1e-4f);
        EXPECT_NEAR(g.extremeSpread, c.spread, 1e-4f);
        EXPECT_NEAR(g.distance, c.distance, 1e-3f);
        EXPECT_NEAR(g.moa(g.extremeSpread), c.spreadMoa, 1e-3f);
        EXPECT_NEAR(g.mil(g.extremeSpread), c.spreadMil, 1e-4f);
    }
}

TEST(ShotCard, TimesSplitsBookingsAndTheEnd) {
    ShotCard card;
    EXPECT_EQ(card.hitFactor(), 0);
    card.shotFired(1);  // before the start signal: not recorded
    card.booking(1, 5);
    EXPECT_TRUE(card.shotTimes().empty());
    EXPECT_TRUE(card.impacts().empty());

    card.begin(10);
    EXPECT_EQ(card.firstShotTime(), -1);
    card.shotFired(11.5);
    card.noteImpact(100, 1, 2, "Bullseye", 10);
    card.booking(100, 5);  // the hole noted in this frame
    card.shotFired(12);
    card.booking(101, 0);  // no hole noted: a miss
    card.noteImpact(102, 7, 7, "Outer", 10);
    card.shotFired(13.25);
    card.booking(103, 1);  // the note was of another frame: a miss as well
    card.finish();
    card.shotFired(20);  // after the end: not recorded
    card.booking(104, 5);

    ASSERT_EQ(card.shotTimes().size(), 3u);
    EXPECT_DOUBLE_EQ(card.shotTimes()[0], 1.5);
    EXPECT_DOUBLE_EQ(card.shotTimes()[2], 3.25);
    EXPECT_DOUBLE_EQ(card.firstShotTime(), 1.5);
    ASSERT_EQ(card.impacts().size(), 3u);
    EXPECT_TRUE(card.impacts()[0].onFace);
    EXPECT_EQ(card.impacts()[0].zone, "Bullseye");
    EXPECT_EQ(card.impacts()[0].shot, 1);
    EXPECT_FALSE(card.impacts()[1].onFace);
    EXPECT_FALSE(card.impacts()[2].onFace);
    EXPECT_EQ(card.impacts()[2].shot, 3);
    EXPECT_FLOAT_EQ(card.totalPoints(), 6);
    EXPECT_NEAR(card.hitFactor(), 6 / 3.25, 1e-5);

    const nlohmann::json j = nlohmann::json::parse(card.json("Range/Lane1"));
    EXPECT_EQ(j["drill"], "Range/Lane1");
    ASSERT_EQ(j["shots"].size(), 3u);
    EXPECT_TRUE(j["shots"][0]["split"].is_null());
    EXPECT_NEAR(j["shots"][1]["split"].get<double>(), 0.5, 1e-9);
    EXPECT_NEAR(j["shots"][2]["split"].get<double>(), 1.25, 1e-9);
    EXPECT_EQ(j["impacts"][0]["zone"], "Bullseye");
    EXPECT_EQ(j["impacts"][1]["miss"], true);
    EXPECT_EQ(j["group"]["holes"], 1);
    EXPECT_NEAR(j["hitFactor"].get<double>(), 1.846, 1e-3);

    const std::string table = card.table();
    EXPECT_NE(table.find("Bullseye"), std::string::npos) << table;
    EXPECT_NE(table.find("miss"), std::string::npos) << table;
    EXPECT_NE(table.find("hit factor 1.85"), std::string::npos) << table;
}

TEST(ShotCard, ADrillOnTheLaneFillsItsCardAndTheHistory) {
    TempDir dir;
    ShotHistory::file = dir.path / "cards.jsonl";
    {
        Lane lane;
        lane.counter->fixedShots = 3;
        lane.counter->resetPoints(false);
        lane.frames(5);
        // at the bullseye's centre (0, 1.3), 2 cm right and 1 cm high; 6 cm left; off the target
        const Vec3 at[3] = {{0.02f, 1.31f, 0}, {-0.06f, 1.3f, 0}, {3, 1.3f, 0}};
        for (const Vec3& p : at) {
            lane.shoot(p.x, p.y)->lifeSpam = 0.5f;
            lane.frames(10);
        }
        lane.seconds(3);  // the stray shot expires as a miss and ends the drill
        ASSERT_TRUE(lane.counter->finished());
        const ShotCard& card = lane.counter->lastShotCard();
        ASSERT_TRUE(card.finished());
        ASSERT_EQ(card.impacts().size(), 3u);
        const ShotCard::Impact& a = card.impacts()[0];
        EXPECT_TRUE(a.onFace);
        EXPECT_NEAR(a.x, 2, 0.2f);
        EXPECT_NEAR(a.y, 1, 0.2f);
        EXPECT_EQ(a.zone, "Bullseye");
        EXPECT_FLOAT_EQ(a.points, 5);
        EXPECT_NEAR(a.range, kRange, 0.1f);
        EXPECT_NEAR(card.impacts()[1].x, -6, 0.2f);
        EXPECT_EQ(card.impacts()[1].zone, "Black");
        EXPECT_FALSE(card.impacts()[2].onFace);
        const ShotCard::Group g = card.group();
        EXPECT_EQ(g.holes, 2);
        EXPECT_NEAR(g.extremeSpread, std::hypot(8.0f, 1.0f), 0.3f);
        EXPECT_NEAR(g.distance, kRange, 0.1f);
        // times run from the reset, 10 frames apart
        ASSERT_EQ(card.shotTimes().size(), 3u);
        EXPECT_NEAR(card.shotTimes()[1] - card.shotTimes()[0], 10 * kStep, 1e-6);
        EXPECT_NEAR(card.firstShotTime(), 5 * kStep, 1e-6);
        // beside the final score, and in the run report
        EXPECT_TRUE(lane.said("Final Score = 7"));
        EXPECT_TRUE(lane.said("extreme spread"));
        const std::string report = HeadlessReport::build(lane.w);
        EXPECT_NE(report.find("\"shotCard\":{\"drill\":"), std::string::npos) << report;
        // a new drill starts a new card; the last one stays in the report until it ends
        lane.counter->resetPoints(false);
        EXPECT_TRUE(lane.counter->shotCard().impacts().empty());
        EXPECT_EQ(lane.counter->lastShotCard().impacts().size(), 3u);
    }
    const ShotHistory::Read h = ShotHistory::ReadAll(ShotHistory::file);
    ShotHistory::file.clear();
    ASSERT_EQ(h.cards.size(), 1u);
    EXPECT_EQ(h.cards[0]["impacts"].size(), 3u);
    EXPECT_EQ(h.cards[0]["group"]["holes"], 2);
}

TEST(ShotHistory, AppendsSyncsAndSkipsTornLines) {
    TempDir dir;
    const auto file = dir.path / "cards.jsonl";
    ShotHistory::file = file;
    auto card = [](const char* drill, float points, double time) {
        ShotCard c;
        c.begin(0);
        c.shotFired(time);
        c.noteImpact(1, 0, 0, "A", 10);
        c.booking(1, points);
        c.finish();
        return c.json(drill);
    };
    ASSERT_TRUE(ShotHistory::Append(card("R/Lane1", 5, 1)));
    ASSERT_TRUE(ShotHistory::Append(card("R/Lane2", 3, 1)));
    // a crash in the middle of the third write leaves a torn last line
    files::setWriteFailureAfterBytesForTesting(40);
    EXPECT_FALSE(ShotHistory::Append(card("R/Lane1", 9, 1)));
    files::setWriteFailureAfterBytesForTesting(-1);
    ShotHistory::Read h = ShotHistory::ReadAll(file);
    EXPECT_EQ(h.cards.size(), 2u);
    EXPECT_EQ(h.skipped, 1);
    EXPECT_TRUE(h.tornLast);
    // the next card starts on a line of its own; the torn one stays skipped
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(ShotHistory::Append(card("R/Lane1", static_cast<float>(i), 1)));
    {
        std::ofstream(file, std::ios::app) << "{\"drill\":\"R/Lane1\"}\n";  // not a card
    }
    ASSERT_TRUE(ShotHistory::Append(card("R/Lane1", 2, 0.5)));
    h = ShotHistory::ReadAll(file);
    ShotHistory::file.clear();
    EXPECT_EQ(h.cards.size(), 9u);
    EXPECT_EQ(h.skipped, 2);
    EXPECT_FALSE(h.tornLast);
    const ShotHistory::Summary s = ShotHistory::ForDrill(h, "R/Lane1");
    ASSERT_EQ(s.recent.size(), 5u);
    EXPECT_NEAR(s.recent[0]["hitFactor"].get<double>(), 4, 1e-6);  // newest first: 2 points in 0.5 s
    EXPECT_NEAR(s.recent[1]["hitFactor"].get<double>(), 5, 1e-6);
    EXPECT_NEAR(s.best["hitFactor"].get<double>(), 5, 1e-6);
    EXPECT_TRUE(ShotHistory::ForDrill(h, "R/Lane9").best.is_null());
    EXPECT_TRUE(ShotHistory::ReadAll(dir.path / "none.jsonl").cards.empty());
}

TEST(ShotCard, TheHolesKeepTheFaceTheyWereShotOnAndItsAimPoint) {
    struct Case {
        const char* target;
        Vec3 at;  // where the shot strikes, metres in the lane (the target 10 m down +z)
        const char* picture;
        float width, height, aimX, aimY, x, y;
    };
    const Case cases[] = {
        // the bullseye's print is 50 cm square round the aim point
        {"targets/paper_bullseye", {0.03f, 1.28f, 0}, "paperTarget", 50, 50, 0, 0, 3, -2},
        // the silhouette's 1 m print is centred 0.7 m up; the aim point is the head's centre, 0.96 m
        {"targets/nato_silhouette", {0.05f, 0.5f, 0}, "natoTarget", 100, 100, 0, 26, 5, -46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Lane lane(c.target);
        lane.counter->fixedShots = 1;
        lane.counter->resetPoints(false);
        lane.frames(2);
        lane.shoot(c.at.x, c.at.y)->lifeSpam = 0.5f;
        lane.frames(20);
        const ShotCard& card = lane.counter->lastShotCard();
        ASSERT_TRUE(card.finished());
        ASSERT_EQ(card.impacts().size(), 1u);
        EXPECT_NEAR(card.impacts()[0].x, c.x, 0.2f);
        EXPECT_NEAR(card.impacts()[0].y, c.y, 0.2f);
        const ShotCard::Face& f = card.face();
        EXPECT_EQ(f.picture, c.picture);
        EXPECT_NEAR(f.width, c.width, 0.01f);
        EXPECT_NEAR(f.height, c.height, 0.01f);
        EXPECT_NEAR(f.aimX, c.aimX, 0.01f);
        EXPECT_NEAR(f.aimY, c.aimY, 0.01f);
        const nlohmann::json j = nlohmann::json::parse(card.json("R/L"));
        EXPECT_EQ(j["face"]["picture"], c.picture);
        EXPECT_NEAR(j["face"]["aim"][1].get<double>(), c.aimY, 0.01);
    }
}

TEST(ShotHistory, TheBestAndLastFiveOfADrillFromAHistoryWithATornLastLine) {
    const ShotHistory::Read h = ShotHistory::ReadAll(std::filesystem::path(TARVEX_TESTDATA_DIR) / "shot_history/history.jsonl");
    EXPECT_TRUE(h.error.empty()) << h.error;
    EXPECT_EQ(h.cards.size(), 8u);
    EXPECT_EQ(h.skipped, 2);  // the line that is not a card, and the torn one
    EXPECT_TRUE(h.tornLast);
    const ShotHistory::Summary s = ShotHistory::ForDrill(h, "Range/Lane1");
    // the best of the drill, not the better card of another drill nor the torn one
    ASSERT_FALSE(s.best.is_null());
    EXPECT_DOUBLE_EQ(s.best["hitFactor"].get<double>(), 3.5);
    std::vector<double> recent;
    for (const nlohmann::json& j : s.recent) recent.push_back(j["hitFactor"].get<double>());
    EXPECT_EQ(recent, (std::vector<double>{1.5, 2.8, 3.0, 2.0, 1.0}));  // newest first
    EXPECT_EQ(ShotHistory::ForDrill(h, "Range/Lane2").recent.size(), 1u);
}

TEST(ShotHistory, AFileThatIsNotAHistoryIsRefusedWithItsReason) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;  // empty: a folder in the file's place
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", "", "not a file"},
        {"lines of something else", "name=value\nother=1\n", "no line of it is a shot card"},
        {"JSON that is not a card", "{\"drill\":\"R/L\"}\n[1,2]\n", "no line of it is a shot card"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "no line of it is a shot card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path / (std::string(c.name) + ".jsonl");
        if (c.content.empty()) std::filesystem::create_directories(file);
        else std::ofstream(file, std::ios::binary) << c.content;
        const ShotHistory::Read h = ShotHistory::ReadAll(file);
        EXPECT_EQ(h.error, c.reason);
        EXPECT_TRUE(h.cards.empty());
        EXPECT_TRUE(ShotHistory::ForDrill(h, "R/L").best.is_null());
    }
    // a first write cut short is no refusal: there is simply no card yet
    const auto torn = dir.path / "torn.jsonl";
    std::ofstream(torn) << "{\"drill\":\"R/L\",\"sh";
    const ShotHistory::Read h = ShotHistory::ReadAll(torn);
    EXPECT_TRUE(h.error.empty());
    EXPECT_TRUE(h.tornLast);
}
