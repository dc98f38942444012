#pragma once
// Changes the inventory: removes and adds items, shows the bar's last page, locks the bar and
// selects an item.
#include <vector>

#include "scripting/trigger_action_base.h"

namespace tarvex {

class InvObj : public TriggerActionBase {
public:
    std::vector<int> removeInvObjs;  ///< item numbers removed (first entry of each)
    std::vector<int> addInvObjs;     ///< item numbers appended
    bool showSlots = true;           ///< show the last page after each added item
    bool flashSlots = true;          ///< and flash the last slot
    int invAutoSelect = 0;           ///< non-zero: the item selected at the end
    bool lockIntentory = false;
    bool unLockIntentory = false;

    static void describe(ClassInfo<InvObj>& c);

protected:
    void action() override;
};

}  // namespace tarvex
