// Authoring commands run on a scene file and written back: the bodies of a reset with their poses,
// the plates of a group inside template instances; refusals leave the file as it was.
#include <filesystem>
#include <fstream>

#include "plate_range.h"
#include "platform/core/scene_authoring.h"
#include "platform/files/files.h"
#include "targets/reset_rb.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

// The tests write this scene to a temporary file, load it into a World and run authoring commands
// by name on its components, which store the gathered fields back into the file. A second World
// then loads that file, and the fields are checked there, so the results come from disk and not
// from live objects. The refusal test instead compares the file's text before and after. Object
// names, order and poses here are what the checks rely on, and one test also searches for exact
// pieces of this text.
constexpr const char* kScene = R"({
 "name": "Authoring",
 "objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Shelf", "position": [2, 0, 6], "rotation": [0, 90, 0],
   "components": [{"type": "ResetRb", "resetTo": 0}],
   "children": [
    {"name": "Bottle", "position": [0.5, 0.15, 0],
     "components": [{"type": "Rigidbody", "mass": 0.3}, {"type": "BoxCollider", "size": [0.08, 0.3, 0.08]}]},
    {"name": "Can", "position": [-0.5, 0.06, 0.2], "rotation": [0, 30, 0],
     "components": [{"type": "Rigidbody", "mass": 0.1}, {"type": "BoxCollider", "size": [0.07, 0.12, 0.07]}]}
   ]},
  {"name": "Lane", "children": [
   {"name": "Plates", "children": [
    {"template": "targets/knockdown_plate", "name": "Left", "position": [-1, 0, 10]},
    {"template": "targets/knockdown_plate", "name": "Right", "position": [1, 0, 10]}
   ]}
  ]}
 ]
})";

// Owns one scene file for the length of a test. The name carries the object's own address, so two
// of these alive at once in a process get different files.
struct SceneFile {
    std::filesystem::path path;
    SceneFile() {
        path = std::filesystem::temp_directory_path() /
               ("tarvex_authoring_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json");
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // test loads it.
        std::ofstream(path) << kScene;
    }
    ~SceneFile() { std::filesystem::remove(path); }
    std::string text() const { return files::readText(path).value_or(""); }
};

}  // namespace

TEST(SceneAuthoring, ResetBodiesAndTheirPosesAreStoredWithTheScene) {
    SceneFile file;
    {
        // The block ends this world before the file is loaded again, so nothing below can read its
        // live objects.
        World w;
        ASSERT_TRUE(w.loadSceneNow(file.path.string()));
        auto* reset = w.find("Shelf")->getComponent<ResetRb>();
        std::vector<std::string> written;
        ASSERT_TRUE(SceneAuthoring::author(file.path.string(), *reset, "GetRBInChildrenContext", &written));
        EXPECT_EQ(written, std::vector<std::string>{"rb"});
        // The bodies are gathered first: the checks below read initPos and initRot by the same
        // index as rb.
        ASSERT_TRUE(SceneAuthoring::author(file.path.string(), *reset, "GetInitialValuesContext", &written));
        EXPECT_EQ(written, (std::vector<std::string>{"initPos", "initRot"}));
        // The list still holds two names from the call before, so finding it empty also shows that
        // author() resets it.
        ASSERT_TRUE(SceneAuthoring::author(file.path.string(), *reset, "GetInitialValuesContext", &written));
        EXPECT_TRUE(written.empty()) << "nothing changed, nothing written";
    }
    // a fresh load has the authored bodies and poses: a reset after a knock puts them back
    World w;
    ASSERT_TRUE(w.loadSceneNow(file.path.string()));
    auto* reset = w.find("Shelf")->getComponent<ResetRb>();
    ASSERT_EQ(reset->rb.size(), 2u);
    ASSERT_EQ(reset->initPos.size(), 2u);
    ASSERT_EQ(reset->initRot.size(), 2u);
    EXPECT_EQ(reset->rb[1]->gameObject().name, "Can");
    // These are the Can's numbers relative to the Shelf, as in the scene text. The Shelf stands at
    // (2, 0, 6) turned by 90 degrees, so a stored world pose would fail here.
    EXPECT_LT(distance(reset->initPos[1], {-0.5f, 0.06f, 0.2f}), 1e-5f);
    EXPECT_LT(angleBetween(reset->initRot[1], Quat::euler(0, 30, 0)), 0.01f);
    Rigidbody* can = reset->rb[1].get();
    const Vec3 standing = can->transform().position();
    w.runFrames(2, kStep);
    can->teleport(standing + Vec3{0.3f, 0, -0.4f}, Quat::euler(90, 0, 0));
    // 30 frames of 0.02 s give the knocked can 0.6 s to fall and settle away from its place.
    w.runFrames(30, kStep);
    reset->resetAll();
    // Compared in world space with no frame in between, so the reset has to take effect at once.
    EXPECT_LT(distance(can->transform().position(), standing), 1e-4f);
}

