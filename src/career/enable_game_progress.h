#pragma once
// Placed in menu scenes: opens the career's menu screens when enabled (the level screen, or the
// weapons screen once after a drill refused to start) and closes them when disabled.
#include "platform/core/class_registry.h"

namespace tarvex {

class EnableGameProgress : public Component {
public:
    /// The next menu visit opens the weapons screen (set when a drill lacks a weapon or ammunition).
    static inline bool overrideToWeapons = false;

    bool onEnable_ = true;         ///< act when enabled (scene data "onEnable")
    bool activateOnEnable = true;  ///< off: close the screens instead
    bool levelOnEnable = true;
    bool weaponsOnEnable = false;
    bool autoDisable = false;      ///< deactivate its own object after acting
    bool onDisable_ = false;       ///< close the screens when disabled (scene data "onDisable")
    bool acceptOverride = true;    ///< honour overrideToWeapons

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassInfo<EnableGameProgress>& c) {
        c.field("onEnable", &EnableGameProgress::onEnable_).field("activateOnEnable", &EnableGameProgress::activateOnEnable)
            .field("levelOnEnable", &EnableGameProgress::levelOnEnable)
            .field("weaponsOnEnable", &EnableGameProgress::weaponsOnEnable)
            .field("autoDisable", &EnableGameProgress::autoDisable).field("onDisable", &EnableGameProgress::onDisable_)
            .field("acceptOverride", &EnableGameProgress::acceptOverride);
    }
};

}  // namespace tarvex
