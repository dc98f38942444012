// Saveable objects through a save and a load, and through leaving a scene and coming back.
#include <gtest/gtest.h>

#include "save/save_script.h"
#include "save_world.h"

using namespace tarvex;
using tarvex::test::SaveWorld;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// The state the tests change after saving, then expect back.
struct Scene0 {
    Vec3 crate, child, ball, ballVelocity;
    bool crateActive;
};

Scene0 snapshot(SaveWorld& t) {
    GameObject* crate = t.findAny("Crate");
    return {crate->transform().localPosition, t.obj("Parent/Child").transform().position(),
            t.obj("Ball").transform().position(), t.obj("Ball").getComponent<Rigidbody>()->velocity(),
            crate->activeSelf()};
}

/// Moves and hides the crate, sets the ball flying, and moves the child off its parent.
void arrange(SaveWorld& t) {
    t.obj("Crate").transform().localPosition = {3, 0, 4};
    t.obj("Crate").setActive(false);
    t.obj("Parent/Child").transform().setPosition({2, 2, 2});
    t.obj("Ball").getComponent<Rigidbody>()->setVelocity({0, 0, 5});
    t.frames(3);
}

/// Undoes every part of arrange() differently.
void disturb(SaveWorld& t) {
    GameObject* crate = t.findAny("Crate");
    crate->setActive(true);
    crate->transform().localPosition = {-7, 0, 0};
    t.obj("Parent").transform().localPosition = {10, 0, 0};  // the child follows its parent
    t.obj("Ball").transform().localPosition = {0, 80, 0};
    t.obj("Ball").getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    t.setMoney(1);
}

}  // namespace

TEST(SaveObj, SaveAndLoadRestoreObjectsBodiesAndTheCareer) {
    SaveWorld t;
    t.start();
    arrange(t);
    t.setMoney(777);
    const Scene0 saved = snapshot(t);
    ASSERT_TRUE(SaveGameControl::SaveGame("1"));
    ASSERT_TRUE(t.settle());
    // the ball flew on while the save ran; what the file holds is where it was then
    auto r = readSaveFile(t.file("1"));
    ASSERT_TRUE(r) << r.error();
    const RigidbodyData& body = *(*r->saveObjData[2].rigidbodies)[0];
    EXPECT_NEAR(body.velocity[2], 5, 1e-3);

    disturb(t);
    ASSERT_TRUE(SaveGameControl::LoadGame("1", -1));
    EXPECT_TRUE(SaveGameControl::isLoading);
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.said("Game Loaded!"));
    EXPECT_EQ(t.money(), 777);
    Scene0 now = snapshot(t);
    EXPECT_FALSE(now.crateActive);
    expectNear(now.crate, saved.crate);
    expectNear(now.child, saved.child);  // its world place, though the parent moved
    EXPECT_NEAR(now.ballVelocity.z, 5, 1e-3);  // still flying
    EXPECT_GT(now.ball.z, body.position[2]);
    EXPECT_EQ(t.w().activeScene(), 0);
    t.step();
    EXPECT_FALSE(MainControl::isLoadingGame);
    EXPECT_FLOAT_EQ(t.alpha(), 0);
}

TEST(SaveObj, LeavingAndReEnteringASceneKeepsItsObjects) {
    SaveWorld t;
    t.start();
    arrange(t);
    const Scene0 left = snapshot(t);
    SceneControl::LoadScene(1);
    ASSERT_TRUE(t.settle());
    ASSERT_EQ(t.w().activeScene(), 1);
    SceneControl::LoadScene(0);
    ASSERT_TRUE(t.settle());
    ASSERT_EQ(t.w().activeScene(), 0);
    Scene0 back = snapshot(t);
    EXPECT_FALSE(back.crateActive);
    expectNear(back.crate, left.crate);
    expectNear(back.child, left.child);
    EXPECT_NEAR(back.ballVelocity.z, 5, 1e-3);
}

TEST(SaveObj, WithSaveScaleOffTheScaleStaysAsItIs) {
    SaveWorld t;
    t.start();
    SaveObj* o = t.obj("Crate").getComponent<SaveObj>();
    o->saveScale = false;
    t.obj("Crate").transform().localScale = {2, 2, 2};
    ASSERT_TRUE(SaveGameControl::SaveGame("1"));
    ASSERT_TRUE(t.settle());
    auto r = readSaveFile(t.file("1"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->saveObjData[0].scale, (std::array<float, 3>{}));
    // copied out into the running scene: the scale it has now stays
    t.obj("Crate").transform().localScale = {5, 5, 5};
    ASSERT_TRUE(SaveGameControl::LoadSceneData());
    expectNear(t.obj("Crate").transform().localScale, {5, 5, 5});
    // a load opens the scene anew: the scale is the scene's, never the stored zeros
    ASSERT_TRUE(SaveGameControl::LoadGame("1", -1));
    ASSERT_TRUE(t.settle());
    expectNear(t.obj("Crate").transform().localScale, {1, 1, 1});
}

TEST(SaveObj, MoneyAndObjectsSurviveARestartOfTheProgram) {
    std::filesystem::path kept = std::filesystem::temp_directory_path() / "tarvex-restart-save.sav";
    {
        SaveWorld t;
        t.start();
        t.setMoney(1234);
        t.obj("Crate").transform().localPosition = {0, 0, 6};
        ASSERT_TRUE(SaveGameControl::SaveGame("Quick"));
        ASSERT_TRUE(t.settle());
        std::filesystem::copy_file(t.file("Quick"), kept, std::filesystem::copy_options::overwrite_existing);
    }
    SaveWorld t;  // a new program: new world, new controller, new live record
    t.start();
    EXPECT_EQ(t.money(), 100);
    std::filesystem::copy_file(kept, t.file("Quick"));
    std::filesystem::remove(kept);
    ASSERT_TRUE(SaveGameControl::LoadLastGame(-1));
    ASSERT_TRUE(t.settle());
    EXPECT_EQ(t.money(), 1234);
    expectNear(t.obj("Crate").transform().localPosition, {0, 0, 6});
}

TEST(SaveObj, RestoreSkipsMissingPartsAndValuesThatAreNotFinite) {
    SaveWorld t;
    t.start();
    GameObject& crate = t.obj("Crate");
    SaveObj* o = crate.getComponent<SaveObj>();
    SaveScript* holder = crate.addComponent<SaveScript>();
    o->saveScript = {Ref<SaveScript>(holder), Ref<SaveScript>()};
    holder->saveCustomData.intExample = 41;
    o->updateData();
    EXPECT_EQ((*o->data.saveCustomData)[0]->intExample, 41);
    EXPECT_FALSE((*o->data.saveCustomData)[1]);  // no holder, no entry

    o->data.index = 99;  // the record's own index and stamp never replace the object's
    o->data.indexID = 5;
    o->data.position = {NAN, 1, 2};
    o->data.rotation = {0, 0, 0, 0};
    o->data.scale = {1, INFINITY, 1};
    o->data.saveCustomData->resize(1);  // shorter than the holder list
    (*o->data.saveCustomData)[0]->intExample = 7;
    crate.transform().localPosition = {4, 4, 4};
    o->restoreData();
    EXPECT_EQ(o->index, 0);
    EXPECT_EQ(o->indexID, 77);
    expectNear(crate.transform().localPosition, {4, 4, 4});
    expectNear(crate.transform().localScale, {1, 1, 1});
    EXPECT_EQ(holder->saveCustomData.intExample, 7);
}
