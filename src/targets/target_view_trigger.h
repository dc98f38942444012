#pragma once
// The shooting position of a lane: stepping into its volume (or looking at it) makes the lane's
// counter current, raises its plates, switches its target camera and the HUD's target view on;
// leaving undoes that. One lane is current at a time: entering another exits the current one first.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class TargetCount;
class TargetPlate;

class TargetViewTrigger : public Component {
public:
    /// The current lane trigger; a weak handle.
    static inline Ref<TargetViewTrigger> currentTarget;

    std::string tagString = "Player";  ///< tag of the object whose entering and leaving counts
    bool active = true;                ///< reacts
    bool OnEnter = true, OnExit = true;          ///< react to entering / leaving the volume
    bool clearOnEnter = false, clearOnExit = false;  ///< reset the lane's counter on entering / leaving
    bool OnLook = false, OnLookExit = false;     ///< react to the pointer entering / leaving the object
    Ref<TargetCount> targetCount;      ///< the lane's counter
    bool enableTargetGUI = true, disableTargetGUI = true;  ///< HUD target view on entering / off on leaving
    bool enableCam = true, disableCam = true;    ///< switch the camera objects below
    std::vector<Ref<GameObject>> enableTargetCAM, disableTargetCAM;  ///< target camera objects
    bool enablePlates = true, disablePlates = true;  ///< raise the plates on entering / drop them on leaving
    std::vector<Ref<TargetPlate>> targetPlates;  ///< the lane's plates
    Ref<GameObject> targetPlateBroadCast;        ///< root told "initPlate" / "disablePlate"

    /// Lane entry (nothing unless active).
    void enterTrig();
    /// Lane exit (nothing unless active).
    void exitTrig();
    /// True while the pointer (the screen centre with the cursor locked) rests on this object.
    bool pointerOver() const { return looked_; }

    void update() override;
    void onDisable() override;
    void onDestroy() override;
    void onTriggerEnter(Component& other) override;
    void onTriggerExit(Component& other) override;
    static void describe(ClassInfo<TargetViewTrigger>& c);

private:
    bool pointerRay() const;  // the main camera's ray through the pointer strikes this object
    bool looked_ = false;
};

}  // namespace tarvex
