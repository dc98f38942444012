#pragma once
// Keeps an object at the world point under an interface element: the element's screen centre plus
// `offSet` (pixels in x and y, the distance in front of the camera in z), as seen by `mainCam` (the
// main camera when unset). The placing runs at the end of each frame while enabled and active; with
// `setOnce`, or after setPosition(), it places once; with `runFrames` above 0 it stops after that
// many frames (-1 runs for ever).
#include "platform/core/class_registry.h"
#include "platform/core/routine.h"

namespace tarvex {

class Camera;

class GuiToWorld : public Component {
public:
    bool isActive = true;
    bool setOnce = false;
    int runFrames = -1;
    Ref<Transform> obj;     ///< the object placed
    Ref<Transform> refPos;  ///< the interface element it follows
    Vec3 offSet;            ///< pixels in x and y, metres in front of the camera in z
    Ref<Camera> mainCam;
    bool singleUpd = false;  ///< the next placing is the last
    int frame = -1;          ///< frames left when counting

    /// Places once more at the end of this frame (starting the placing when it had stopped).
    void setPosition();
    /// Places now; false without an object, an element or a camera.
    bool place();

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassInfo<GuiToWorld>& c);

private:
    Routine placing();
    RoutineId routine_;
};

}  // namespace tarvex
