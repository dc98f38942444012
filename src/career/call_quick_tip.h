#pragma once
// Calls the tip viewer up on given occasions: when enabled, when a drill's shooting starts, when the
// held weapon runs empty, or every `showTimed` seconds. While a card shows, "[" and "]" browse and
// the card closes when a drill waits between phases, a scene loads, or after `timeDisable` seconds.
// With tips off (or no viewer) it switches its own object off.
#include "platform/core/class_registry.h"

namespace tarvex {

class CallQuickTip : public Component {
public:
    bool showOnEnable = false;
    int indexOnEnable = -1;  ///< -1: the next card of the series
    bool showDrillStart = false;
    int indexDrillStart = -1;
    bool showAmmoEmpty = false;
    int indexAmmoEmpty = -1;
    float showTimed = 0;     ///< seconds between calls; 0 off
    int indexShowTimed = -1;
    float timeDisable = -1;  ///< seconds a card stays; -1 off
    float timeCount = 0;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(ClassInfo<CallQuickTip>& c);

private:
    bool wasShowing_ = false;  ///< a card was on screen last frame
};

}  // namespace tarvex
