#pragma once
// Moves a lane's target to one of a list of distances along the carrier's local z axis, by the
// keys bound as Minus and Equal, interface buttons or the drill runner, announcing the new distance.
// The carrier is hidden, moved and shown again, so what it carries must not hang on joints.
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class TargetCarrier : public Component {
public:
    bool isActive = true;       ///< reacts
    bool allowKey = true;       ///< the keys bound as Minus and Equal step the distance
    Ref<Transform> carrier;     ///< the moving target
    bool updateOnEnable = true; ///< place the carrier when enabled
    int index = 1;              ///< current entry of distances
    std::vector<float> distances;  ///< m along the carrier's local z axis; entry 0 is the rest position

    /// Moves the carrier to entry `current` (clamped into the list), with interface sound 0 when
    /// `doSnd` and the entry changes, and the distance message when `showMsg`. Without distances
    /// the carrier stays hidden and keeps its index.
    void setIndex(int current, bool doSnd, bool showMsg);
    void nextIndex() { setIndex(index + 1, true, true); }
    void backIndex() { setIndex(index - 1, true, true); }
    void setIndexContext() { setIndex(index, true, true); }

    void onEnable() override;
    void update() override;
    static void describe(ClassInfo<TargetCarrier>& c);

private:
    bool placing_ = false;  // a carrier that is this object (or holds it) re-enables this component
};

}  // namespace tarvex
