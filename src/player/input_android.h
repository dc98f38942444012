#pragma once
// An on-screen touch stick (or a free-touch look area) and the shared state of all touch controls:
// stick outputs and button flags with their previous-frame copies, which the body, the look and the
// weapon read beside the key bindings.
//
// A stick is a knob under a frame object: the finger's displacement from the stick centre, clamped
// to a square of `delta` pixels, gives an output in −factor..factor per allowed axis. A free-touch
// area instead follows one finger's movement from frame to frame. Positions are screen pixels.
#include <string>

#include "platform/core/class_registry.h"
#include "platform/ui/pointer_event.h"

namespace tarvex {

class RectLayout;

class InputAndroid : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
public:
    enum class KeyButton : int {
        None = 0, inputTest = 1, Crouch = 2, Run = 3, Jump = 4, Fire = 5, Reload = 6, Aim = 7, Flashlight = 8,
        Switch = 9, LaserSpot = 10, Target = 11, LeftAction = 12, RightAction = 13, Inventory = 14, Bolt = 15,
        ClearTarget = 16, LookZ = 17, LookX = 18, GetWep = 19,
        // the sight's controls: turret clicks, hold breath, scope power and the range card
        ElevUp = 20, ElevDown = 21, WindRight = 22, WindLeft = 23, Breath = 24, PowerUp = 25, PowerDown = 26,
        RangeCard = 27,
    };

    static inline InputAndroid* anyInstance = nullptr;
    static inline int total = 0;       ///< fingers down on sticks and buttons (never below 0)
    static inline Vec2 inputMove;      ///< movement stick (x strafe, y forward)
    static inline Vec2 inputRotation;  ///< look stick or look area
    /// The look area's finger movement not yet taken by a look step: the area moves per frame, the
    /// view turns per physics step, and a frame without a step (or with two) must neither lose nor
    /// double a swipe.
    static inline Vec2 lookMovement;
    static inline bool lookIsArea = false;  ///< inputRotation comes from a look area (movement, not a rate)

    static inline bool inputTest = false, Crouch = false, Run = false, Jump = false, Fire = false, Reload = false,
                       Aim = false, Flashlight = false, Switch = false, Bolt = false, LaserSpot = false,
                       Target = false, LeftAction = false, RightAction = false, Inventory = false, LookZ = false,
                       LookX = false, GetWep = false;
    /// The sight's buttons; the sight and the range card act on a flag's rising edge, so a pulse of
    /// any length is one click.
    static inline bool ElevUp = false, ElevDown = false, WindRight = false, WindLeft = false, Breath = false,
                       PowerUp = false, PowerDown = false, RangeCard = false;
    static inline bool inputTest_Last = false, Crouch_Last = false, Run_Last = false, Jump_Last = false,
                       Fire_Last = false, Reload_Last = false, Aim_Last = false, Flashlight_Last = false,
                       Switch_Last = false, Bolt_Last = false, LaserSpot_Last = false, Target_Last = false,
                       LeftAction_Last = false, RightAction_Last = false, Inventory_Last = false;

    /// Sets a button flag (the momentary ones keep their previous value in the `_Last` copy).
    static void sendInput(KeyButton key, bool active);
    /// Every flag and stick back to rest.
    static void resetAll();
    /// The look area movement gathered since the last call.
    static Vec2 takeLookMovement() {
        const Vec2 m = lookMovement;
        lookMovement = {};
        return m;
    }
    /// One finger fewer on the controls, never below zero.
    static void releaseFinger() {
        if (total > 0) --total;
    }

    int inputAxis = 0;                 ///< 0 none, 1 drives inputMove, 2 drives inputRotation
    Ref<GameObject> centerBackground;  ///< its centre is the stick centre; the stick itself when empty
    Ref<GameObject> maxBorderBackground;  ///< shown while the layout is edited
    bool freeTouchMode = false;        ///< a look area that follows finger movement, no knob
    bool hatMode = false;              ///< the knob centres on the finger instead of keeping the offset
    bool allowDrag = false;            ///< the knob follows the finger
    bool returnToCenter = false;       ///< knob and output return to the centre on release
    bool allowX = true, allowY = true;
    float xFactor = 1, yFactor = 1;
    float maxDelta = 100;              ///< knob travel, canvas units
    Vec3 centerPos;
    Vec2 offSet;                       ///< finger minus knob position at the touch
    float deltaX = 0, deltaY = 0;      ///< current knob displacement
    Vec2 inputTarget;                  ///< this stick's output
    bool printInputTarget = false;
    std::string playerPrefsID;         ///< key prefix of the stored position; empty: not stored
    Vec2 defaultPos;                   ///< the frame's layout position at start
    bool onlyDualStickMode = false, onlyNotDualStickMode = false;
    float delta = 0;                   ///< travel scaled to the screen
    int touchDragger = -1;             ///< finger id of a free-touch look

    void editMode(bool on);
    void loadPos(bool toDefault);
    void savePos();
    /// The finger on this stick, or -2 when none.
    int heldFinger() const { return heldFinger_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    static void describe(ClassInfo<InputAndroid>& c);

private:
    /// The object whose layout position is stored: the stick's parent frame, or the stick.
    GameObject& frame() const;
    RectLayout* frameLayout() const;
    Vec2 knobPosition() const;
    void placeKnob(Vec2 screen);
    void takeCenter();
    void computeOutput(Vec2 finger);
    void zeroOutput();
    void freeTouchStep();
    void copyOutput();
    /// Undoes a press that is still counted (finger lifted outside play, stick hidden while held).
    void dropFinger();
    bool playing() const;

    int heldFinger_ = -2;
    bool editing_ = false;
    bool centred_ = false;
};

}  // namespace tarvex
