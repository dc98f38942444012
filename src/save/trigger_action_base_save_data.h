/*
 * A plain record whose describe() hands its fields by name to whatever visitor it is given, while
 * the defaulted == compares the same three fields.
 */
#pragma once
// Saved state of a trigger-action component.
#include <string_view>

namespace tarvex {

struct TriggerActionBaseSaveData {
    static constexpr std::string_view kClassName = "TriggerActionBaseSaveData";

    bool isEnabled = false;
    int runTimes = -1;  ///< runs left; -1 unlimited
    // AnimObj puts its flag here in SaveData() and takes it back in LoadData().
    bool boolAnim = false;

    template <class V>
    static void describe(V& v) {
        v.field("isEnabled", &TriggerActionBaseSaveData::isEnabled);
        v.field("runTimes", &TriggerActionBaseSaveData::runTimes);
        v.field("boolAnim", &TriggerActionBaseSaveData::boolAnim);
    }
    bool operator==(const TriggerActionBaseSaveData&) const = default;
};

}  // namespace tarvex
