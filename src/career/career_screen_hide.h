#pragma once
// Keeps an interface canvas of the scene (a lane's sign) out of the way of the career's screens:
// while the results or a level, weapon or inspection screen is shown, the canvas on this object is
// switched off, so that nothing of it shows through their panels; it comes back when they close.
#include "platform/core/class_registry.h"

namespace tarvex {

class CareerScreenHide : public Component {
public:
    /// A career screen (results included) covers the game now.
    static bool CareerScreenShown();

    void update() override;
    void onDisable() override;
    static void describe(ClassInfo<CareerScreenHide>&) {}

private:
    bool hidden_ = false;  ///< this component switched the canvas off
};

}  // namespace tarvex
