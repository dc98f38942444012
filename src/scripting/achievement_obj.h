#pragma once
// Unlocks an achievement on the achievement service.
#include <string>

#include "scripting/trigger_action_base.h"

namespace tarvex {

class AchievementObj : public TriggerActionBase {
public:
    std::string achievement;  ///< its name; empty: nothing

    static void describe(ClassInfo<AchievementObj>& c);

protected:
    void action() override;
};

}  // namespace tarvex
