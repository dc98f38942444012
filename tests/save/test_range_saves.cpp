// The indoor range as built: its saveable objects carry the asset's indexing, and a save and load
// bring back the player's place, the held weapon and its rounds, and the career.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "adventure/inv_control.h"
#include "platform/physics/scene/character_controller.h"
#include "player/fpc.h"
#include "player/player_fps.h"
#include "save_world.h"
#include "weapons/weapon_control.h"

using namespace tarvex;

namespace {

// Looks the scene up by its path, so the tests do not depend on its place in the scene list; -1
// means the path is not listed.
int rangeScene(World& w) {
    for (int i = 0; i < w.sceneCount(); ++i)
        if (w.scenePath(i) == "scenes/indoor_range.json") return i;
    return -1;
}

// The statics of MainControl and the hooks of SceneControl outlive a World, so they are cleared
// both before one is built and after it is gone; otherwise one test's state would reach the next.
struct RangeWorld {
    tarvex::test::TempFolder dir{"saves"};
    std::unique_ptr<World> world;
    RangeWorld() {
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        Log::setSink([](Log::Level, std::string_view) {});
        world = std::make_unique<World>();
    }
    ~RangeWorld() {
        // The world goes first: what its teardown logs still meets the silent sink, and the
        // statics are cleared only when no object is left to set them.
        world.reset();
        Log::setSink({});
        MainControl::ResetStatics();
        SceneControl::hooks = {};
    }
    bool settle() {
        // 4000 steps of 1/60 s are about 67 seconds of game time, a bound that turns a hang into
        // false. A step comes before the first check, so a request just made gets at least one
        // frame.
        for (int i = 0; i < 4000; ++i) {
            world->step(1.0f / 60);
            if (!tarvex::test::SaveWorld::busy()) return true;
        }
        return false;
    }
};

}  // namespace

TEST(RangeSaves, EverySaveableObjectCarriesTheAssetsIndexing) {
    RangeWorld t;
    const int scene = rangeScene(*t.world);
    ASSERT_GE(scene, 0);
    ASSERT_TRUE(t.world->loadSceneNow(scene));
    t.world->step(1.0f / 60);
    ASSERT_NE(SaveGameControl::current, nullptr);
    const auto& asset = SaveGameControl::current->saveGameData;
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->indexID, 0);
    auto objs = t.world->findObjectsOfType<SaveObj>(true);
    ASSERT_GE(objs.size(), 15u);  // the player, the weapon rack, the twelve lanes and the career
    std::set<int> seen;
    for (SaveObj* o : objs) {
        EXPECT_EQ(o->indexID, asset->indexID) << o->gameObject().name;
        EXPECT_GE(o->index, 0) << o->gameObject().name;
        EXPECT_LT(o->index, static_cast<int>(asset->currentSaveData.saveObjData.size())) << o->gameObject().name;
        // insert gives false in second for an index already present, so two objects sharing one
        // save entry fail here.
        EXPECT_TRUE(seen.insert(o->index).second) << o->gameObject().name;
    }
}

TEST(RangeSaves, SaveAndLoadBringBackPlayerWeaponAndMoney) {
    RangeWorld t;
    const int scene = rangeScene(*t.world);
    ASSERT_GE(scene, 0);
    ASSERT_TRUE(t.world->loadSceneNow(scene));
    ASSERT_TRUE(t.settle());
    SaveGameControl::current->savePath = t.dir.path.string() + "/";
    MainControl::GameMode(1);
    // wc serves only up to the load. After that the test asks for WeaponControl::current again, as
    // a load may put new objects in place of the old ones.
    WeaponControl& wc = *WeaponControl::current;
    wc.createWeapon(1);
    t.world->runFrames(30, 1.0f / 60);
    wc.setAmmoAt(1, 3);
    wc.setAmmoTotalAt(wc.currentIndexProjectile, 11);
    GameProgress::current->gameProgressData.money = 640;
    FPC* body = PlayerFPS::selectedPlayer->agent.get();
    ASSERT_NE(body, nullptr);
    const Vec3 place = body->GetPosition();
    const int projectile = wc.currentIndexProjectile;

    ASSERT_TRUE(SaveGameControl::SaveGame("2"));
    ASSERT_TRUE(t.settle());
    // Weapon, loaded rounds, money and place are now changed (1 to 0, 3 to 0, 640 to 5, and 4 and
    // 6 units away), so the old values can only return from the file.
    wc.createWeapon(0);
    wc.setAmmoAt(1, 0);
    GameProgress::current->gameProgressData.money = 5;
    PlayerFPS::selectedPlayer->gameObject().transform().setPosition(place + Vec3{4, 0, 6});
    t.world->runFrames(10, 1.0f / 60);

    ASSERT_TRUE(SaveGameControl::LoadGame("2", -1));
    ASSERT_TRUE(t.settle());
    EXPECT_EQ(GameProgress::current->gameProgressData.money, 640);
    ASSERT_NE(WeaponControl::current, nullptr);
    EXPECT_EQ(WeaponControl::current->currentIndex, 1);
    EXPECT_EQ(WeaponControl::current->ammoAt(1), 3);
    EXPECT_EQ(WeaponControl::current->ammoTotalAt(projectile), 11);
    ASSERT_NE(PlayerFPS::selectedPlayer, nullptr);
    Vec3 now = PlayerFPS::selectedPlayer->agent->GetPosition();
    // The player was moved by 4 and 6 units, so a tolerance of 0.05 cannot hide a load that left
    // the place alone. Height is not compared.
    EXPECT_NEAR(now.x, place.x, 0.05f);
    EXPECT_NEAR(now.z, place.z, 0.05f);
}

TEST(RangeSaves, BoughtWeaponsComeBackWithTheSaveAfterARestart) {
    // Declared outside the block so that the folder and the save in it outlast the first world and
    // serve the second.
    tarvex::test::TempFolder dir{"saves"};
    // The inventory is static and not tied to a world, so it is emptied here, between the two runs
    // and at the end.
    InvControl::InventoryReset();
    {
        RangeWorld t;
        const int scene = rangeScene(*t.world);
        ASSERT_GE(scene, 0);
        ASSERT_TRUE(t.world->loadSceneNow(scene));
        ASSERT_TRUE(t.settle());
        ASSERT_NE(InvControl::current, nullptr);
        SaveGameControl::current->savePath = dir.path.string() + "/";
        MainControl::GameMode(1);
        InvControl::AddItem(101);
        InvControl::AddItem(105);
        ASSERT_TRUE(SaveGameControl::SaveGame("3"));
        ASSERT_TRUE(t.settle());
        // sold again before the load: the save's list comes back, not the live one
        InvControl::RemoveItem(105);
        InvControl::AddItem(102);
        ASSERT_TRUE(SaveGameControl::LoadGame("3", -1));
        ASSERT_TRUE(t.settle());
        // The live list was {101, 102} just before the load; 102 gone and 105 back shows that the
        // list is replaced, not merged.
        EXPECT_EQ(InvControl::Inventory, (std::vector<int>{101, 105}));
    }
    // a new run of the game: nothing owned until the save is loaded
    InvControl::InventoryReset();
    RangeWorld t;
    ASSERT_TRUE(t.world->loadSceneNow(rangeScene(*t.world)));
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(InvControl::Inventory.empty());
    SaveGameControl::current->savePath = dir.path.string() + "/";
    ASSERT_TRUE(SaveGameControl::LoadGame("3", -1));
    ASSERT_TRUE(t.settle());
    EXPECT_EQ(InvControl::Inventory, (std::vector<int>{101, 105}));
    InvControl::InventoryReset();
}
