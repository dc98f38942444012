/*
 * Holds plain values with no link to live components, so a record can be stored, loaded and
 * compared apart from the scene. The components that a SaveObj lists go into record arrays, where
 * an entry's position equals the component's position in its list. The field list in describe()
 * serves whatever visitor is passed in.
 */
#pragma once
// Saved state of one saveable scene object, at its index in SaveData::saveObjData.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/camera_position_save_data.h"
#include "save/game_obj_save_data.h"
#include "save/path_follower_save_data.h"
#include "save/player_fps_data.h"
#include "save/rigidbody_data.h"
#include "save/save_custom_data.h"
#include "save/transform_data.h"
#include "save/trigger_action_base_save_data.h"

namespace tarvex {

/// An array of records that may itself be null and may hold null entries.
template <class R>
using RecordArray = std::optional<std::vector<std::optional<R>>>;

struct SaveObjData {
    static constexpr std::string_view kClassName = "Tarvex.SaveObjData";

    int index = -1;            ///< the object's index in saveObjData
    // Wider than the int in SaveObj; stampOf() gives values from 1 to 2147483647, which fit both.
    std::int64_t indexID = 0;  ///< indexing stamp the object was indexed under
    bool isActive = true;
    std::optional<std::string> stringLabel = "None";
    bool savePosition = true;
    bool saveRotation = true;
    bool saveScale = true;
    // SaveObj stores zeros here for a part whose switch is off, so the switch has to be checked
    // before the values are used.
    std::array<float, 3> position{};  ///< local position
    std::array<float, 4> rotation{};  ///< local rotation quaternion x, y, z, w
    std::array<float, 3> scale{};     ///< local scale
    // A null array differs from an empty one. For three listed scripts with the second missing,
    // the array has size 3 and entry 1 is null.
    RecordArray<SaveCustomData> saveCustomData;
    RecordArray<TransformData> transforms;
    RecordArray<RigidbodyData> rigidbodies;
    RecordArray<PlayerFPSData> playerFPSData;
    RecordArray<NPC_PFSaveData> npc_PFSaveData;
    RecordArray<CameraPositionSaveData> cameraPositionSaveData;
    RecordArray<TriggerActionBaseSaveData> triggerActionBaseSaveData;
    RecordArray<GameObjSaveData> gameObjSaveData;

    template <class V>
    static void describe(V& v) {
        // A member left out of this list is unseen by visitors but still takes part in operator==.
        v.field("index", &SaveObjData::index);
        v.field("indexID", &SaveObjData::indexID);
        v.field("isActive", &SaveObjData::isActive);
        v.field("stringLabel", &SaveObjData::stringLabel);
        v.field("savePosition", &SaveObjData::savePosition);
        v.field("saveRotation", &SaveObjData::saveRotation);
        v.field("saveScale", &SaveObjData::saveScale);
        v.field("position", &SaveObjData::position);
        v.field("rotation", &SaveObjData::rotation);
        v.field("scale", &SaveObjData::scale);
        v.field("saveCustomData", &SaveObjData::saveCustomData);
        v.field("transforms", &SaveObjData::transforms);
        v.field("rigidbodies", &SaveObjData::rigidbodies);
        v.field("playerFPSData", &SaveObjData::playerFPSData);
        v.field("npc_PFSaveData", &SaveObjData::npc_PFSaveData);
        v.field("cameraPositionSaveData", &SaveObjData::cameraPositionSaveData);
        v.field("triggerActionBaseSaveData", &SaveObjData::triggerActionBaseSaveData);
        v.field("gameObjSaveData", &SaveObjData::gameObjSaveData);
    }
    // A NaN in any array makes a record unequal even to its own copy.
    bool operator==(const SaveObjData&) const = default;
};

}  // namespace tarvex