TEST(SceneAuthoring, PlateGroupInsideTemplateInstancesIsWrittenAsAnOverride) {
    SceneFile file;
    {
        World w;
        ASSERT_TRUE(w.loadSceneNow(file.path.string()));
        TargetPlate* left = w.find("Lane/Plates/Left/Plate")->getComponent<TargetPlate>();
        // Created after the load, so only lines logged from here on are counted.
        LogLines log;
        ASSERT_TRUE(SceneAuthoring::author(file.path.string(), *left, "GetAvoidTargetPlatesContext"));
        EXPECT_EQ(log.count("Run GetAvoidTargetPlatesContext - Plate"), 1);
    }
    World w;
    ASSERT_TRUE(w.loadSceneNow(file.path.string()));
    TargetPlate* left = w.find("Lane/Plates/Left/Plate")->getComponent<TargetPlate>();
    TargetPlate* right = w.find("Lane/Plates/Right/Plate")->getComponent<TargetPlate>();
    ASSERT_EQ(left->avoidPlates.size(), 2u);
    EXPECT_EQ(left->avoidPlates[0].get(), left);
    EXPECT_EQ(left->avoidPlates[1].get(), right);
    // The command ran on Left alone. Right comes from the same template, so its empty list shows
    // that the override went to Left's instance and not to the template.
    EXPECT_TRUE(right->avoidPlates.empty());
}

// A lane switched off until its level opens is authored as it plays: the group's plates and the
// reset's bodies are gathered as if it were on, leaving out only what is switched off inside it.
TEST(SceneAuthoring, ASwitchedOffLaneGathersWhatIsOnInsideIt) {
    SceneFile file;
    std::string scene = file.text();
    const std::string lane = R"({"name": "Lane", "children")";
    ASSERT_NE(scene.find(lane), std::string::npos);
    scene.replace(scene.find(lane), lane.size(), R"({"name": "Lane", "active": false, "children")");
    const std::string right = R"({"template": "targets/knockdown_plate", "name": "Right", "position": [1, 0, 10]})";
    ASSERT_NE(scene.find(right), std::string::npos);
    // Inserted right behind Right's entry, so Spare and a second Shelf become its siblings under
    // Plates.
    scene.insert(scene.find(right) + right.size(),
                 R"(, {"template": "targets/knockdown_plate", "name": "Spare", "active": false, "position": [3, 0, 10]},
        {"name": "Shelf", "components": [{"type": "ResetRb", "resetTo": 0}], "children": [
         {"name": "Bottle", "components": [{"type": "Rigidbody", "mass": 0.3}, {"type": "BoxCollider", "size": [0.08, 0.3, 0.08]}]},
         {"name": "Stored", "active": false, "components": [{"type": "Rigidbody", "mass": 0.3}]}]})");
    std::ofstream(file.path) << scene;
    // World::find does not reach a lane that is off, so this looks through the world's objects for
    // the root named Lane and follows the path from there. Answers null when the lane or the path
    // is missing.
    auto inLane = [](World& w, const std::string& path) {
        Transform* t = nullptr;
        for (const auto& o : w.objects())
            if (!o->transform().parent() && o->name == "Lane") t = o->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    };
    {
        World w;
        ASSERT_TRUE(w.loadSceneNow(file.path.string()));
        ASSERT_EQ(w.find("Lane"), nullptr) << "the lane is off";
        GameObject* left = inLane(w, "Plates/Left/Plate");
        GameObject* shelf = inLane(w, "Plates/Shelf");
        ASSERT_NE(left, nullptr);
        ASSERT_NE(shelf, nullptr);
        ASSERT_TRUE(SceneAuthoring::author(file.path.string(), *left->getComponent<TargetPlate>(), "GetAvoidTargetPlatesContext"));
        ASSERT_TRUE(SceneAuthoring::author(file.path.string(), *shelf->getComponent<ResetRb>(), "GetRBInChildrenContext"));
    }
    World w;
    ASSERT_TRUE(w.loadSceneNow(file.path.string()));
    const TargetPlate* left = inLane(w, "Plates/Left/Plate")->getComponent<TargetPlate>();
    // Of the three plates in the group, Spare is off itself and is left out; Left and Right are
    // off only through the lane and count.
    ASSERT_EQ(left->avoidPlates.size(), 2u);
    EXPECT_EQ(left->avoidPlates[0].get(), left);
    // The plate object is called Plate in each instance, so the parent's name tells which one it
    // is.
    EXPECT_EQ(left->avoidPlates[1]->transform().parent()->gameObject().name, "Right");
    const ResetRb* reset = inLane(w, "Plates/Shelf")->getComponent<ResetRb>();
    ASSERT_EQ(reset->rb.size(), 1u);
    EXPECT_EQ(reset->rb[0]->gameObject().name, "Bottle");
}

TEST(SceneAuthoring, RefusalsLeaveTheFileAsItWas) {
    SceneFile file;
    const std::string before = file.text();
    World w;
    ASSERT_TRUE(w.loadSceneNow(file.path.string()));
    auto* reset = w.find("Shelf")->getComponent<ResetRb>();
    EXPECT_FALSE(SceneAuthoring::author(file.path.string(), *reset, "noSuchCommand"));
    EXPECT_FALSE(SceneAuthoring::writeFields(file.path.string(), *reset, {"noSuchField"}));
    // an object made at run time is not built by the file
    GameObject* extraRoot = w.createObject("Extra");
    auto* extra = extraRoot->addComponent<ResetRb>();
    // Gives the command a body to gather, so the refusal comes from the object not being in the
    // file and not from an empty result.
    w.createObject("Box", &extraRoot->transform())->addComponent<Rigidbody>();
    EXPECT_FALSE(SceneAuthoring::author(file.path.string(), *extra, "GetRBInChildrenContext"));
    const auto missing = file.path.string() + ".none";
    EXPECT_FALSE(SceneAuthoring::writeFields(missing, *reset, {"rb"}));
    // One comparison after all the refusals: a write by an earlier one would still show here.
    EXPECT_EQ(file.text(), before);
}
