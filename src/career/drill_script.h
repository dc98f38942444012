#pragma once
// The drill runner of a lane. Static operations do nothing while no drill is current.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class DrillScript : public Component {
public:
    static inline DrillScript* current = nullptr;
    bool isRunning = false;  ///< the drill is running
    /// Restarts the drill (or reloads the scene when the drill asks so).
    void restartDrill();
    static void ResetValues();
};

}  // namespace tarvex
