#pragma once
// Clears the impact marks of one or more lanes when an object with the tag enters or leaves the
// volume.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class TargetCount;

class TargetClearTrig : public Component {
public:
    std::string tagString = "Player";  ///< tag of the object whose entering and leaving counts
    bool active = true;
    bool OnEnter = true, OnExit = true;
    bool clearOnEnter = false, clearOnExit = false;
    std::vector<Ref<TargetCount>> targetCount;  ///< the lanes

    /// With clearOnEnter: the lanes' marks cleared.
    void enterTrig();
    /// With clearOnExit: the lanes' marks cleared.
    void exitTrig();

    void onTriggerEnter(Component& other) override;
    void onTriggerExit(Component& other) override;
    static void describe(ClassInfo<TargetClearTrig>& c);

private:
    void clearLanes();
};

}  // namespace tarvex
