#pragma once
// The save record: the root of a save file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/game_progress_data.h"
#include "save/save_custom_data.h"
#include "save/save_obj_data.h"
#include "save/weapon_save_data.h"

namespace tarvex {

struct SaveData {
    static constexpr std::string_view kClassName = "Tarvex.SaveData";

    std::int64_t indexID = 0;                   ///< stamp of the scene indexing
    std::optional<std::string> saveDateTime;    ///< local date and time of the save
    std::optional<SaveCustomData> saveCustomData = SaveCustomData{};
    int nextIndex = 0;                          ///< kept for the indexing tool
    std::vector<SaveObjData> saveObjData;       ///< one entry per indexed saveable object
    std::optional<std::vector<bool>> sceneFirstTime = std::vector<bool>{};  ///< per scene: not yet entered
    int sceneIndex = -1;
    int worldIndex = -1;
    int levelIndex = -1;
    std::optional<std::vector<int>> inventory = std::vector<int>{};  ///< item numbers
    std::optional<WeaponSaveData> weaponsData;
    std::optional<GameProgressData> gameProgressData;

    template <class V>
    static void describe(V& v) {
        v.field("indexID", &SaveData::indexID);
        v.field("saveDateTime", &SaveData::saveDateTime);
        v.field("saveCustomData", &SaveData::saveCustomData);
        v.field("nextIndex", &SaveData::nextIndex);
        v.list("saveObjData", &SaveData::saveObjData);
        v.field("sceneFirstTime", &SaveData::sceneFirstTime);
        v.field("sceneIndex", &SaveData::sceneIndex);
        v.field("worldIndex", &SaveData::worldIndex);
        v.field("levelIndex", &SaveData::levelIndex);
        v.list("inventory", &SaveData::inventory);
        v.field("weaponsData", &SaveData::weaponsData);
        v.field("gameProgressData", &SaveData::gameProgressData);
    }
    bool operator==(const SaveData&) const = default;
};

}  // namespace tarvex
