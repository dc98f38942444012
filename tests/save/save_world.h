#pragma once
// A headless game with saves: two scene files (each with the scene loader, a main control, the save
// controller and the career), the save-system asset they share, a folder for the slot files and a
// settings store in memory. Scene 0 holds three saveable objects: a crate, a parent with a child
// and a free ball; scene 1 only a prop.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "career/game_progress.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/scene/rigidbody.h"
#include "platform/ui/text.h"
#include "save/save_file.h"
#include "save/save_game_control.h"
#include "save/save_game_system.h"
#include "save/save_obj.h"
#include "shell/main_control.h"
#include "shell/scene_control.h"
#include "shell/screen_fade.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace tarvex::test {

inline constexpr std::int64_t kStamp = 77;

/// The asset of an indexing of `count` objects under `stamp`, as JSON text.
inline std::string assetText(std::int64_t stamp, int count, bool allowWrite = true) {
    SaveGameSystem s;
    s.allowWrite = allowWrite;
    s.indexID = stamp;
    for (int i = 0; i < count; ++i) s.objects.push_back({i, "a.json", "Obj" + std::to_string(i)});
    return s.toJson();
}

struct SaveWorldOptions {
    bool allowWrite = true;
    std::string extraSaveFields;  ///< more fields of the SaveGameControl component, with a leading comma
};

struct SaveWorld : TestWorld {
    TempFolder files{"saves"};
    std::filesystem::path saves;
    std::string asset;
    std::unique_ptr<World> world;

    explicit SaveWorld(SaveWorldOptions o = {}) {
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        SaveGameControl::isSaving = SaveGameControl::isLoading = false;
        saves = files.path / "saves";
        std::filesystem::create_directories(saves);
        asset = files.write("save_system.json", assetText(kStamp, 3, o.allowWrite));
        std::string controllers =
            R"({"template": "shell/scene_control"}, {"name": "Main", "components": [{"type": "MainControl"}]},
               {"name": "Save", "components": [{"type": "SaveGameControl", "saveGameData": ")" + asset +
            R"(", "msgTxt": "Save/Msg")" + o.extraSaveFields + R"(}],
                "children": [{"name": "Msg", "components": [{"type": "Text"}]}]},
               {"template": "save/save_load_gui"}, {"template": "ui/string_data_base"},
               {"name": "Career", "components": [{"type": "GameProgress", "gameProgressData": {"version": 17, "money": 100}}]})";
        std::string objects =
            R"(, {"name": "Crate", "position": [1, 0, 0], "components": [{"type": "SaveObj", "index": 0, "indexID": 77}]},
               {"name": "Parent", "components": [{"type": "SaveObj", "index": 1, "indexID": 77, "transforms": ["Parent/Child"]}],
                "children": [{"name": "Child", "position": [0, 1, 0]}]},
               {"name": "Ball", "position": [0, 50, 0], "components": [{"type": "SphereCollider"},
                  {"type": "Rigidbody", "useGravity": false},
                  {"type": "SaveObj", "index": 2, "indexID": 77, "rigidbodies": ["Ball"]}]})";
        std::vector<std::string> scenes{
            files.write("a.json", R"({"name": "A", "objects": [)" + controllers + objects + "]}"),
            files.write("b.json", R"({"name": "B", "objects": [)" + controllers + R"(, {"name": "prop"}]})")};
        world = std::make_unique<World>(WorldOptions{.scenes = scenes});
        drive(*world);
        collectMessages(true);
    }
    ~SaveWorld() override {
        world.reset();
        MainControl::ResetStatics();
        SceneControl::hooks = {};
        SaveGameControl::isSaving = SaveGameControl::isLoading = false;
    }
    World& w() { return *world; }
    SaveGameControl& ctl() { return *SaveGameControl::current; }

    /// Loads scene 0, waits for its fade-in and points the controller at the test's folder.
    void start() {
        w().loadSceneNow(0);
        step();  // the first run blacks the screen, the fade-in begins a frame later
        step();
        settle();
        SaveGameControl::current->savePath = saves.string() + "/";
        MainControl::GameMode(1);
        playerMessages.clear();
    }
    static bool busy() {
        return SaveGameControl::isSaving || SaveGameControl::isLoading || SceneControl::IsLoading() ||
               ScreenFade::IsFading();
    }
    /// Steps until no save, load, scene load or fade runs; false when that never happens.
    bool settle(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (!busy()) return true;
        }
        return false;
    }
    std::filesystem::path file(const std::string& slot, const char* ext = ".sav") const {
        return saves / ("TarvexRangeSave" + slot + ext);
    }
    bool exists(const std::string& slot) const { return std::filesystem::exists(file(slot)); }
    std::vector<std::string> savFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(saves)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    GameObject& obj(const char* name) { return *w().find(name); }
    GameObject* findAny(const char* name) {
        for (const auto& o : w().objects())
            if (o->name == name && !o->destroyed()) return o.get();
        return nullptr;
    }
    int money() const { return GameProgress::current ? GameProgress::current->gameProgressData.money : -1; }
    void setMoney(int m) { GameProgress::current->gameProgressData.money = m; }
    bool said(const std::string& m) const {
        for (const auto& p : playerMessages)
            if (p == m) return true;
        return false;
    }
    std::string msgText() { return ctl().msgTxt ? ctl().msgTxt->text : std::string("<none>"); }
    float alpha() const { return ScreenFade::current ? ScreenFade::current->alpha() : 0; }
};

}  // namespace tarvex::test
