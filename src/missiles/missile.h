#pragma once
// A guided missile. Its flight comes with the missiles.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class Missile : public Component {
public:
    /// Starts the flight.
    void launch();
};

}  // namespace tarvex
