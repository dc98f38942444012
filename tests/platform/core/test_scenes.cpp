/*
 * Loads scene and template files into a World and checks the objects that come out, the messages
 * for malformed input and the change from one scene to the next. TempScenes writes JSON to a
 * temporary folder, and the World takes the paths as a list whose index the load calls use. The
 * refusal tests load a good scene first, so that a failed second load can be seen to leave its one
 * object alone. TempScenes has to outlive the loads, because its destructor deletes the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/scene_builder.h"
#include "recorder.h"
#include "support/temp_dir.h"

using namespace tarvex;
using tarvex::test::Lane;
using tarvex::test::Recorder;

TARVEX_COMPONENT(Lane);

namespace {

// Ends in a slash so that file names can be appended directly. The macro has to expand to a string
// literal, or the two parts would not join.
const std::string kData = TARVEX_TESTDATA_DIR "/core/";

/// Writes a scene file in a temporary folder; the template path placeholder points at the test
/// data's bullet template.
struct TempScenes {
    std::filesystem::path dir;
    TempScenes() {
        dir = tarvex::test::makeTempDir("scenes");
    }
    ~TempScenes() { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, std::string text) {
        // Only the first TEMPLATE_PATH is replaced, and 13 is its length; a text without it is
        // written as it stands.
        auto pos = text.find("TEMPLATE_PATH");
        if (pos != std::string::npos) text.replace(pos, 13, kData + "bullet_template");
        auto p = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller gets its path.
        std::ofstream(p) << text;
        return p.string();
    }
    // Saves a copy of the lane scene in which the first relative template path is replaced by one
    // under kData.
    std::string copyLane() {
        std::ifstream in(kData + "lane_scene.json");
        std::string s((std::istreambuf_iterator<char>(in)), {});
        // The path has to occur in lane_scene.json: with npos as the position, replace throws
        // std::out_of_range.
        auto pos = s.find("../tests/data/core/bullet_template");
        s.replace(pos, std::string("../tests/data/core/bullet_template").size(), kData + "bullet_template");
        return write("lane.json", s);
    }
};

}  // namespace

TEST(Scenes, LoadsObjectsFieldsReferencesAndTemplates) {
    TempScenes tmp;
    World w(WorldOptions{.scenes = {tmp.copyLane()}});
    ASSERT_TRUE(w.loadSceneNow(0));
    EXPECT_EQ(w.activeSceneName(), "Test Lane");
    GameObject* lane = w.find("Lane1");
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->tag, "Lane");
    EXPECT_EQ(lane->layer, 3);
    EXPECT_NEAR(lane->transform().eulerAngles().y, 90, 1e-3);
    auto* l = lane->getComponent<Lane>();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->useWind);
    EXPECT_EQ(l->offset, (Vec3{1, 2, 3}));
    EXPECT_NEAR(l->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(l->distances, (std::vector<float>{10, 25.5f, 50}));
    ASSERT_EQ(l->zones.size(), 2u);
    EXPECT_EQ(l->zones[0].points, 5);
    // A reference in the file ends up at the transform of the live object that find returns for
    // the same path; the second zone's reference stays empty.
    EXPECT_EQ(l->zones[0].where.get(), &w.find("Lane1/Target/Bull")->transform());
    EXPECT_FALSE(l->zones[1].where);
    EXPECT_TRUE(l->projectile.valid());
    auto* target = w.find("Lane1/Target")->getComponent<Recorder>();
    EXPECT_EQ(l->recorder.get(), target);
    EXPECT_EQ(target->points, 7);
    EXPECT_EQ(target->speed, 1.5f);  // not in the file: the construction default
    EXPECT_EQ(target->target.get(), lane);
    // bull is 1 m above the target, which sits at the lane's origin turned 90° about y
    EXPECT_NEAR(target->marker->position().y, 1, 1e-5);
    EXPECT_NEAR(target->marker->position().z, 10, 1e-5);
    // inactive objects are built but not awoken
    EXPECT_EQ(w.find("Lane1/Hidden"), nullptr);
    // find passes over inactive objects, while the true argument makes this search count them too.
    EXPECT_EQ(w.findObjectsOfType<Recorder>(true).size(), 3u);
    // a template instance with an override: the override wins, the rest stays the template's
    GameObject* inst = w.find("Instance");
    ASSERT_NE(inst, nullptr);
    auto* ir = inst->getComponent<Recorder>();
    EXPECT_EQ(ir->points, 9);
    EXPECT_EQ(ir->label, "inst");
    EXPECT_EQ(ir->speed, 900);
    EXPECT_EQ(inst->tag, "WepProjectile");
    // The marker has to lead to this instance's own Tip, not to an object shared with the
    // template.
    EXPECT_EQ(ir->marker.get(), &inst->transform().find("Tip")->transform());
}

TEST(Scenes, InstantiateAndReadTemplates) {
    World w;
    Template t = Template::load(kData + "bullet_template");
    ASSERT_TRUE(t.valid());
    EXPECT_EQ(t.rootName(), "Bullet");
    GameObject* parent = w.createObject("muzzle");
    parent->transform().localPosition = {0, 1, 0};
    // The position and rotation are those of the new root in the world. A yaw of 90 turns the
    // bullet's +z to world +x, which the checks on forward and on the marker build on.
    GameObject* b = w.instantiate(t, {0, 1.5f, 2}, Quat::euler(0, 90, 0));
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->transform().position().z, 2, 1e-6);
    EXPECT_NEAR(b->transform().forward().x, 1, 1e-5);
    auto* r = b->getComponent<Recorder>();
    EXPECT_EQ(r->marker.get(), &b->transform().find("Tip")->transform());
    // Tip lies 0.01 along the bullet's +z, so the yaw carries that offset to world x: 0 + 0.01.
    EXPECT_NEAR(r->marker->position().x, 0.01f, 1e-5);
    GameObject* c = w.instantiate(t, &parent->transform());
    EXPECT_EQ(c->transform().parent(), &parent->transform());
    // reading fields without creating anything
    size_t before = w.objectCount();
    // Gives a Recorder filled from the template while the world's object count stays the same; the
    // result is null when the template has no such component, as with Lane below.
    auto read = t.read<Recorder>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->speed, 900);
    EXPECT_EQ(read->label, "bullet");
    EXPECT_EQ(w.objectCount(), before);
    EXPECT_EQ(t.read<Lane>(), nullptr);
}

TEST(Scenes, BadFilesAreRefusedWithOneClearMessage) {
    // Each text breaks one rule. The misspelt key 'pionts' is part of the input: an unknown field
    // must be refused, since skipping it would leave the real field at its default without a word.
    struct Case {
        const char* text;
        const char* expect;  // part of the message
    } cases[] = {
        {"{ not json", "not valid JSON"},
        {R"({"name": "x"})", "expects {\"name\""},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "NoSuchClass"} ]} ]})", "no component class named 'NoSuchClass'"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder", "pionts": 3} ]} ]})", "no field 'pionts'"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder", "points": "many"} ]} ]})", "Recorder.points: expects a whole number"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder", "points": 2.5} ]} ]})", "expects a whole number"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Lane", "offset": [1, 2]} ]} ]})", "offset: expects [x, y, z]"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Lane", "zones": [ {"points": 1, "colour": 2} ]} ]} ]})", "unknown field 'colour'"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Recorder", "target": "nowhere/x"} ]} ]})", "no object at path 'nowhere/x'"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Lane", "recorder": "a"} ]} ]})", "has no component of the referenced type"},
        {R"({"objects": [ {"name": "a", "layer": 40} ]})", "layer: expects a whole number 0..31"},
        {R"({"objects": [ {"name": "a", "template": "no/such/template"} ]})", "cannot read"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Lane", "projectile": "../../etc/passwd"} ]} ]})", "may not leave the assets folder"},
        {R"({"objects": [ {"name": "a", "colour": 3} ]})", "unknown key 'colour'"},
    };
    TempScenes tmp;
    // Holds exactly one object, which the count of 1 after the failed load depends on.
    std::string good = tmp.write("good.json", R"({"name": "good", "objects": [ {"name": "keeper", "components": [ {"type": "Recorder"} ]} ]})");
    for (const Case& c : cases) {
        std::string bad = tmp.write("bad.json", c.text);
        // A new World for each case keeps one failed load from influencing the next.
        World w(WorldOptions{.scenes = {good, bad}});
        ASSERT_TRUE(w.loadSceneNow(0));
        Status s = w.loadSceneNow(1);
        EXPECT_FALSE(s) << c.text;
        EXPECT_NE(s.error().find(c.expect), std::string::npos) << "message: " << s.error() << "\nfor: " << c.text;
        EXPECT_NE(s.error().find("bad.json"), std::string::npos) << s.error();
        // the running scene is untouched and nothing of the bad file is left
        EXPECT_NE(w.find("keeper"), nullptr) << c.text;
        // The count is taken after a full frame, so objects that only turn up or go away during a
        // step are covered as well.
        w.step(1 / 60.0f);
        EXPECT_EQ(w.objectCount(), 1u) << c.text;
    }
}

namespace {
/// `depth` objects, each the only child of the one before; the innermost gets `innermost` keys.
std::string nestedChildren(int depth, const std::string& innermost = "") {
    // Depth 2 with no extra keys gives {"name": "n", "children": [{"name": "n", "children":
    // [{"name": "leaf"}]}]}: two wrappers around a leaf. Each wrapper adds two levels of JSON, one
    // brace and one bracket.
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    // The extra keys follow the leaf's name directly, so innermost has to begin with a comma.
    s += "{\"name\": \"leaf\"" + innermost + "}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}
}  // namespace

TEST(Scenes, DeepNestingIsRefusedNamingTheFile) {
    TempScenes tmp;
    // templates that nest 40 deep each: one alone builds, one inside the other passes the bound
    std::string inner = tmp.write("deep_inner.json", nestedChildren(40));
    std::string outer = tmp.write("deep_outer.json", nestedChildren(40, R"(, "template": ")" + inner + "\""));
    std::string deepArray = std::string(20000, '[') + std::string(20000, ']');
    // Two bounds are at work: 128 levels of JSON in a text and 64 levels of children. 60 wrappers
    // make 2 + 60 * 2 + 1 = 123 JSON levels and pass both. Each template file has only 40 * 2 + 1
    // = 81 JSON levels, but inner inside outer adds up to 80 levels of children; that breaks the
    // second bound, and the message names the inner file.
    struct Case {
        std::string text;
        const char* expect;  // part of the message; empty: the scene loads
        const char* file;    // the file the message names
    } cases[] = {
        {R"({"objects": [)" + nestedChildren(20000) + "]}", "nested more than 128 deep", "bad.json"},
        {R"({"objects": [ {"name": "a", "components": [ {"type": "Lane", "offset": )" + deepArray + "} ]} ]}",
         "nested more than 128 deep", "bad.json"},
        {R"({"objects": [ {"name": "a", "template": ")" + outer + "\"} ]}", "children nested more than 64 deep",
         "deep_inner.json"},
        {R"({"objects": [ {"name": "a", "template": ")" + inner + "\"} ]}", "", ""},
        {R"({"objects": [)" + nestedChildren(60) + "]}", "", ""},
        // brackets inside texts are not nesting
        {R"({"objects": [ {"name": ")" + std::string(5000, '[') + R"(\"{"} ]})", "", ""},
    };
    std::string good = tmp.write("good.json", R"({"name": "good", "objects": [ {"name": "keeper"} ]})");
    for (const Case& c : cases) {
        std::string bad = tmp.write("bad.json", c.text);
        World w(WorldOptions{.scenes = {good, bad}});
        ASSERT_TRUE(w.loadSceneNow(0));
        Status s = w.loadSceneNow(1);
        // An empty expect marks a text that has to load, so the checks on the message and on the
        // kept scene do not apply.
        if (!*c.expect) {
            EXPECT_TRUE(s) << s.error();
            continue;
        }
        EXPECT_FALSE(s) << c.expect;
        // The failure output is cut to 300 characters, as some of these inputs run to many
        // thousands.
        EXPECT_NE(s.error().find(c.expect), std::string::npos) << s.error().substr(0, 300);
        EXPECT_NE(s.error().find(c.file), std::string::npos) << s.error().substr(0, 300);
        EXPECT_NE(w.find("keeper"), nullptr);
        w.step(1 / 60.0f);
        EXPECT_EQ(w.objectCount(), 1u) << c.expect;
    }
}

TEST(Scenes, LoadingReplacesTheSceneAndKeepsPersistentObjects) {
    TempScenes tmp;
    std::string a = tmp.write("a.json", R"({"name": "A", "objects": [ {"name": "ctrl", "components": [ {"type": "Recorder"} ]}, {"name": "propA"} ]})");
    std::string b = tmp.write("b.json", R"({"name": "B", "objects": [ {"name": "propB"} ]})");
    World w(WorldOptions{.scenes = {a, b}});
    ASSERT_TRUE(w.loadSceneNow(0));
    // Has to come before the load: ctrl belongs to scene A and would otherwise go with it, as
    // propA does.
    w.dontDestroyOnLoad(w.find("ctrl"));
    auto op = w.loadSceneAsync(1);
    // Holds the load at 0.9: the new scene is ready but does not replace the old one until this is
    // set back to true.
    op->allowSceneActivation = false;
    // the file is read on another thread: wait for that, then the frames take the load on
    w.waitForSceneRead();
    // The limit of 100 frames turns a load that gets stuck into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 100 && op->progress() < 0.9f; ++i) w.step(1 / 60.0f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(w.find("propA"), nullptr);  // held: the old scene is still there
    op->allowSceneActivation = true;
    // One step is enough to finish a held load: the old objects go and the new ones appear within
    // it.
    w.step(1 / 60.0f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(w.activeScene(), 1);
    EXPECT_EQ(w.find("propA"), nullptr);
    EXPECT_NE(w.find("propB"), nullptr);
    EXPECT_NE(w.find("ctrl"), nullptr);
    // a failing load reports itself and leaves the scene as it was
    auto bad = w.loadSceneAsync(7);
    EXPECT_TRUE(bad->isDone());
    EXPECT_FALSE(bad->error().empty());
}
