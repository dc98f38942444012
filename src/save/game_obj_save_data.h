/*
 * Holds the saved settings of one interactable object as plain values, with defaults for an object
 * that has no verbs active. A visitor passed to describe receives the members by name, plain
 * values through field and the two item lists through list. Comparison covers the same members, so
 * two records are equal when all that describe lists is equal.
 */
#pragma once
// Saved state of an interactable object: its verbs, icons, inventory checks and range message.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/action_enums.h"

namespace tarvex {

struct GameObjSaveData {
    static constexpr std::string_view kClassName = "Tarvex.GameObjSaveData";

    bool leftActive = false;
    Receiver leftAction = Receiver::None;
    ActionIcon leftIcon = ActionIcon::None;
    bool rightActive = false;
    bool rightAsLeft = false;
    Receiver rightAction = Receiver::None;
    ActionIcon rightIcon = ActionIcon::None;
    int objNum = 0;
    bool combineActive = false;
    bool useObjCustom = false;
    Receiver combineAction = Receiver::None;
    // Okay is number 5 and Cancel number 6 in ActionIcon. Icons are saved as numbers, so inserting
    // a new one before them would change what existing saves mean.
    ActionIcon yesIcon = ActionIcon::Okay;
    ActionIcon noIcon = ActionIcon::Cancel;
    bool showResidualMsg = true;
    bool removeObjCombine = false;
    // Two empty states exist: no list at all, and the default, a list without items. The
    // comparison tells them apart.
    std::optional<std::vector<int>> objCombines = std::vector<int>{};  ///< item numbers
    InvMode checkInvMode = InvMode::None;
    std::optional<std::vector<int>> checkInv = std::vector<int>{};  ///< item numbers
    float minDistance = 5;  ///< metres
    bool showOutOfRangeMsg = true;
    bool typeMode = false;
    std::optional<std::string> multiNarrator = "+00";  ///< narrator prefix
    bool outOfRangeActive = false;
    Receiver outOfRangeAction = Receiver::None;
    bool inRange = false;

    template <class V>
    static void describe(V& v) {
        // A member left out of this listing would still count in the comparison below but would
        // not reach a visitor, so a new member has to be added here too.
        v.field("leftActive", &GameObjSaveData::leftActive);
        v.field("leftAction", &GameObjSaveData::leftAction);
        v.field("leftIcon", &GameObjSaveData::leftIcon);
        v.field("rightActive", &GameObjSaveData::rightActive);
        v.field("rightAsLeft", &GameObjSaveData::rightAsLeft);
        v.field("rightAction", &GameObjSaveData::rightAction);
        v.field("rightIcon", &GameObjSaveData::rightIcon);
        v.field("objNum", &GameObjSaveData::objNum);
        v.field("combineActive", &GameObjSaveData::combineActive);
        v.field("useObjCustom", &GameObjSaveData::useObjCustom);
        v.field("combineAction", &GameObjSaveData::combineAction);
        v.field("yesIcon", &GameObjSaveData::yesIcon);
        v.field("noIcon", &GameObjSaveData::noIcon);
        v.field("showResidualMsg", &GameObjSaveData::showResidualMsg);
        v.field("removeObjCombine", &GameObjSaveData::removeObjCombine);
        // Goes through list, as checkInv does, so a visitor type needs both calls.
        v.list("objCombines", &GameObjSaveData::objCombines);
        v.field("checkInvMode", &GameObjSaveData::checkInvMode);
        v.list("checkInv", &GameObjSaveData::checkInv);
        v.field("minDistance", &GameObjSaveData::minDistance);
        v.field("showOutOfRangeMsg", &GameObjSaveData::showOutOfRangeMsg);
        v.field("typeMode", &GameObjSaveData::typeMode);
        v.field("multiNarrator", &GameObjSaveData::multiNarrator);
        v.field("outOfRangeActive", &GameObjSaveData::outOfRangeActive);
        v.field("outOfRangeAction", &GameObjSaveData::outOfRangeAction);
        v.field("inRange", &GameObjSaveData::inRange);
    }
    bool operator==(const GameObjSaveData&) const = default;
};

}  // namespace tarvex
